// The engine as the page sees it: plain C functions over bytes in the module's memory.
//
// orvane_convert takes the whole input text (UTF-8 bytes) and the run's options; the
// results stay in the module until the next call and are read with the accessors:
// the output text (every output line followed by "\n"), one outcome byte per input
// line, the messages of the error lines, the counts, and how a stopped run stopped.
// Input lines end at LF, CR LF or a lone CR; a last line without a line end counts.
//
// The files and the net go through the same rules as in the desktop program: a
// field book is decoded by DecodeFileText, a fault data file made by the fdt writer,
// the stereonet of the last completed run written by WriteStereonetSvg, and the
// stored settings read and written through the settings table and IniFile. Those
// calls leave their text or bytes in one result buffer (orvane_result), valid
// until the next of them. The analysis of the last completed run's sites is made as
// the converter's --analysis makes it (analysis/site_faults.h, AnalyseSite,
// AnalysisWriter) and its plots drawn by WriteAnalysisPlotsSvg.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "analysis/analysis_report.h"
#include "analysis/site_faults.h"
#include "analysis_plots.h"
#include "conversion_options.h"
#include "conversion_run.h"
#include "fault_file.h"
#include "fault_values.h"
#include "file_formats.h"
#include "format_readers.h"
#include "format_writer.h"
#include "ini_file.h"
#include "net_drawing.h"
#include "net_hit_test.h"
#include "numbers.h"
#include "option_text.h"
#include "output_line.h"
#include "settings_file.h"
#include "status_text.h"
#include "svg_writer.h"
#include "text.h"
#include "writers.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#define ORVANE_EXPORT extern "C" EMSCRIPTEN_KEEPALIVE
#else
#define ORVANE_EXPORT extern "C"
#endif

namespace {

// The outcome bytes the page reads.
enum PageOutcome : std::uint8_t { kCopied = 0, kConverted = 1, kUnreadable = 2 };

struct PageRun {
  std::string output;                  // every output line followed by "\n"
  std::vector<std::uint8_t> outcomes;  // one per input line that has an output line
  std::string messages;                // the message of each error line, each followed by "\n"
  std::uint32_t counts[3] = {0, 0, 0};
  // The converted lines whose lineation lay off its plane by more than the run's
  // MaxMisfit: "index\tlineation 23.4 degrees off its plane\n" each.
  std::string misfits;
  std::uint32_t misfitCount = 0;
  bool stopped = false;
  std::string stopMessages;  // what the run told the user before it stopped, "\n" after each
  // The sites of the run in the order of their first lines, and the site of each line
  // (an index into them).
  std::vector<std::string> siteNames;
  std::vector<std::uint32_t> lineSites;
  // The number the analysis gives each line's fault: its source line (a translated
  // line's line of the file read), else its own number from 1.
  std::vector<long> lineNumbers;

  void Clear() { *this = PageRun(); }
};

PageRun gRun;

// The faults of the last run that went through every line, as the desktop program's
// net shows them: a stopped run leaves the net of the run before.
orvane::NetData gNet;
std::size_t gNetChanges = 1;  // counts the changes of gNet, for the hit test
// The records of that run, which Export as writes while the output is as the run left it,
// and its options.
orvane::RunRecords gRecords;
orvane::ConversionOptions gRecordsOptions;

// Every fault of that run and the site of each of its lines, from which the net of one
// site is drawn.
orvane::NetData gRunNet;
std::vector<std::uint32_t> gNetLineSites;
// The faults of that run's converted lines per site, as the converter gathers them.
std::vector<orvane::analysis::SiteFaults> gRunSites;
std::vector<long> gRunLineNumbers;  // PageRun::lineNumbers of that run

// What orvane_analysis last made: its options and left-out lines, the JSON and the
// text report, and the analysis of the site plotted last (a site's analysis holds its
// right dihedra grid: one is kept, and made again with the same options, the same
// result, when another site is plotted).
struct PageAnalysis {
  orvane::analysis::AnalysisOptions options;
  std::vector<orvane::analysis::LineRange> exclude;
  std::string json;
  std::string text;
  std::string csv;
  std::string table;  // AnalysisTable's rows as orvane_analysis_table gives them
  int plottedSite = -1;
  orvane::analysis::SiteAnalysis plotted;
};
PageAnalysis gAnalysis;

// What the status says of the last run (RunStatusText, StoppedStatusText), and what
// has changed since the last completed one, as the window words them.
std::string gRunStatus;
orvane::RunFreshness gFreshness;

// The site of the lines above any site line in the next run: the file's name, or
// "typed input".
std::string gFirstSite = "typed input";

// The lines the last file read was translated into, and the site of each in its
// source (empty for the file's own): a run of exactly those lines enters each site
// where it changes, as the desktop program's run of an opened file does.
std::string gReadText;
std::vector<std::string> gReadSites;
std::vector<long> gReadSourceLines;  // of gReadText's lines: the file's line each came from

// What the calls below that give text or bytes return; valid until the next of them.
std::string gResult;

// The settings file the page keeps, between orvane_settings_load and
// orvane_settings_text.
orvane::IniFile gSettings;

// Calls `each` with every line of `text`, without its line end.
template <typename Each>
void ForEachLine(std::string_view text, Each&& each) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = begin;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    each(text.substr(begin, end - begin));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
      ++end;
    }
    begin = end + 1;
  }
}

