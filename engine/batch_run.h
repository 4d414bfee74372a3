// The conversion run over all lines and the text form of its output lines.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "conversion_options.h"
#include "line_conversion.h"
#include "panes.h"
#include "run_stopped.h"

namespace orvane {

// How one input line came out.
enum class LineOutcome {
  Copied,     // blank or comment-only: copied through unchanged
  Converted,  // a data line in the output format
  Error,      // "# MESSAGE [" + input line + "]"
};

// The numbers of a converted line at full precision, after the declination: what its
// output line writes rounded (without lineation, `hasLineation` is false; without
// sense, `sense` is 0).
struct FaultNumbers {
  double dipDirection = 0;
  double dip = 0;
  bool hasLineation = false;
  double trend = 0;
  double plunge = 0;
  char sense = 0;  // the one-letter sense as written ('N', 'R', 'D', 'S'), or 0
};

// What a run says about one line: its outcome and, for an error line, the message
// it carries ("error in character data"). The message stays valid until the run
// converts its next line.
struct LineResult {
  LineOutcome outcome = LineOutcome::Copied;
  std::string_view message;
  // For a converted line whose lineation lay more than the run's MaxMisfit degrees
  // off its plane as measured: that angle (MisfitText words it). The output line
  // is the same either way.
  std::optional<double> misfit;
  // For a converted line: its numbers.
  FaultNumbers fault;
  // The site the line belongs to (site_lines.h): a site line's own site, the file's
  // name or kTypedInputSite above any site line. A name rather than an index into a
  // list of the run's sites: the converter's blocks each have a run of their own, and
  // what every user of it needs (a count per site, a choice of sites, a diagnostic, a
  // writer's column) is the name. Valid as long as the run.
  std::string_view site;

  friend bool operator==(const LineResult& result, LineOutcome expected) {
    return result.outcome == expected;
  }
};

// Converts input lines one at a time, for callers that stream (the batch converter)
// as well as for ConvertAllLines. Holds the run's settings; cheap per line.
class BatchRun {
 public:
  BatchRun(const ConversionOptions& options, NotifyUser notify);

  // Writes the output line for `line` into `out` (replacing its content) and says what
  // it was. Throws RunStopped when a setting of the run cannot be read; `out` is then
  // unspecified.
  LineResult ConvertInputLine(std::string_view line, std::string& out);
  // The same, appending the output line to `out`; on RunStopped, `out` may hold
  // part of it after what it held before.
  LineResult AppendInputLine(std::string_view line, std::string& out);

  // Appends the error line of an input line longer than `limit` bytes, which is no
  // field-book line, of which `head` are the first bytes:
  // "# line longer than 1048576 bytes [" + head + "]".
  LineResult AppendOverlongLine(std::string_view head, std::size_t limit, std::string& out);

  // The site of the lines that follow until a site line, and its bedding as written
  // ("90/30"; empty for none): a file's name, or the site in force where a block of a
  // larger run begins. A run starts in kTypedInputSite without bedding.
  void StartSite(std::string_view name, std::string_view bedding = {});
  std::string_view Site() const { return sites_.back(); }
  const std::string& SiteBedding() const { return ctx_.SiteBedding(); }

 private:
  void NoteSiteLine(std::string_view line);

  LineContext ctx_;
  std::string message_;            // of the last overlong line
  std::deque<std::string> sites_;  // every site the run has been in, the current last
};

// Appends an error line: "# " + message + " [" + the whole input line + "]".
void AppendErrorLine(std::string& out, std::string_view message, std::string_view inputLine);

// True for a line of the error line's shape: "# ", a message without "[", " [",
// anything, "]". A comment line that happens to have that shape counts too.
bool IsErrorLine(std::string_view line);

// Appends the output line of a converted datum: integer form " 120 30  45 20 N # c",
// or one-decimal form " 45.4 7.3 123 5 N # c". Ends in " " + comment. A D or S
// lineation whose plunge shows as 0 is written toward the end that the sense rule
// gives a horizontal lineation on the plane as written, so that reading the line
// back does not turn it round: 289/83 with 18/0.3 D is written " 289 83 199  0 D ".
void AppendOutputLine(std::string& out, const ZelmDataC& datum, const ConversionOptions& options,
                      std::string_view comment);

// What a completed run made of its lines.
struct RunCounts {
  long converted = 0;
  long unreadable = 0;  // error lines
  long copied = 0;      // blank and comment lines
  long misfits = 0;     // converted lines whose lineation lay off its plane
};

// The run behind Convert: clears the output pane, writes exactly one output line per
// input line, marks each data line as error (with its message) or normal, and a
// converted line whose lineation lay off its plane as a misfit, tells the pane the
// site of every line (starting in its FirstSite, entering a line's SourceSiteAt where
// that changes), and calls `completed` at the end. A RunStopped leaves the lines so far in the
// output pane and propagates; `completed` is then not called.
RunCounts ConvertAllLines(const ConversionOptions& options, InputPane& input, OutputPane& output,
                          const NotifyUser& notify, const std::function<void()>& completed);

}  // namespace orvane
