// orvane-convert: converts fault-slip measurements from a file or standard input.
#include <getopt.h>
#include <sysexits.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "analysis_export.h"
#include "byte_streams.h"
#include "convert_files.h"
#include "convert_run.h"
#include "file_formats.h"
#include "format_readers.h"
#include "ini_file_io.h"
#include "numbers.h"
#include "orvane_version.h"
#include "plot_export.h"
#include "process_setup.h"
#include "program_end.h"
#include "settings_file.h"

namespace {

using orvane::ConversionOptions;
using namespace orvane::cli;

const char kUsageHead[] =
    "Usage: orvane-convert [OPTIONS] [FILE]\n"
    "Converts fault-slip measurements (plane, lineation, sense letter, bedding) into\n"
    "dip direction, dip, trend, plunge and sense, one output line per input line.\n"
    "FILE absent or \"-\" reads standard input.\n"
    "\n";

const char kUsageTail[] =
    "\n"
    "Exit status: 0 all lines converted, 1 some lines were unreadable (or a file in\n"
    "another format held no fault record), 2 the run stopped or a file could not be\n"
    "read or written, 64 usage error (also a format that cannot carry the run, such\n"
    "as fpl with --no-lineation, a stereonet name that ends in neither .svg nor\n"
    ".png, a plot name that ends in none of .svg, .png and .pdf, or standard output\n"
    "asked for twice, as by --analysis - with -o -).\n";

int UsageError(const std::string& message) {
  std::fprintf(stderr, "orvane-convert: %s\nTry 'orvane-convert --help' for more information.\n",
               message.c_str());
  return EX_USAGE;
}

int UnknownFormat(const std::string& name) {
  return UsageError("unknown format '" + name + "' (formats: " + orvane::WrittenFormatNames() +
                    ")");
}

// The options as given; Options() combines them with the settings file.
struct CommandLine {
  std::optional<std::string> settings;
  // The run options given, in `given` at the members of `givenRows`.
  ConversionOptions given;
  std::vector<const orvane::OptionRow*> givenRows;
  std::string input = "-";
  std::vector<std::string> outputs;
  const orvane::FileFormat* to = nullptr;
  std::optional<std::string> location;
  std::optional<std::string> stereonet;
  std::optional<std::string> analysis;
  std::optional<int> bootstrap;
  std::optional<std::uint64_t> seed;
  std::vector<LineRange> exclude;
  std::optional<std::string> plot;
  std::optional<orvane::PlotKind> plotKind;
  std::optional<orvane::StressMethod> plotMethod;
  std::string from;
  bool showInput = false;
  orvane::SenseCodes senseCodes = orvane::SenseCodes::Unknown;
  char namedSense = 0;
  std::vector<std::string> sites;
  bool listSites = false;
};

// The -o files with their formats: --to's, else each name's. Returns an exit
// status when two of them would be written in one format.
std::optional<int> OutputFiles(const CommandLine& cmd, FileJob& job) {
  for (const std::string& name : cmd.outputs) {
    const orvane::FileFormat* format = cmd.to ? cmd.to : &orvane::WrittenFormatOfFileName(name);
    for (const OutputFile& earlier : job.outputs) {
      if (earlier.format == format) {
        return UsageError("'" + earlier.name + "' and '" + name + "' are both " +
                          std::string(format->name) + " files: -o is given once per format");
      }
    }
    job.outputs.push_back({name, format});
  }
  if (job.outputs.empty()) job.standardOutput = cmd.to;
  return std::nullopt;
}

// The largest --bootstrap: a million resamples of a site of 40 faults take seconds.
constexpr int kMaxBootstrap = 1000000;

// A whole number in decimal digits only, within [0, max].
template <typename T>
std::optional<T> WholeNumber(std::string_view text, T max) {
  T n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
      text.front() == '-' || n > max)
    return std::nullopt;
  return n;
}