// The run behind Convert: the lines of `text` moved between `conversion` and the
// page's buffers, with the lines so far in `run` when it stops. The converted lines go
// to `net` too. A line's source line is its line of `text`, or for the lines of a file
// read from another format, the file's line its record began on.
void ConvertText(orvane::ConversionRun& conversion, std::string_view text, PageRun& run,
                 orvane::RunRecords& records, orvane::NetData& net) {
  std::unordered_map<std::string, std::uint32_t> siteIndex;
  std::string line;
  const bool readLines = !gReadSites.empty() && text == gReadText;
  std::size_t index = 0;
  const auto sink = [&](const orvane::LineResult& result, const orvane::RunLine& where,
                        std::size_t i) {
    run.lineNumbers.push_back(where.sourceLine);
    if (run.lineSites.empty() || result.site != run.siteNames[run.lineSites.back()]) {
      const auto [at, added] = siteIndex.try_emplace(
          std::string(result.site), static_cast<std::uint32_t>(run.siteNames.size()));
      if (added) run.siteNames.emplace_back(result.site);
      run.lineSites.push_back(at->second);
    } else {
      run.lineSites.push_back(run.lineSites.back());
    }
    PageOutcome page = kCopied;
    if (result.outcome == orvane::LineOutcome::Converted) {
      page = kConverted;
      if (result.misfit) {
        run.misfits += std::to_string(i);
        run.misfits += '\t';
        run.misfits += orvane::MisfitText(*result.misfit);
        run.misfits += '\n';
      }
    } else if (result.outcome == orvane::LineOutcome::Error) {
      page = kUnreadable;
      run.messages += result.message;
      run.messages += '\n';
    }
    net.AddLine(result, conversion.Options().OneDecimal);
    records.Append(result);
    run.output += line;
    run.output += '\n';
    line.clear();
    run.outcomes.push_back(page);
  };
  ForEachLine(text, [&](std::string_view input) {
    std::string_view sourceSite;
    if (readLines && index < gReadSites.size()) sourceSite = gReadSites[index];
    ++index;
    // Numbered as the converter numbers them: a translated line by the file's line its
    // record began on.
    const long sourceLine = readLines && index - 1 < gReadSourceLines.size()
                                ? gReadSourceLines[index - 1]
                                : static_cast<long>(index);
    conversion.Convert({input, sourceLine, sourceSite, false}, line, sink);
  });
}

// The lines of `text`, each followed by "\n" (a last one may lack it), read back as
// the records of a run (ParseOutputLine): the page cannot tell whether they were
// edited. Their texts point into `text`.
std::vector<orvane::LineResult> RecordsOf(std::string_view text) {
  std::vector<orvane::LineResult> records;
  while (!text.empty()) {
    // Not CutLine: only LF ends a line, and a CR before it stays in the record's
    // text, which the writers write as it is.
    const std::size_t end = text.find('\n');
    records.push_back(orvane::ParseOutputLine(text.substr(0, end)));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return records;
}

orvane::TextEncoding EncodingOf(int code) {
  switch (code) {
    case 1:
      return orvane::TextEncoding::Utf8WithByteOrderMark;
    case 2:
      return orvane::TextEncoding::Windows1252;
    default:
      return orvane::TextEncoding::Utf8;
  }
}

int CodeOf(orvane::TextEncoding encoding) {
  switch (encoding) {
    case orvane::TextEncoding::Utf8:
      break;
    case orvane::TextEncoding::Utf8WithByteOrderMark:
      return 1;
    case orvane::TextEncoding::Windows1252:
      return 2;
  }
  return 0;
}

const orvane::SettingRow* SettingRowAt(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= orvane::kStoredSettings.size()) {
    return nullptr;
  }
  return &orvane::kStoredSettings[static_cast<std::size_t>(index)];
}

std::string_view TypeName(orvane::SettingType type) {
  switch (type) {
    case orvane::SettingType::Text:
      return "text";
    case orvane::SettingType::Integer:
      return "integer";
    case orvane::SettingType::Boolean:
      break;
  }
  return "boolean";
}

// A setting's value as the page passes it: the text, the integer in decimal, or
// "1" and "0".
std::string ValueText(const orvane::SettingValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
  return std::get<bool>(value) ? "1" : "0";
}

}  // namespace

// Converts `textSize` bytes at `text` with the options that `optionText` names
// (option_text.h: "declination=5\nsurfaceData=0\n"; the others at their
// defaults). Returns 1 when the run went through every line, 0 when it stopped (an
// unreadable declination or untilting percentage, or option text that does not
// read): the lines before the one that stopped it are kept, and
// orvane_stop_messages says why.
ORVANE_EXPORT int orvane_convert(const char* text, std::size_t textSize, const char* optionText,
                                 std::size_t optionTextSize) {
  gRun.Clear();
  orvane::ConversionOptions options;
  try {
    options = orvane::ReadOptionText(std::string_view(optionText, optionTextSize));
  } catch (const orvane::OptionTextError& error) {
    gRun.stopped = true;
    (gRun.stopMessages += error.what()) += '\n';
    gRunStatus = orvane::StoppedStatusText(1);
    gFreshness.RunStopped();
    return 0;
  }
  const std::string_view input(text, textSize);
  gRun.output.reserve(textSize + textSize / 4);
  orvane::NetData net;
  orvane::RunRecords records;
  orvane::RunSetup setup;
  setup.options = options;
  setup.firstSite = gFirstSite;
  setup.collectFaults = true;
  orvane::ConversionRun conversion(setup, [](const std::string& message) {
    gRun.stopMessages += message;
    gRun.stopMessages += '\n';
  });
  ConvertText(conversion, input, gRun, records, net);
  const orvane::RunCounts& counts = conversion.Counts();
  gRun.counts[kCopied] = static_cast<std::uint32_t>(counts.copied);
  gRun.counts[kConverted] = static_cast<std::uint32_t>(counts.converted);
  gRun.counts[kUnreadable] = static_cast<std::uint32_t>(counts.unreadable);
  gRun.misfitCount = static_cast<std::uint32_t>(counts.misfits);
  if (const auto& stop = conversion.Stopped()) {
    gRun.stopped = true;
    if (!stop->alreadyShown) {
      gRun.stopMessages += stop->message;
      gRun.stopMessages += '\n';
    }
    gRunStatus = orvane::StoppedStatusText(static_cast<long>(gRun.outcomes.size()) + 1);
    gFreshness.RunStopped();
    return 0;
  }
  gRunStatus = orvane::RunStatusText(counts, options);
  gFreshness.RunCompleted(options);
  gRecords = std::move(records);
  gRecordsOptions = options;
  gRunNet = std::move(net);
  gNet = gRunNet;
  ++gNetChanges;
  gNetLineSites = gRun.lineSites;
  orvane::analysis::SiteCollector collector;
  collector.Add(std::move(conversion.Sites()));
  gRunSites = std::move(collector.Sites());
  gRunLineNumbers = gRun.lineNumbers;
  gAnalysis = PageAnalysis();
  return 1;
}

