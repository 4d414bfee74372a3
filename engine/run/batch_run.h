// The conversion run over all lines.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "conversion_options.h"
#include "line_conversion.h"
#include "output_line.h"
#include "panes.h"
#include "run_stopped.h"

namespace orvane {

// Converts input lines one at a time, for callers that stream (the batch converter)
// as well as for ConvertAllLines. Holds the run's settings; cheap per line.
class BatchRun {
 public:
  BatchRun(const ConversionOptions& options, NotifyUser notify);

  // Writes the output line for `line` into `out` (replacing its content) and says what
  // it was; the record's text is the line in `out`. Throws RunStopped when a setting of the run
  // cannot be read; `out` is then unspecified.
  LineResult ConvertInputLine(std::string_view line, std::string& out);
  // The same, appending the output line to `out`; on RunStopped, `out` may hold
  // part of it after what it held before.
  LineResult AppendInputLine(std::string_view line, std::string& out);
  // The same, setting every field of `record` instead of returning one: a run of many
  // lines fills one record again and again rather than copying one per line.
  void AppendInputLine(std::string_view line, std::string& out, LineResult& record);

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
  void AppendLineOf(std::string_view line, std::string& out, LineResult& record);

  LineContext ctx_;
  std::string message_;            // of the last overlong line
  std::deque<std::string> sites_;  // every site the run has been in, the current last
};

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
// that changes), and calls `completed` at the end. A RunStopped leaves the lines so far
// in the output pane and propagates; `completed` is then not called. With `records`, it
// holds the records of the lines in the output pane afterwards, also when the run
// stopped.
RunCounts ConvertAllLines(const ConversionOptions& options, InputPane& input, OutputPane& output,
                          const NotifyUser& notify, const std::function<void()>& completed,
                          RunRecords* records = nullptr);

}  // namespace orvane