// Whether the run is analysed: the options that only the analysis reads need it.
bool AnalysisAsked(const CommandLine& cmd) {
  return cmd.analysis || cmd.plot;
}

// The stress method --plot-method names.
std::optional<orvane::StressMethod> StressMethodArgument(std::string_view text) {
  for (const auto method : {orvane::StressMethod::Michael, orvane::StressMethod::Angelier,
                            orvane::StressMethod::Iterative}) {
    if (orvane::StressMethodName(method) == text) return method;
  }
  return std::nullopt;
}

// What an option does with its value (null for a switch); an exit status when the
// program should end at once.
using Take = std::optional<int> (*)(const char* value, CommandLine& cmd);

// One option of the converter: its name, its letter (if any), the name of its value
// (empty for a switch), its --help text (lines apart by "\n") and what it does. A
// run option (RunOption) takes all of that from its row of kOptionRows; what it
// does is to set its member, after `take` has checked the value where it needs to.
// An option whose help names the formats makes it from their tables (makeHelp).
struct CliOption {
  std::string_view name = {};
  char letter = 0;
  std::string_view argument = {};
  std::string_view help = {};
  Take take = nullptr;
  const orvane::OptionRow* option = nullptr;
  bool indented = false;  // in --help under the long names of the options with letters
  std::string (*makeHelp)() = nullptr;  // instead of `help`
};

std::optional<int> TakeMaxMisfit(const char* value, CommandLine& cmd);

// The option of a row of kOptionRows; the values it checks before they are taken.
constexpr CliOption RunOption(const orvane::OptionRow& row) {
  const Take check =
      row.Field == orvane::OptionField(&ConversionOptions::MaxMisfit) ? &TakeMaxMisfit : nullptr;
  return {
      .name = row.Flag, .argument = row.Argument, .help = row.Help, .take = check, .option = &row};
}

// One option per line reads as a table.
// clang-format off
std::optional<int> TakeMaxMisfit(const char* value, CommandLine& cmd) {
  const auto degrees = orvane::StrToFloat(value);
  if (!degrees || !(*degrees >= 0)) {
    return UsageError(std::string("bad value '") + value +
                      "' for --max-misfit: give a number of degrees, 0 or more");
  }
  cmd.given.MaxMisfit = *degrees;
  return std::nullopt;
}

std::optional<int> TakeTo(const char* value, CommandLine& cmd) {
  if (!(cmd.to = orvane::FindFileFormat(value))) return UnknownFormat(value);
  return std::nullopt;
}

std::optional<int> TakeBootstrap(const char* value, CommandLine& cmd) {
  if (!(cmd.bootstrap = WholeNumber<int>(value, kMaxBootstrap))) {
    return UsageError(std::string("bad value '") + value +
                      "' for --bootstrap: give a whole number of resamples from 0 to " +
                      std::to_string(kMaxBootstrap));
  }
  return std::nullopt;
}

std::optional<int> TakeSeed(const char* value, CommandLine& cmd) {
  if (!(cmd.seed = WholeNumber<std::uint64_t>(value, UINT64_MAX))) {
    return UsageError(std::string("bad value '") + value +
                      "' for --seed: give a whole number from 0 to " + std::to_string(UINT64_MAX));
  }
  return std::nullopt;
}

std::optional<int> TakeExclude(const char* value, CommandLine& cmd) {
  const auto ranges = ParseLineRanges(value);
  if (!ranges) {
    return UsageError(std::string("bad value '") + value +
                      "' for --exclude: give line numbers and ranges such as 12,15-18");
  }
  cmd.exclude.insert(cmd.exclude.end(), ranges->begin(), ranges->end());
  return std::nullopt;
}

std::optional<int> TakePlotKind(const char* value, CommandLine& cmd) {
  auto kind = PlotKindArgument(value);
  if (const auto* message = std::get_if<std::string>(&kind)) return UsageError(*message);
  cmd.plotKind = std::get<orvane::PlotKind>(kind);
  return std::nullopt;
}