// The site of the lines above any site line ("# site NAME") in the next run.
ORVANE_EXPORT void orvane_first_site(const char* name, std::size_t size) {
  gFirstSite.assign(name, size);
}
// The sites of the last run in the order of their first lines, each followed by "\n",
// in the result; and the site of each line, an index into them.
ORVANE_EXPORT void orvane_site_names() {
  gResult.clear();
  for (const std::string& name : gRun.siteNames) {
    gResult += name;
    gResult += '\n';
  }
}
ORVANE_EXPORT const std::uint32_t* orvane_line_sites() {
  return gRun.lineSites.data();
}
// The net of the last completed run drawn with the faults of site `site` only (an
// index of that run's sites, as orvane_site_names gave them after it), or of all sites
// for -1. Returns the faults on it.
ORVANE_EXPORT std::size_t orvane_net_site(int site) {
  ++gNetChanges;
  if (site < 0) {
    gNet = gRunNet;
    return gNet.faults.size();
  }
  // A line of another site counts as left out, so that the faults keep their lines.
  const std::size_t lines = gRunNet.faults.size() + static_cast<std::size_t>(gRunNet.skippedLines);
  gNet = orvane::NetData();
  for (const orvane::NetFault& fault : gRunNet.faults) {
    const auto line = static_cast<std::size_t>(fault.outputLine);
    if (line < gNetLineSites.size() && gNetLineSites[line] == static_cast<std::uint32_t>(site)) {
      gNet.faults.push_back(fault);
    }
  }
  gNet.skippedLines = static_cast<int>(lines - gNet.faults.size());
  return gNet.faults.size();
}

ORVANE_EXPORT const char* orvane_output() {
  return gRun.output.data();
}
ORVANE_EXPORT std::size_t orvane_output_size() {
  return gRun.output.size();
}
// One byte per input line that got an output line: 0 copied, 1 converted, 2 unreadable.
ORVANE_EXPORT const std::uint8_t* orvane_outcomes() {
  return gRun.outcomes.data();
}
ORVANE_EXPORT std::size_t orvane_line_count() {
  return gRun.outcomes.size();
}
// The messages of the unreadable lines in order, each followed by "\n".
ORVANE_EXPORT const char* orvane_messages() {
  return gRun.messages.data();
}
ORVANE_EXPORT std::size_t orvane_messages_size() {
  return gRun.messages.size();
}
// Lines copied (0), converted (1) or unreadable (2).
ORVANE_EXPORT std::uint32_t orvane_count(int outcome) {
  return outcome >= 0 && outcome < 3 ? gRun.counts[outcome] : 0;
}
// The lines of the last run whose lineation lay off its plane by more than the run's
// MaxMisfit degrees, as the window tints them: "index\tlineation 23.4 degrees off its
// plane\n" for each, in the result. Returns how many.
ORVANE_EXPORT std::uint32_t orvane_misfits() {
  gResult = gRun.misfits;
  return gRun.misfitCount;
}
// The run's MaxMisfit in degrees: how far off its plane a lineation may lie untold.
ORVANE_EXPORT double orvane_max_misfit() {
  return orvane::ConversionOptions().MaxMisfit;
}
// What a stopped run told the user, each message followed by "\n"; empty otherwise.
ORVANE_EXPORT const char* orvane_stop_messages() {
  return gRun.stopMessages.data();
}
ORVANE_EXPORT std::size_t orvane_stop_messages_size() {
  return gRun.stopMessages.size();
}

