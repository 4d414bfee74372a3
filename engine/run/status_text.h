// The words of a run's status, as the window's status bar and the page say them, and
// what has changed since the last run (which puts the output, the net and the analysis
// out of date). Texts are UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "batch_run.h"
#include "conversion_options.h"
#include "format_readers.h"

namespace orvane {

// "48 converted, 2 unreadable, 5 copied · declination 2°, untilting 100 % · 3 lineations
// off their planes by more than 20°"; the last part only when there are such lines.
std::string RunStatusText(const RunCounts& counts, const ConversionOptions& options);

// "Convert stopped at line 12": the run stopped at that line (1-based) of the output.
std::string StoppedStatusText(long line);

// What a save wrote, counted line by line.
struct SaveCounts {
  int written = 0;
  int errorLinesLeftOut = 0;    // error lines (IsErrorLine) the comment rule left out
  int commentLinesLeftOut = 0;  // other lines beginning with "#" that it left out

  // Counts one line of the output as the fault data file's comment rule takes it.
  void Add(std::string_view line, bool removeComment);
};

// "Saved 48 lines to site.fdt (2 error lines left out)", the parenthesis naming what
// was left out, if anything; `staleBecause` (what changed since Convert) adds
// "; the output was out of date: the declination changed".
std::string SaveStatusText(const SaveCounts& counts, std::string_view fileName,
                           std::string_view staleBecause);

// "Opened site.txt: 120 lines", or for another program's file what its reader said
// of it: "Opened site.csv: 4 records, Spreadsheet with a header row".
std::string OpenStatusText(std::string_view fileName, long lines, std::string_view records);

// What a file translated from another program's format held, for the status after
// "Opened NAME: ": "4 records, Spreadsheet with a header row" (`formatTitle`), and
// where the header row is not the file's first line, " on line 3" after a title that
// ends in "header row", else ", header row on line 3".
std::string RecordsText(const TranslatedBook& book, std::string_view formatTitle);
// What follows it for a declination the source records that a run with
// `runDeclination` reads as stored (RecordedDeclinationNote): ", declination 12.5
// recorded, read as stored"; empty otherwise.
std::string RecordedDeclinationText(const TranslatedBook& book, std::string_view runDeclination);

// Remembers what the last completed run read, and tells what has changed since:
// the input text, the declination, the untilting, or an option the run reads.
class RunFreshness {
 public:
  // A run has completed with these options on the current input.
  void RunCompleted(const ConversionOptions& options);
  // A run has stopped: the output is not the result of any complete run.
  void RunStopped();
  // The input text has changed.
  void InputEdited();

  // True when the output is that of a run completed on the input as it is now
  // (whatever the settings have done since).
  bool OutputOfCurrentInput() const;

  // Empty when the output, the net and the analysis show the result of the current
  // input and settings (or when there has been no run); otherwise what changed, as in
  // "the input and the declination changed".
  std::string ChangesSinceRun(const ConversionOptions& now) const;
  // True when the untilting is all that changed since a completed run.
  bool OnlyUntiltingChanged(const ConversionOptions& now) const;

 private:
  std::optional<ConversionOptions> run_;  // of the last completed run
  bool inputEdited_ = false;
  bool stopped_ = false;
};

}  // namespace orvane