std::optional<int> TakePlotMethod(const char* value, CommandLine& cmd) {
  if (!(cmd.plotMethod = StressMethodArgument(value))) {
    return UsageError(std::string("unknown method '") + value +
                      "' for --plot-method: choose michael, angelier or iterative");
  }
  return std::nullopt;
}

std::optional<int> TakeFrom(const char* value, CommandLine& cmd) {
  if (!orvane::FindInputFormat(value)) {
    return UsageError(std::string("unknown format '") + value + "' for --from: choose " +
                      orvane::InputFormatNames());
  }
  cmd.from = value;
  return std::nullopt;
}

std::optional<int> TakeSenseCodes(const char* value, CommandLine& cmd) {
  if (std::strcmp(value, "apsg") == 0) {
    cmd.senseCodes = orvane::SenseCodes::Apsg;
  } else if (std::strcmp(value, "tectonicsfp") == 0) {
    cmd.senseCodes = orvane::SenseCodes::TectonicsFp;
  } else {
    return UsageError(std::string("unknown sense codes '") + value +
                      "' for --sense-codes: choose apsg or tectonicsfp");
  }
  return std::nullopt;
}

std::optional<int> TakeSense(const char* value, CommandLine& cmd) {
  if (std::strlen(value) != 1 || std::strchr("NRDS", value[0]) == nullptr) {
    return UsageError(std::string("bad sense '") + value + "' for --sense: choose N, R, D or S");
  }
  cmd.namedSense = value[0];
  return std::nullopt;
}

std::string Usage();

std::optional<int> TakeHelp(const char*, CommandLine&) { std::fputs(Usage().c_str(), stdout); return 0; }
std::optional<int> TakeVersion(const char*, CommandLine&) { std::printf("orvane-convert (Orvane) %s\n", orvane::kVersion); return 0; }
std::optional<int> TakeSettings(const char* value, CommandLine& cmd) { cmd.settings = value; return std::nullopt; }
std::optional<int> TakeOutput(const char* value, CommandLine& cmd) { cmd.outputs.emplace_back(value); return std::nullopt; }
std::optional<int> TakeLocation(const char* value, CommandLine& cmd) { cmd.location = value; return std::nullopt; }
std::optional<int> TakeStereonet(const char* value, CommandLine& cmd) { cmd.stereonet = value; return std::nullopt; }
std::optional<int> TakeAnalysis(const char* value, CommandLine& cmd) { cmd.analysis = value; return std::nullopt; }
std::optional<int> TakePlot(const char* value, CommandLine& cmd) { cmd.plot = value; return std::nullopt; }
std::optional<int> TakeShowInput(const char*, CommandLine& cmd) { cmd.showInput = true; return std::nullopt; }
std::optional<int> TakeSites(const char*, CommandLine& cmd) { cmd.listSites = true; return std::nullopt; }
std::optional<int> TakeSite(const char* value, CommandLine& cmd) { cmd.sites.emplace_back(value); return std::nullopt; }
// clang-format on

// Help text from column 24 to 80, lines apart by "\n".
constexpr std::size_t kHelpColumn = 23;
constexpr std::size_t kHelpWidth = 80 - kHelpColumn;

// `text` in lines of at most `width` characters where its words allow, broken at
// blanks, each line after the first begun with `indent`.
std::string Wrapped(std::string_view text, std::size_t width, std::string_view indent = {}) {
  std::string out;
  std::size_t lineStart = 0;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
    if (out.size() > lineStart) {
      if (out.size() - lineStart + 1 + word.size() <= width) {
        out += ' ';
      } else {
        out += '\n';
        out += indent;
        lineStart = out.size();
      }
    }
    out += word;
  }
  return out;
}