// The status of the last run, in the result: "48 converted, 2 unreadable, 5 copied ·
// declination 2°, untilting 100 %", or "Convert stopped at line 12".
ORVANE_EXPORT void orvane_run_status() {
  gResult = gRunStatus;
}
// The input has been edited since the last run.
ORVANE_EXPORT void orvane_input_edited() {
  gFreshness.InputEdited();
}
// What has changed since the last run, were it run now with the options `optionText`
// names (as orvane_convert takes them), in the result: "the input and the declination
// changed", "the last Convert stopped before the end", or nothing when the output is
// up to date. Returns 1 when something has changed.
ORVANE_EXPORT int orvane_changes_since_run(const char* optionText, std::size_t optionTextSize) {
  try {
    gResult = gFreshness.ChangesSinceRun(
        orvane::ReadOptionText(std::string_view(optionText, optionTextSize)));
  } catch (const orvane::OptionTextError&) {
    gResult = "the options changed";  // a run with them would stop at once
  }
  return gResult.empty() ? 0 : 1;
}
// 1 when the output is that of a run completed on the input as it is now.
ORVANE_EXPORT int orvane_output_of_current_input() {
  return gFreshness.OutputOfCurrentInput() ? 1 : 0;
}
// What Save says of saving `lines` ("\n" after each) under `name`, leaving comment
// lines out with `removeComment`, while the output was out of date by `stale`
// (orvane_changes_since_run; empty when it was not), in the result: "Saved 48 lines to
// site.fdt (2 error lines left out)".
ORVANE_EXPORT void orvane_save_status(const char* lines, std::size_t size, int removeComment,
                                      const char* name, std::size_t nameSize, const char* stale,
                                      std::size_t staleSize) {
  orvane::SaveCounts counts;
  ForEachLine(std::string_view(lines, size),
              [&](std::string_view line) { counts.Add(line, removeComment != 0); });
  gResult = orvane::SaveStatusText(counts, std::string_view(name, nameSize),
                                   std::string_view(stale, staleSize));
}
// What opening a file called `name` whose text (decoded or translated) is `text` says,
// with the note of its reader for another program's file (orvane_read_note; empty for a
// field book), in the result: "Opened site.txt: 120 lines", "Opened site.csv: 4
// records, Spreadsheet with a header row".
ORVANE_EXPORT void orvane_open_status(const char* name, std::size_t nameSize, const char* text,
                                      std::size_t textSize, const char* note,
                                      std::size_t noteSize) {
  long lines = 0;
  ForEachLine(std::string_view(text, textSize), [&lines](std::string_view) { ++lines; });
  gResult = orvane::OpenStatusText(std::string_view(name, nameSize), lines,
                                   std::string_view(note, noteSize));
}

// The window's field checks (line_conversion.h). The declination field: 1 with its
// warning in the result ("Input rotation angle") for text that is no number, else 0.
ORVANE_EXPORT int orvane_declination_field(const char* text, std::size_t size) {
  if (!orvane::DeclinationFieldWarns(std::string_view(text, size))) return 0;
  gResult = orvane::kDeclinationMessage;
  return 1;
}
// The untilting field as typed: 0 nothing to do; 1 move the slider to *slider; 2 warn
// with the message in the result ("input [0-100]").
ORVANE_EXPORT int orvane_untilting_field(const char* text, std::size_t size, std::int32_t* slider) {
  const orvane::UntiltingFieldAction action =
      orvane::UntiltingFieldChanged(std::string_view(text, size));
  if (action.slider) {
    *slider = *action.slider;
    return 1;
  }
  if (!action.warn) return 0;
  gResult = orvane::kUntiltingRangeMessage;
  return 2;
}

// The buffer of the calls below.
ORVANE_EXPORT const char* orvane_result() {
  return gResult.data();
}
ORVANE_EXPORT std::size_t orvane_result_size() {
  return gResult.size();
}

// A field book's bytes as the desktop program reads them (DecodeFileText): the text
// in UTF-8, line breaks as "\n" and without a byte order mark, in the result.
// Returns the encoding to save in: 0 UTF-8, 1 UTF-8 with a byte order mark,
// 2 Windows-1252.
ORVANE_EXPORT int orvane_decode_file(const char* bytes, std::size_t size) {
  orvane::DecodedText decoded = orvane::DecodeFileText(std::string_view(bytes, size));
  gResult = std::move(decoded.text);
  return CodeOf(decoded.encoding);
}

// What orvane_read_file told beside its result.
std::string gReadNote;
int gReadFlags = 0;

// A file's bytes as File, Open in the desktop program reads them: a field book
// decoded (orvane_decode_file), a file in another program's format (InputFormatOfFile
// by `name` and the decoded text) translated into field-book lines with the fields the
// options of `optionText` (as orvane_convert takes them) read, `codes` for numeric
// senses (0 unknown, 1 APSG, 2 TectonicsFP) and `namedSense` for a table without a
// sense column (0 none); with `hasSidecar`, the `sidecarSize` bytes at `sidecar` are
// the file read beside it (orvane_sidecar_name), read as the format's row says. A
// declination the file records is told against the options' declination. Returns 0 for a field book
// (the text in the result), 1 for translated lines (in the result, "\n" between them;
// orvane_read_note gives "4 records, Table of columns" as the window's status says it,
// RecordsText), 2 when the reader stopped (its message in the result, after the line where there is
// one, to follow the file's name:
// ", line 4: column ..." or ": the file is ..."). Flags (orvane_read_flags): 1 the stop needs sense
// codes, 2 a table without a sense column.
ORVANE_EXPORT int orvane_read_file(const char* bytes, std::size_t size, const char* name,
                                   std::size_t nameSize, const char* sidecar,
                                   std::size_t sidecarSize, int hasSidecar, const char* optionText,
                                   std::size_t optionTextSize, int codes, int namedSense) {
  gReadNote.clear();
  gReadFlags = 0;
  gReadText.clear();
  gReadSites.clear();
  gReadSourceLines.clear();
  orvane::DecodedText decoded = orvane::DecodeFileText(std::string_view(bytes, size));
  const orvane::InputFormat& format =
      orvane::InputFormatOfFile(std::string_view(name, nameSize), decoded.text);
  if (!format.read) {
    gResult = std::move(decoded.text);
    return 0;
  }
  orvane::ConversionOptions run;
  try {
    run = orvane::ReadOptionText(std::string_view(optionText, optionTextSize));
  } catch (const orvane::OptionTextError& error) {
    gResult = std::string(": ") + error.what();
    return 2;
  }
  orvane::ReaderOptions options =
      orvane::ReaderOptionsOf(run,
                              codes == 1   ? orvane::SenseCodes::Apsg
                              : codes == 2 ? orvane::SenseCodes::TectonicsFp
                                           : orvane::SenseCodes::Unknown,
                              static_cast<char>(namedSense));
  if (format.sidecar != nullptr && hasSidecar != 0) {
    format.sidecar->apply(
        std::string_view(sidecar, std::min(sidecarSize, format.sidecar->readBytes)), options);
  }
  try {
    const orvane::TranslatedBook book = format.read(decoded.text, options);
    gResult.clear();
    for (std::size_t i = 0; i < book.lines.size(); ++i) {
      if (i > 0) gResult += '\n';
      gResult += book.lines[i];
    }
    gReadNote = orvane::RecordsText(book, format.title) +
                orvane::RecordedDeclinationText(book, run.DeclinationText);
    gReadText = gResult;
    for (std::size_t i = 0; i < book.lines.size(); ++i) {
      gReadSites.emplace_back(book.SiteOfLine(i));
    }
    gReadSourceLines = book.sourceLines;
    if (book.withoutSenseColumn) gReadFlags |= 2;
    return 1;
  } catch (const orvane::ReaderStopped& stop) {
    gResult = stop.Line() > 0 ? ", line " + std::to_string(stop.Line()) + ": " : std::string(": ");
    gResult += stop.what();
    if (stop.NeedsSenseCodes()) gReadFlags |= 1;
    return 2;
  }
}
// The name of the file read beside one called `name` whose bytes begin with
// `firstBytes` (SG2PS's "site.set" beside "site.rgf"), in the result; 0 when its
// format reads none.
ORVANE_EXPORT int orvane_sidecar_name(const char* name, std::size_t nameSize,
                                      const char* firstBytes, std::size_t firstBytesSize) {
  const orvane::InputFormat& format = orvane::InputFormatOfFile(
      std::string_view(name, nameSize), std::string_view(firstBytes, firstBytesSize));
  if (format.sidecar == nullptr) return 0;
  gResult = format.sidecar->fileName(std::string_view(name, nameSize));
  return 1;
}

