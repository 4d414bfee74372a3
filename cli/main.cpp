// orvane-convert: converts fault-slip measurements from a file or standard input.
#include <getopt.h>
#include <sysexits.h>
#include <unistd.h>

#include <algorithm>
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

const char kUsage[] =
    "Usage: orvane-convert [OPTIONS] [FILE]\n"
    "Converts fault-slip measurements (plane, lineation, sense letter, bedding) into\n"
    "dip direction, dip, trend, plunge and sense, one output line per input line.\n"
    "FILE absent or \"-\" reads standard input.\n"
    "\n"
    "  --settings FILE      take the defaults of the options below from a settings file\n"
    "                       of the desktop program (ORV.ini); options given here win\n"
    "  --declination TEXT   magnetic declination in degrees, positive to the west (default 0)\n"
    "  --untilting TEXT     untilting percentage of the bedding dip (default 0)\n"
    "  --no-surface         lines carry no plane field\n"
    "  --no-lineation       lines carry no lineation field\n"
    "  --no-sense           lines carry no sense letter\n"
    "  --no-projection      do not project the lineation onto its plane\n"
    "  --max-misfit DEGREES warn of a lineation more than DEGREES off its plane\n"
    "                       (default 20; 0 warns of none)\n"
    "  --decimal            write one decimal instead of integers\n"
    "  -o, --output FILE    write FILE instead of standard output, in the format that\n"
    "                       --to names, else the one its extension names (.csv, .fpl,\n"
    "                       .rgf), else as a fault data file; the format's extension\n"
    "                       is appended unless present; \"-\" is standard output.\n"
    "                       Once per format: -o net.fdt -o net.csv\n"
    "  --to NAME            the format of -o, or of standard output without -o:\n"
    "                       fdt   fault data file (\".fdt\", CR LF line ends, lines\n"
    "                             beginning with \"#\" left out unless the settings\n"
    "                             keep them)\n"
    "                       csv   CSV table for spreadsheets and APSG\n"
    "                       fpl   TectonicsFP fault file (needs lineations)\n"
    "                       rgf   SG2PS data file\n"
    "  --keep-comments      keep lines beginning with \"#\" in fdt and fpl files\n"
    "  --location TEXT      LOCATION of the rows of an rgf file (default: the input\n"
    "                       file's name without its extension)\n"
    "  --stereonet FILE     also draw the converted faults on a stereonet, written as\n"
    "                       SVG or PNG by the name's extension (.svg, .png)\n"
    "  --analysis FILE      also analyse the converted faults: P, T and B axes, the\n"
    "                       kinematic axes, the right dihedra and three stress\n"
    "                       inversions (michael, angelier, iterative) per site, written\n"
    "                       as JSON when FILE ends in .json, else as a text report;\n"
    "                       \"-\" writes the report to standard output, and the\n"
    "                       converted lines then go only to -o files\n"
    "  --bootstrap N        resamples of michael's bootstrap for the 95 % confidence\n"
    "                       (default 1000; 0 for none)\n"
    "  --seed N             seed of the bootstrap's resampling (default %SEED%): the\n"
    "                       same input and seed give the same analysis\n"
    "  --exclude LINES      leave the faults on these lines of FILE out of the analysis,\n"
    "                       e.g. 12,15-18 (listed as left out, \"excluded\")\n"
    "  --plot FILE          also draw the analysis: for each site the stress axes, the\n"
    "                       P and T axes with their density (kinematics), the right\n"
    "                       dihedra, the Hoeppener plot, the misfit histogram and the\n"
    "                       Mohr diagram, written as SVG, PNG or PDF (a page per\n"
    "                       site) by the name's extension (.svg, .png, .pdf); the\n"
    "                       analysis is that of --analysis, which it does not need\n"
    "  --plot-kind KIND     draw one plot per site: stress, kinematics, dihedra,\n"
    "                       hoeppener, misfit or mohr\n"
    "  --plot-method NAME   the inversion the stress, misfit and Mohr plots show:\n"
    "                       michael (default), angelier or iterative\n"
    "  --from FORMAT        read FILE as text (a field book), csv (a spreadsheet with a\n"
    "                       header row), table (columns apart by blanks, tabs, commas\n"
    "                       or semicolons, with a header row, one written as a\n"
    "                       comment, or none), strabospot (a StraboSpot project,\n"
    "                       .json), fpl (TectonicsFP, .fpl .cor) or rgf (SG2PS); by\n"
    "                       default chosen by FILE's extension and first lines, and\n"
    "                       standard input is text\n"
    "  --sense-codes NAME   what numeric senses in a spreadsheet mean: apsg (1 normal,\n"
    "                       -1 reverse) or tectonicsfp (1 reverse, 2 normal, 3 dextral,\n"
    "                       4 sinistral, 0 and 5 unknown); codes a table states in its\n"
    "                       comment lines (\"# normal = N,n,2,-\") win\n"
    "  --sense LETTER       the sense of every fault of a table or spreadsheet without\n"
    "                       a sense column: N, R, D or S\n"
    "  --show-input         write the field-book lines read from FILE instead of\n"
    "                       converting them\n"
    "  --sites              list the sites on standard output, one line each: the\n"
    "                       name, a tab and its converted faults, in the order of\n"
    "                       their first lines; instead of the output lines there\n"
    "                       (-o files are written as usual). A site is started by a\n"
    "                       line \"# site NAME\", a spreadsheet's site column or an\n"
    "                       SG2PS LOCATION; lines above any are in FILE's site (its\n"
    "                       name without extension, or --location)\n"
    "  --site NAME          convert only the lines of site NAME (repeatable); the\n"
    "                       lines of other sites are left out of every output, the\n"
    "                       stereonet, the diagnostics and the exit status\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "Exit status: 0 all lines converted, 1 some lines were unreadable (or a file in\n"
    "another format held no fault record), 2 the run stopped or a file could not be\n"
    "read or written, 64 usage error (also a format that cannot carry the run, such\n"
    "as fpl with --no-lineation, a stereonet name that ends in neither .svg nor\n"
    ".png, a plot name that ends in none of .svg, .png and .pdf, or standard output\n"
    "asked for twice, as by --analysis - with -o -).\n";

// The help text with the default seed put in.
std::string Usage() {
  std::string text = kUsage;
  const std::string_view mark = "%SEED%";
  text.replace(text.find(mark), mark.size(), std::to_string(orvane::analysis::kDefaultSeed));
  return text;
}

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
  std::optional<std::string> declination;
  std::optional<std::string> untilting;
  bool noSurface = false;
  bool noLineation = false;
  bool noSense = false;
  bool noProjection = false;
  std::optional<double> maxMisfit;
  bool decimal = false;
  bool keepComments = false;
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

enum Option {
  kDeclination = 256,
  kUntilting,
  kNoSurface,
  kNoLineation,
  kNoSense,
  kNoProjection,
  kDecimal,
  kKeepComments,
  kStereonet,
  kSettings,
  kVersion,
  kTo,
  kLocation,
  kFrom,
  kSenseCodes,
  kSense,
  kShowInput,
  kMaxMisfit,
  kAnalysis,
  kBootstrap,
  kSeed,
  kExclude,
  kSites,
  kSite,
  kPlot,
  kPlotKind,
  kPlotMethod,
};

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

// Parses argv; returns an exit status when the program should end at once.
std::optional<int> Parse(int argc, char** argv, CommandLine& cmd) {
  static const option kLongOptions[] = {
      {"declination", required_argument, nullptr, kDeclination},
      {"untilting", required_argument, nullptr, kUntilting},
      {"no-surface", no_argument, nullptr, kNoSurface},
      {"no-lineation", no_argument, nullptr, kNoLineation},
      {"no-sense", no_argument, nullptr, kNoSense},
      {"no-projection", no_argument, nullptr, kNoProjection},
      {"max-misfit", required_argument, nullptr, kMaxMisfit},
      {"decimal", no_argument, nullptr, kDecimal},
      {"output", required_argument, nullptr, 'o'},
      {"keep-comments", no_argument, nullptr, kKeepComments},
      {"to", required_argument, nullptr, kTo},
      {"location", required_argument, nullptr, kLocation},
      {"stereonet", required_argument, nullptr, kStereonet},
      {"settings", required_argument, nullptr, kSettings},
      {"from", required_argument, nullptr, kFrom},
      {"sense-codes", required_argument, nullptr, kSenseCodes},
      {"sense", required_argument, nullptr, kSense},
      {"show-input", no_argument, nullptr, kShowInput},
      {"analysis", required_argument, nullptr, kAnalysis},
      {"bootstrap", required_argument, nullptr, kBootstrap},
      {"seed", required_argument, nullptr, kSeed},
      {"exclude", required_argument, nullptr, kExclude},
      {"sites", no_argument, nullptr, kSites},
      {"site", required_argument, nullptr, kSite},
      {"plot", required_argument, nullptr, kPlot},
      {"plot-kind", required_argument, nullptr, kPlotKind},
      {"plot-method", required_argument, nullptr, kPlotMethod},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, kVersion},
      {nullptr, 0, nullptr, 0},
  };
  opterr = 0;
  optind = 1;
  for (;;) {
    const int c = getopt_long(argc, argv, ":ho:", kLongOptions, nullptr);
    if (c == -1) break;
    switch (c) {
      // One option per line reads as a table.
      // clang-format off
      case kDeclination: cmd.declination = optarg; break;
      case kUntilting: cmd.untilting = optarg; break;
      case kNoSurface: cmd.noSurface = true; break;
      case kNoLineation: cmd.noLineation = true; break;
      case kNoSense: cmd.noSense = true; break;
      case kNoProjection: cmd.noProjection = true; break;
      case kDecimal: cmd.decimal = true; break;
      case 'o': cmd.outputs.emplace_back(optarg); break;
      case kTo: if (!(cmd.to = orvane::FindFileFormat(optarg))) return UnknownFormat(optarg); break;
      case kLocation: cmd.location = optarg; break;
      case kKeepComments: cmd.keepComments = true; break;
      case kStereonet: cmd.stereonet = optarg; break;
      case kSettings: cmd.settings = optarg; break;
      case kShowInput: cmd.showInput = true; break;
      case kAnalysis: cmd.analysis = optarg; break;
      case kBootstrap:
        if (!(cmd.bootstrap = WholeNumber<int>(optarg, kMaxBootstrap))) {
          return UsageError(std::string("bad value '") + optarg +
                            "' for --bootstrap: give a whole number of resamples from 0 to " +
                            std::to_string(kMaxBootstrap));
        }
        break;
      case kSeed:
        if (!(cmd.seed = WholeNumber<std::uint64_t>(optarg, UINT64_MAX))) {
          return UsageError(std::string("bad value '") + optarg +
                            "' for --seed: give a whole number from 0 to " +
                            std::to_string(UINT64_MAX));
        }
        break;
      case kExclude:
        if (const auto ranges = ParseLineRanges(optarg)) {
          cmd.exclude.insert(cmd.exclude.end(), ranges->begin(), ranges->end());
        } else {
          return UsageError(std::string("bad value '") + optarg +
                            "' for --exclude: give line numbers and ranges such as 12,15-18");
        }
        break;
      case kSites: cmd.listSites = true; break;
      case kSite: cmd.sites.emplace_back(optarg); break;
      case kPlot: cmd.plot = optarg; break;
      case kPlotKind: {
        auto kind = PlotKindArgument(optarg);
        if (const auto* message = std::get_if<std::string>(&kind)) return UsageError(*message);
        cmd.plotKind = std::get<orvane::PlotKind>(kind);
        break;
      }
      case kPlotMethod:
        if (!(cmd.plotMethod = StressMethodArgument(optarg))) {
          return UsageError(std::string("unknown method '") + optarg +
                            "' for --plot-method: choose michael, angelier or iterative");
        }
        break;
      case kFrom:
        if (!orvane::FindInputFormat(optarg)) {
          return UsageError(std::string("unknown format '") + optarg + "' for --from: choose " +
                            orvane::InputFormatNames());
        }
        cmd.from = optarg;
        break;
      case kMaxMisfit:
        cmd.maxMisfit = orvane::StrToFloat(optarg);
        if (!cmd.maxMisfit || !(*cmd.maxMisfit >= 0)) {
          return UsageError(std::string("bad value '") + optarg +
                            "' for --max-misfit: give a number of degrees, 0 or more");
        }
        break;
      case kSenseCodes:
        if (std::strcmp(optarg, "apsg") == 0) {
          cmd.senseCodes = orvane::SenseCodes::Apsg;
        } else if (std::strcmp(optarg, "tectonicsfp") == 0) {
          cmd.senseCodes = orvane::SenseCodes::TectonicsFp;
        } else {
          return UsageError(std::string("unknown sense codes '") + optarg +
                            "' for --sense-codes: choose apsg or tectonicsfp");
        }
        break;
      case 'h': std::fputs(Usage().c_str(), stdout); return 0;
      case kSense:
        if (std::strlen(optarg) != 1 || std::strchr("NRDS", optarg[0]) == nullptr) {
          return UsageError(std::string("bad sense '") + optarg +
                            "' for --sense: choose N, R, D or S");
        }
        cmd.namedSense = optarg[0];
        break;
      case kVersion: std::printf("orvane-convert (Orvane) %s\n", orvane::kVersion); return 0;
      case ':': return UsageError(std::string("option '") + argv[optind - 1] + "' needs a value");
      default: return UsageError(std::string("unknown option '") + argv[optind - 1] + "'");
        // clang-format on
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
  if (cmd.declination) options.DeclinationText = *cmd.declination;
  if (cmd.untilting) options.UntiltingText = *cmd.untilting;
  if (cmd.noSurface) options.SurfaceData = false;
  if (cmd.noLineation) options.LineationData = false;
  if (cmd.noSense) options.SenseData = false;
  if (cmd.noProjection) options.ProjectionToSurface = false;
  // Not one of the settings file's: the desktop program keeps no such limit.
  if (cmd.maxMisfit) options.MaxMisfit = *cmd.maxMisfit;
  if (cmd.decimal) options.OneDecimal = true;
  if (cmd.keepComments) options.RemoveComment = false;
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