// -o: the extensions that choose a format, those of the written formats after the
// default.
std::string OutputHelp() {
  std::string extensions;
  const auto formats = orvane::FileFormats();
  for (const orvane::FileFormat& format : formats.subspan(1)) {
    if (format.writer == nullptr) continue;
    if (!extensions.empty()) extensions += ", ";
    extensions += format.extension;
  }
  const std::string text =
      "write FILE instead of standard output, in the format that --to names, else the one "
      "its extension names (" +
      extensions +
      "), else as a fault data file; the format's extension is appended unless present; "
      "\"-\" is standard output.";
  return Wrapped(text, kHelpWidth) + "\nOnce per format: -o net.fdt -o net.csv";
}

// --to: a line or more per written format, its name and what it is.
std::string ToHelp() {
  std::size_t column = 0;
  for (const orvane::FileFormat& format : orvane::FileFormats()) {
    column = std::max(column, format.name.size() + 3);
  }
  std::string text = "the format of -o, or of standard output without -o:";
  for (const orvane::FileFormat& format : orvane::FileFormats()) {
    if (format.writer == nullptr) continue;
    std::string item(format.name);
    item.resize(column, ' ');
    (text += '\n') += item;
    text += Wrapped(format.help, kHelpWidth - column, std::string(column, ' '));
  }
  return text;
}

// --from: each format read, with what it is in brackets.
std::string FromHelp() {
  std::string text = "read FILE as ";
  const auto formats = orvane::InputFormats();
  for (std::size_t i = 0; i < formats.size(); ++i) {
    if (i > 0) text += i + 1 == formats.size() ? " or " : ", ";
    text += formats[i].name;
    text += " (";
    text += formats[i].help;
    text += ')';
  }
  text += "; by default chosen by FILE's extension and first lines, and standard input is ";
  text += formats.front().name;
  return Wrapped(text, kHelpWidth);
}

// The converter's options, in the order --help lists them: the settings file, the
// options of kOptionRows that a run reads, the outputs, those only the file
// writers read, then the rest (kLaterOptions).
constexpr CliOption kSettingsOption = {
    .name = "settings",
    .argument = "FILE",
    .help =
        "take the defaults of the options below from a settings file\n"
        "of the desktop program (ORV.ini); options given here win",
    .take = &TakeSettings};

constexpr CliOption kOutputOptions[] = {
    {.name = "output",
     .letter = 'o',
     .argument = "FILE",
     .take = &TakeOutput,
     .makeHelp = &OutputHelp},
    {.name = "to", .argument = "NAME", .take = &TakeTo, .makeHelp = &ToHelp},
};