ORVANE_EXPORT const char* orvane_read_note() {
  return gReadNote.data();
}
ORVANE_EXPORT std::size_t orvane_read_note_size() {
  return gReadNote.size();
}
ORVANE_EXPORT int orvane_read_flags() {
  return gReadFlags;
}

// The bytes of a fault data file (the fdt writer's) in the result: `lines` holds the
// output lines, each followed by "\n"; `encoding` as orvane_decode_file returns it.
ORVANE_EXPORT void orvane_fault_file(const char* lines, std::size_t size, int removeComment,
                                     int encoding) {
  orvane::WriteOptions options;
  options.run.RemoveComment = removeComment != 0;
  gResult = orvane::FormatFileBytes(orvane::FaultDataFileWriter(),
                                    RecordsOf(std::string_view(lines, size)), options,
                                    EncodingOf(encoding));
}

// The formats a run can be exported in, as File, Export as offers them, the fault data
// file first: one "name\textension\ttitle\n" per format, in the result.
ORVANE_EXPORT void orvane_export_formats() {
  gResult.clear();
  for (const orvane::FileFormat& format : orvane::FileFormats()) {
    if (!format.writer) continue;
    gResult.append(format.name).append("\t");
    gResult.append(format.extension).append("\t");
    gResult.append(format.title).append("\n");
  }
}

// File, Export as: the output written in a format through its writer, as the desktop
// program writes it. `name` is the name typed: a written format's extension in it
// chooses that format, else the format `formatName` ("csv"), whose extension then
// completes it. `lines` is the output, each line followed by "\n": while it is the
// last completed run's output, that run's records are written, else its lines read
// back. `location` is where the data come from (the opened file's name without
// extension, or "typed input"); `encoding` as for a fault data file; `optionText`
// as for orvane_convert, the switches as the run had them and removeComment. Returns 1
// with the file's bytes in the result and its name in orvane_export_name, or 0 with
// the format's refusal in the result ("TectonicsFP fault file needs lineations"),
// or the option text's error.
std::string gExportName;
ORVANE_EXPORT int orvane_export(const char* formatName, std::size_t formatNameSize,
                                const char* name, std::size_t nameSize, const char* lines,
                                std::size_t size, const char* location, std::size_t locationSize,
                                const char* optionText, std::size_t optionTextSize, int encoding) {
  const orvane::FileFormat* chosen =
      orvane::FindFileFormat(std::string_view(formatName, formatNameSize));
  if (chosen == nullptr || !chosen->writer) chosen = &orvane::FileFormats().front();
  const std::string_view typed(name, nameSize);
  const orvane::FileFormat& format = orvane::WrittenFormatOfFileName(typed, *chosen);
  gExportName = orvane::WrittenFileName(format, typed);
  orvane::WriteOptions options;
  options.location.assign(location, locationSize);
  const std::string_view text(lines, size);
  try {
    options.run = orvane::ReadOptionText(std::string_view(optionText, optionTextSize));
    if (!gRun.stopped && text == gRun.output) {
      gResult =
          orvane::FormatFileBytes(*format.writer, gRecords.Lines(), options, EncodingOf(encoding));
    } else {
      gResult =
          orvane::FormatFileBytes(*format.writer, RecordsOf(text), options, EncodingOf(encoding));
    }
  } catch (const orvane::FormatError& refused) {
    gResult = refused.what();
    return 0;
  } catch (const orvane::OptionTextError& error) {
    gResult = error.what();
    return 0;
  }
  return 1;
}
ORVANE_EXPORT void orvane_export_name() {
  gResult = gExportName;
}

// The name a fault data file is saved under, in the result: "result" -> "result.fdt".
ORVANE_EXPORT void orvane_fault_file_name(const char* name, std::size_t size) {
  gResult = orvane::FaultDataFileName(std::string_view(name, size));
}

// The stereonet of the last completed run as an SVG document of `width` x `height`
// pixels, in the result. `projection` 0 is equal area, 1 equal angle; the three
// texts are the provenance lines: the input's name, the declination and the
// untilting percentage of that run. Returns 0 when memory ran out (the result is
// then empty).
ORVANE_EXPORT int orvane_net_svg(int projection, const char* source, std::size_t sourceSize,
                                 const char* declination, std::size_t declinationSize,
                                 const char* untilting, std::size_t untiltingSize, int width,
                                 int height) {
  orvane::NetStyle style;
  style.projection =
      projection == 1 ? orvane::NetProjection::EqualAngle : orvane::NetProjection::EqualArea;
  style.provenance.source.assign(source, sourceSize);
  style.provenance.declination.assign(declination, declinationSize);
  style.provenance.untilting.assign(untilting, untiltingSize);
  gResult.clear();
  try {
    orvane::WriteStereonetSvg([](std::string_view bytes) { gResult.append(bytes); }, gNet, style,
                              std::max(width, 1), std::max(height, 1));
  } catch (const std::bad_alloc&) {
    gResult = std::string();
    return 0;
  }
  return 1;
}

// Which fault of the net as orvane_net_svg draws it lies under a point, for hovering
// over and clicking on it as in the desktop program's Stereonet page: `projection`,
// `width` and `height` as the drawing's, the point (`x`, `y`) and `tolerance` in its
// pixels. Returns the fault's output line (0-based) with its hover text in the result
// (FaultHoverText: the line's text and the fault's values), or -1 when no fault is that
// near. The hit test is made again only when the net or the
// drawing's size or projection changed.
struct NetHits {
  std::size_t netChange = 0;  // gNetChanges when made
  int projection = -1;
  int width = 0;
  int height = 0;
  orvane::NetHitTest hits;
};
NetHits gNetHits;

ORVANE_EXPORT int orvane_net_fault_at(int projection, int width, int height, double x, double y,
                                      double tolerance) {
  if (gNetHits.netChange != gNetChanges || gNetHits.projection != projection ||
      gNetHits.width != width || gNetHits.height != height) {
    orvane::NetStyle style;
    style.projection =
        projection == 1 ? orvane::NetProjection::EqualAngle : orvane::NetProjection::EqualArea;
    gNetHits.hits = orvane::NetHitTest(
        gNet, style,
        orvane::NetArea{0, 0, static_cast<double>(width), static_cast<double>(height)});
    gNetHits.netChange = gNetChanges;
    gNetHits.projection = projection;
    gNetHits.width = width;
    gNetHits.height = height;
  }
  const std::optional<std::size_t> fault = gNetHits.hits.FaultAt({x, y}, tolerance);
  if (!fault || gNet.faults[*fault].outputLine < 0) return -1;
  const auto line = static_cast<std::size_t>(gNet.faults[*fault].outputLine);
  const std::span<const orvane::LineResult> records = gRecords.Lines();
  gResult = orvane::FaultHoverText(line, line < records.size() ? &records[line] : nullptr,
                                   gRecordsOptions);
  return static_cast<int>(line);
}

// The emphasis of the fault of output line `line` (0-based) over the net as
// orvane_net_svg draws it (`projection`, `width` and `height` as the drawing's), for the
// fault the pointer or the caret is on: an SVG document of the same size that holds
// only DrawNetEmphasis's shapes, in the result, laid over the drawing of the net so that
// it is not written again. Returns 0, the result empty, when no fault of the net has that
// line.
ORVANE_EXPORT int orvane_net_emphasis_svg(int projection, int width, int height, int line) {
  gResult.clear();
  const auto& faults = gNet.faults;
  // The faults keep the order of their lines.
  const auto f =
      std::lower_bound(faults.begin(), faults.end(), line,
                       [](const orvane::NetFault& fault, int l) { return fault.outputLine < l; });
  if (f == faults.end() || f->outputLine != line) return 0;
  orvane::NetStyle style;
  style.projection =
      projection == 1 ? orvane::NetProjection::EqualAngle : orvane::NetProjection::EqualArea;
  style.emphasised = static_cast<std::size_t>(f - faults.begin());
  orvane::WriteSvgDrawing([](std::string_view bytes) { gResult.append(bytes); }, std::max(width, 1),
                          std::max(height, 1), "Emphasised fault",
                          [&style](orvane::NetCanvas& canvas, const orvane::NetArea& area) {
                            orvane::DrawNetEmphasis(canvas, area, gNet, style);
                          });
  return 1;
}

// Faults on the net of the last completed run, and the lines it left out.
ORVANE_EXPORT std::size_t orvane_net_faults() {
  return gNet.faults.size();
}
ORVANE_EXPORT int orvane_net_skipped() {
  return gNet.skippedLines;
}

// The options of a run, in the order of the engine's table (kOptionRows).
ORVANE_EXPORT int orvane_option_count() {
  return static_cast<int>(orvane::kOptionRows.size());
}