constexpr CliOption kLaterOptions[] = {
    {.name = "location",
     .argument = "TEXT",
     .help = "the site of the lines above any site line, also their\n"
             "LOCATION in an rgf file (default: the input file's name\n"
             "without its extension)",
     .take = &TakeLocation},
    {.name = "stereonet",
     .argument = "FILE",
     .help = "also draw the converted faults on a stereonet, written as\n"
             "SVG or PNG by the name's extension (.svg, .png)",
     .take = &TakeStereonet},
    {.name = "analysis",
     .argument = "FILE",
     .help = "also analyse the converted faults: P, T and B axes, the\n"
             "kinematic axes, the right dihedra and three stress\n"
             "inversions (michael, angelier, iterative) per site, written\n"
             "as JSON when FILE ends in .json, as CSV of the per-fault\n"
             "values when it ends in .csv, else as a text report;\n"
             "\"-\" writes the report to standard output, and the\n"
             "converted lines then go only to -o files",
     .take = &TakeAnalysis},
    {.name = "bootstrap",
     .argument = "N",
     .help = "resamples of michael's bootstrap for the 95 % confidence\n"
             "(default 1000; 0 for none)",
     .take = &TakeBootstrap},
    {.name = "seed",
     .argument = "N",
     .help = "seed of the bootstrap's resampling (default %SEED%): the\n"
             "same input and seed give the same analysis",
     .take = &TakeSeed},
    {.name = "exclude",
     .argument = "LINES",
     .help = "leave the faults on these lines of FILE out of the analysis,\n"
             "e.g. 12,15-18 (listed as left out, \"excluded\")",
     .take = &TakeExclude},
    {.name = "plot",
     .argument = "FILE",
     .help = "also draw the analysis: for each site the stress axes, the\n"
             "P and T axes with their density (kinematics), the right\n"
             "dihedra, the Hoeppener plot, the misfit histogram and the\n"
             "Mohr diagram, written as SVG, PNG or PDF (a page per\n"
             "site) by the name's extension (.svg, .png, .pdf); the\n"
             "analysis is that of --analysis, which it does not need",
     .take = &TakePlot},
    {.name = "plot-kind",
     .argument = "KIND",
     .help = "draw one plot per site: stress, kinematics, dihedra,\n"
             "hoeppener, misfit or mohr",
     .take = &TakePlotKind},
    {.name = "plot-method",
     .argument = "NAME",
     .help = "the inversion the stress, misfit and Mohr plots show:\n"
             "michael (default), angelier or iterative",
     .take = &TakePlotMethod},
    {.name = "from", .argument = "FORMAT", .take = &TakeFrom, .makeHelp = &FromHelp},
    {.name = "sense-codes",
     .argument = "NAME",
     .help = "what numeric senses in a spreadsheet mean: apsg (1 normal,\n"
             "-1 reverse) or tectonicsfp (1 reverse, 2 normal, 3 dextral,\n"
             "4 sinistral, 0 and 5 unknown); codes a table states in its\n"
             "comment lines (\"# normal = N,n,2,-\") win",
     .take = &TakeSenseCodes},
    {.name = "sense",
     .argument = "LETTER",
     .help = "the sense of every fault of a table or spreadsheet without\n"
             "a sense column: N, R, D or S",
     .take = &TakeSense},
    {.name = "show-input",
     .help = "write the field-book lines read from FILE instead of\n"
             "converting them",
     .take = &TakeShowInput},
    {.name = "sites",
     .help = "list the sites on standard output, one line each: the\n"
             "name, a tab and its converted faults, in the order of\n"
             "their first lines; instead of the output lines there\n"
             "(-o files are written as usual). A site is started by a\n"
             "line \"# site NAME\", a spreadsheet's site column or an\n"
             "SG2PS LOCATION; lines above any are in FILE's site (its\n"
             "name without extension, or --location)",
     .take = &TakeSites},
    {.name = "site",
     .argument = "NAME",
     .help = "convert only the lines of site NAME (repeatable); the\n"
             "lines of other sites are left out of every output, the\n"
             "stereonet, the diagnostics and the exit status",
     .take = &TakeSite},
    {.name = "help", .letter = 'h', .help = "show this help and exit", .take = &TakeHelp},
    {.name = "version",
     .help = "show the version and exit",
     .take = &TakeVersion,
     .indented = true},
};

constexpr auto kCliOptions = [] {
  std::array<CliOption,
             1 + orvane::kOptionRows.size() + std::size(kOutputOptions) + std::size(kLaterOptions)>
      all{};
  std::size_t n = 0;
  all[n++] = kSettingsOption;
  for (const orvane::OptionRow& row : orvane::kOptionRows) {
    if (row.ReadByRun) all[n++] = RunOption(row);
  }
  for (const CliOption& o : kOutputOptions) all[n++] = o;
  for (const orvane::OptionRow& row : orvane::kOptionRows) {
    if (!row.ReadByRun) all[n++] = RunOption(row);
  }
  for (const CliOption& o : kLaterOptions) all[n++] = o;
  return all;
}();