// One row of the options' table in the result, each field followed by "\n": the
// key, the kind ("switch", "text" or "number"), the default as option text writes
// it, "1" when a run reads the option ("0" when only the file writers do), and for
// a switch with a check box its caption and place ("input" or "output"). Returns 0
// for an index out of range.
ORVANE_EXPORT int orvane_option_describe(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= orvane::kOptionRows.size()) return 0;
  const orvane::OptionRow& row = orvane::kOptionRows[static_cast<std::size_t>(index)];
  static constexpr std::string_view kKinds[] = {"switch", "text", "number"};
  static_assert(
      std::is_same_v<orvane::OptionField, std::variant<bool orvane::ConversionOptions::*,
                                                       std::string orvane::ConversionOptions::*,
                                                       double orvane::ConversionOptions::*>>);
  const std::string fallback = orvane::OptionValue(row, orvane::ConversionOptions());
  const std::string_view place = row.Place == orvane::OptionPlace::InputData      ? "input"
                                 : row.Place == orvane::OptionPlace::OutputFormat ? "output"
                                                                                  : "";
  gResult.clear();
  for (const std::string_view field :
       {row.Key, kKinds[row.Field.index()], std::string_view(fallback),
        std::string_view(row.ReadByRun ? "1" : "0"), row.Caption, place}) {
    gResult.append(field);
    gResult += '\n';
  }
  return 1;
}

// The stored settings, in the order of the engine's table.
ORVANE_EXPORT int orvane_setting_count() {
  return static_cast<int>(orvane::kStoredSettings.size());
}

// One row of the table in the result: the id of the page's control for it (empty
// for the control of its option), the section, the key, the type ("text",
// "integer" or "boolean"), the default as orvane_setting_read gives values and the
// key of the option it feeds, each followed by "\n". Returns 0 for an index out of
// range.
ORVANE_EXPORT int orvane_setting_describe(int index) {
  const orvane::SettingRow* row = SettingRowAt(index);
  if (row == nullptr) return 0;
  gResult.clear();
  for (const std::string_view field :
       {row->PageControl, row->Section, row->Key, TypeName(row->Type())}) {
    gResult.append(field);
    gResult += '\n';
  }
  gResult += ValueText(orvane::ReadSetting(orvane::IniFile(), *row));
  gResult += '\n';
  gResult.append(orvane::OptionOf(*row).Key);
  gResult += '\n';
  return 1;
}

// Takes the text of a settings file ("" for none), as the desktop program loads
// ORV.ini.
ORVANE_EXPORT void orvane_settings_load(const char* text, std::size_t size) {
  gSettings = orvane::IniFile::FromText(std::string_view(text, size));
}

// A setting's value as the loaded file gives it (its default where the file lacks
// it or holds something unreadable), in the result: a text as it is, an integer in
// decimal, a boolean as "1" or "0". Returns 0 for an index out of range.
ORVANE_EXPORT int orvane_setting_read(int index) {
  const orvane::SettingRow* row = SettingRowAt(index);
  if (row == nullptr) return 0;
  gResult = ValueText(orvane::ReadSetting(gSettings, *row));
  return 1;
}

// Sets a setting in the loaded file; `value` as orvane_setting_read gives it (an
// integer that does not read becomes 0, a boolean is true unless "0"). Returns 0 for
// an index out of range.
ORVANE_EXPORT int orvane_setting_write(int index, const char* value, std::size_t size) {
  const orvane::SettingRow* row = SettingRowAt(index);
  if (row == nullptr) return 0;
  const std::string_view text(value, size);
  switch (row->Type()) {
    case orvane::SettingType::Text:
      orvane::WriteSettingText(gSettings, *row, text);
      break;
    case orvane::SettingType::Integer:
      orvane::WriteSettingInteger(gSettings, *row, orvane::StrToInt(text).value_or(0));
      break;
    case orvane::SettingType::Boolean:
      orvane::WriteSettingBool(gSettings, *row, text != "0");
      break;
  }
  return 1;
}

// The loaded file with the settings written since, in the result.
ORVANE_EXPORT void orvane_settings_text() {
  gResult = gSettings.Text();
}

// The analysis of the last completed run's sites, as `orvane-convert --analysis` makes
// it of the same input with `--bootstrap bootstrap --seed SEED --exclude EXCLUDE`:
// `seed` in decimal digits, `exclude` the left-out lines as --exclude takes them
// ("12,15-18"; empty for none). Returns the number of sites analysed (the JSON, the
// text report and the CSV then wait for orvane_analysis_report), -1 for an exclude that does
// not read, -2 for a seed that does not.
ORVANE_EXPORT int orvane_analysis(int bootstrap, const char* seed, std::size_t seedSize,
                                  const char* exclude, std::size_t excludeSize) {
  PageAnalysis made;
  made.options.bootstrap = std::max(bootstrap, 0);
  const auto [end, error] = std::from_chars(seed, seed + seedSize, made.options.seed);
  if (seedSize == 0 || error != std::errc() || end != seed + seedSize) return -2;
  if (excludeSize > 0) {
    auto ranges = orvane::analysis::ParseLineRanges(std::string_view(exclude, excludeSize));
    if (!ranges) return -1;
    made.exclude = std::move(*ranges);
  }
  std::vector<orvane::analysis::SiteFaults> sites = gRunSites;
  orvane::analysis::MarkExcluded(sites, made.exclude);
  orvane::analysis::AnalysisWriter json(orvane::analysis::ReportForm::Json);
  orvane::analysis::AnalysisWriter text(orvane::analysis::ReportForm::Text);
  orvane::analysis::AnalysisWriter csv(orvane::analysis::ReportForm::Csv);
  for (const orvane::analysis::SiteFaults& site : sites) {
    const orvane::analysis::SiteAnalysis analysed =
        orvane::analysis::AnalyseSite(site.faults, made.options);
    const orvane::analysis::NamedSite named[] = {{site.site, &analysed}};
    json.Add(named[0]);
    text.Add(named[0]);
    csv.Add(named[0]);
    for (const orvane::analysis::AnalysisTableRow& row : orvane::analysis::AnalysisTable(named)) {
      made.table += row.computed ? '1' : '0';
      for (const std::string& cell : row.cells) (made.table += '\t') += cell;
      made.table += '\n';
    }
  }
  made.json = json.Finish();
  made.text = text.Finish();
  made.csv = csv.Finish();
  gAnalysis = std::move(made);
  return static_cast<int>(sites.size());
}

// The analysis options the converter takes without --bootstrap and --seed, in the
// result: the resamples and the seed in decimal, each followed by "\n".
ORVANE_EXPORT void orvane_analysis_defaults() {
  const orvane::analysis::AnalysisOptions options;
  gResult = std::to_string(options.bootstrap) + '\n' + std::to_string(options.seed) + '\n';
}

// The last analysis in the result, as --analysis writes it to a name ending in
// ".txt" (`form` 0), ".json" (1) or ".csv" (2, the per-fault values).
ORVANE_EXPORT void orvane_analysis_report(int form) {
  gResult = form == 1 ? gAnalysis.json : form == 2 ? gAnalysis.csv : gAnalysis.text;
}

// The table of the last analysis as the desktop program's Analysis page shows it
// (AnalysisTable), in the result: a line per site and method, "1" for a method
// computed or "0", then a tab before each cell. The cells hold no tab or line break
// (the engine writes control bytes of names and reasons as "?").
ORVANE_EXPORT void orvane_analysis_table() {
  gResult = gAnalysis.table;
}

// The plot options of the page's `method` (0 michael, 1 angelier, 2 iterative) and
// `projection` (0 equal area, 1 equal angle).
static orvane::PlotOptions PagePlotOptions(int method, int projection) {
  orvane::PlotOptions options;
  options.projection =
      projection == 1 ? orvane::NetProjection::EqualAngle : orvane::NetProjection::EqualArea;
  options.method = method == 1   ? orvane::StressMethod::Angelier
                   : method == 2 ? orvane::StressMethod::Iterative
                                 : orvane::StressMethod::Michael;
  return options;
}

// The emphasis of the fault of output line `line` (0-based) over the plot that
// orvane_analysis_plot drew last with the same arguments, for the fault the pointer or
// the caret is on: an SVG document of the same size holding only DrawAnalysisEmphasis's
// shapes, in the result, laid over the plot so that its contours are not drawn again.
// Returns 0, the result empty, when that plot is not the one drawn last, or the line's
// fault is not among its site's analysed faults, or its kind has no net.
ORVANE_EXPORT int orvane_analysis_emphasis_svg(int site, int kind, int method, int projection,
                                               int line) {
  gResult.clear();
  if (site < 0 || gAnalysis.plottedSite != site) return 0;
  if (kind < -1 || kind >= static_cast<int>(std::size(orvane::kPlotKinds))) return 0;
  if (line < 0 || static_cast<std::size_t>(line) >= gRunLineNumbers.size()) return 0;
  orvane::PlotOptions options = PagePlotOptions(method, projection);
  options.emphasisedLine = gRunLineNumbers[static_cast<std::size_t>(line)];
  std::optional<orvane::PlotKind> chosen;
  if (kind >= 0) chosen = orvane::kPlotKinds[static_cast<std::size_t>(kind)];
  const orvane::PlotSize size = orvane::SitesPlotSize(1, chosen);
  orvane::WriteSvgDrawing([](std::string_view bytes) { gResult.append(bytes); }, size.width,
                          size.height, "Emphasised fault",
                          [&](orvane::NetCanvas& canvas, const orvane::NetArea& area) {
                            orvane::DrawAnalysisEmphasis(canvas, area, gAnalysis.plotted, chosen,
                                                         options);
                          });
  if (gResult.find("<g class=\"emphasis\">") == std::string::npos) {
    gResult.clear();
    return 0;
  }
  return 1;
}

// One site's plot of the last analysis as an SVG document in the result, as
// `orvane-convert --plot x.svg --plot-kind KIND --plot-method METHOD --site SITE` draws
// it: `site` an index of the analysed sites (in the report's order), `kind` an index of
// kPlotKinds or -1 for the grid of all, `method` 0 michael, 1 angelier, 2 iterative,
// `projection` 0 equal area, 1 equal angle. Returns 0 for a site or kind out of range,
// or when memory ran out (the result is then empty).
ORVANE_EXPORT int orvane_analysis_plot(int site, int kind, int method, int projection) {
  gResult.clear();
  if (site < 0 || static_cast<std::size_t>(site) >= gRunSites.size()) return 0;
  if (kind < -1 || kind >= static_cast<int>(std::size(orvane::kPlotKinds))) return 0;
  const orvane::analysis::SiteFaults& faults = gRunSites[static_cast<std::size_t>(site)];
  try {
    if (gAnalysis.plottedSite != site) {
      std::vector<orvane::analysis::SiteFaults> one{faults};
      orvane::analysis::MarkExcluded(one, gAnalysis.exclude);
      gAnalysis.plotted = orvane::analysis::AnalyseSite(one.front().faults, gAnalysis.options);
      gAnalysis.plottedSite = site;
    }
    const orvane::PlotOptions options = PagePlotOptions(method, projection);
    const orvane::SitePlots plots[] = {{faults.site, &gAnalysis.plotted}};
    std::optional<orvane::PlotKind> chosen;
    if (kind >= 0) chosen = orvane::kPlotKinds[static_cast<std::size_t>(kind)];
    orvane::WriteAnalysisPlotsSvg([](std::string_view bytes) { gResult.append(bytes); }, plots,
                                  chosen, options);
  } catch (const std::bad_alloc&) {
    gResult = std::string();
    gAnalysis.plottedSite = -1;
    return 0;
  }
  return 1;
}