// The help text: each option's name and value, its help beside it from column 24.
std::string Usage() {
  std::string text = kUsageHead;
  for (const CliOption& o : kCliOptions) {
    std::string item = "  ";
    if (o.letter != 0) {
      item += {'-', o.letter, ',', ' '};
    } else if (o.indented) {
      item += "    ";
    }
    item += "--";
    item += o.name;
    if (!o.argument.empty()) (item += ' ') += o.argument;
    item.append(item.size() < kHelpColumn ? kHelpColumn - item.size() : 1, ' ');
    for (const char c : o.makeHelp ? o.makeHelp() : std::string(o.help)) {
      item += c;
      if (c == '\n') item.append(kHelpColumn, ' ');
    }
    text += item + '\n';
  }
  text += kUsageTail;
  const std::string_view mark = "%SEED%";
  text.replace(text.find(mark), mark.size(), std::to_string(orvane::analysis::kDefaultSeed));
  return text;
}

// Parses argv; returns an exit status when the program should end at once.
std::optional<int> Parse(int argc, char** argv, CommandLine& cmd) {
  constexpr std::size_t kCount = std::size(kCliOptions);
  // getopt's table: an option with a letter returns it, the others 256 + their row.
  static const auto kLongOptions = [] {
    std::array<option, kCount + 1> options{};
    for (std::size_t i = 0; i < kCount; ++i) {
      const CliOption& o = kCliOptions[i];
      options[i] = {o.name.data(), o.argument.empty() ? no_argument : required_argument, nullptr,
                    o.letter != 0 ? o.letter : static_cast<int>(256 + i)};
    }
    return options;
  }();
  static const std::string kLetters = [] {
    std::string letters = ":";
    for (const CliOption& o : kCliOptions) {
      if (o.letter == 0) continue;
      letters += o.letter;
      if (!o.argument.empty()) letters += ':';
    }
    return letters;
  }();
  opterr = 0;
  optind = 1;
  for (;;) {
    const int c = getopt_long(argc, argv, kLetters.c_str(), kLongOptions.data(), nullptr);
    if (c == -1) break;
    if (c == ':') return UsageError(std::string("option '") + argv[optind - 1] + "' needs a value");
    const CliOption* o = nullptr;
    for (std::size_t i = 0; i < kCount && o == nullptr; ++i) {
      if (kLongOptions[i].val == c) o = &kCliOptions[i];
    }
    if (o == nullptr) return UsageError(std::string("unknown option '") + argv[optind - 1] + "'");
    if (o->take) {
      if (const auto exitNow = o->take(optarg, cmd)) return exitNow;
    }
    if (const orvane::OptionRow* row = o->option) {
      if (const auto* flag = std::get_if<bool ConversionOptions::*>(&row->Field)) {
        cmd.given.** flag = row->FlagSets;
      } else if (const auto* text = std::get_if<std::string ConversionOptions::*>(&row->Field)) {
        cmd.given.** text = optarg;
      }
      cmd.givenRows.push_back(row);
    }
  }
  if (argc - optind > 1) return UsageError("only one input file can be given");
  if (cmd.showInput &&
      (!cmd.outputs.empty() || cmd.to || cmd.stereonet || cmd.analysis || cmd.plot)) {
    return UsageError(
        "--show-input writes field-book lines to standard output: not with -o, --to, "
        "--stereonet, --analysis or --plot");
  }
  if (!AnalysisAsked(cmd)) {
    const char* analysisOption = cmd.bootstrap          ? "--bootstrap"
                                 : cmd.seed             ? "--seed"
                                 : !cmd.exclude.empty() ? "--exclude"
                                                        : nullptr;
    if (analysisOption)
      return UsageError(std::string(analysisOption) +
                        " changes the analysis: give --analysis or --plot");
  }
  if (!cmd.plot) {
    const char* plotOption = cmd.plotKind     ? "--plot-kind"
                             : cmd.plotMethod ? "--plot-method"
                                              : nullptr;
    if (plotOption) return UsageError(std::string(plotOption) + " changes the plots: give --plot");
  }
  // Standard output takes one writer: the converted lines or the analysis.
  if (cmd.analysis == "-") {
    if (std::find(cmd.outputs.begin(), cmd.outputs.end(), "-") != cmd.outputs.end())
      return UsageError("--analysis - and -o - both write to standard output");
    if (cmd.to && cmd.outputs.empty())
      return UsageError(
          "--analysis - writes to standard output: --to without -o has nothing to name");
    if (cmd.listSites) return UsageError("--analysis - and --sites both write to standard output");
  }
  if (cmd.showInput && cmd.listSites) {
    return UsageError("--show-input and --sites both write standard output: give one");
  }
  if (argc - optind == 1) cmd.input = argv[optind];
  return std::nullopt;
}

// The options of the run: the settings file's (or the built-in defaults), then
// whatever the command line says, wherever it says it. Returns an exit status
// when the settings file cannot be read.
std::optional<int> Options(const CommandLine& cmd, ConversionOptions& options) {
  if (cmd.settings) {
    try {
      const auto ini = orvane::io::LoadIniFile(*cmd.settings, orvane::io::IfMissing::Fail);
      options = orvane::ToConversionOptions(orvane::ReadStoredSettings(ini));
    } catch (const orvane::IniFileError& e) {
      std::fprintf(stderr, "orvane-convert: %s\n", e.what());
      return kExitFailed;
    }
  }
  for (const orvane::OptionRow* row : cmd.givenRows) orvane::CopyOption(*row, cmd.given, options);
  return std::nullopt;
}

// Worker threads: one per core, or ORVANE_THREADS (for tests and measurements).
unsigned WorkerThreads() {
  if (const char* forced = std::getenv("ORVANE_THREADS")) {
    return std::clamp(static_cast<unsigned>(std::atoi(forced)), 1u, 16u);
  }
  return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

// Help and version are written through stdio: a write that failed shows only when
// the stream is flushed.
int FinishStandardOutput(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "orvane-convert: cannot write '-': %s\n", std::strerror(errno));
    return kExitFailed;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (!OpenClosedStandardStreams()) return kExitFailed;
  try {
    CommandLine cmd;
    if (const auto exitNow = Parse(argc, argv, cmd)) return FinishStandardOutput(*exitNow);
    FileJob job;
    if (const auto exitNow = Options(cmd, job.options)) return *exitNow;
    if (const auto exitNow = OutputFiles(cmd, job)) return *exitNow;
    job.input = cmd.input;
    job.location = cmd.location;
    job.stereonet = cmd.stereonet;
    job.analysis = cmd.analysis;
    if (cmd.bootstrap) job.analysisSettings.options.bootstrap = *cmd.bootstrap;
    if (cmd.seed) job.analysisSettings.options.seed = *cmd.seed;
    job.analysisSettings.exclude = cmd.exclude;
    job.plot = cmd.plot;
    job.plotKind = cmd.plotKind;
    if (cmd.plotMethod) job.plotMethod = *cmd.plotMethod;
    job.threads = WorkerThreads();
    job.from = cmd.from;
    job.showInput = cmd.showInput;
    job.senseCodes = cmd.senseCodes;
    job.namedSense = cmd.namedSense;
    job.sites = cmd.sites;
    job.listSites = cmd.listSites;
    RemoveTemporaryFilesOnSignals();
    orvane::io::ReportUncaughtExceptions("orvane-convert");
    DescriptorSource in(STDIN_FILENO, "-");
    DescriptorSink out(STDOUT_FILENO, "-");
    DescriptorSink err(STDERR_FILENO, "standard error");
    return ConvertFiles(job, {in, out, err});
  } catch (const std::bad_alloc&) {
    // Nothing left to format a message with: the text is written as it is.
    orvane::io::WriteToStandardError("orvane-convert: out of memory\n");
    return kExitFailed;
  } catch (const std::exception& e) {  // a thread that cannot start, for one
    std::fprintf(stderr, "orvane-convert: %s\n", e.what());
    return kExitFailed;
  }
}
