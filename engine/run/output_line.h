// A run's line as a record, and the one grammar of its text: how a converted line is
// written, and how a line of the Output page, which the user may have edited, is read
// back into a record. Writers and the stereonet take records; text is read only where
// a person may have changed it.
//
// The output line, as written:
//   copied     the input line unchanged: "", "   ", "# site 3", "  # note"
//   error      "# " + message + " [" + input line + "]"
//   converted  two or four numbers (dip direction, dip, then trend and plunge), then
//              the sense letter when the run reads senses, then " " and the comment:
//              " 120 30  45 20 N # site 3", " 45.4 7.3 123 5 N "
#pragma once

#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "conversion_options.h"
#include "zelmdatac.h"

namespace orvane {

// How one line came out.
enum class LineOutcome {
  Copied,     // blank or comment-only: copied through unchanged
  Converted,  // a data line in the output format
  Error,      // "# MESSAGE [" + input line + "]"
  Other,      // text edited by hand into no line a run writes ("hello", "nan 30"):
              // only ParseOutputLine says so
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

// One line of a run, as the run hands it out and as writers and the stereonet take
// it. A plain struct: what the run learns of a line more is one field more (and a line
// more in ResetOutcome). The views stay valid until the run converts its next line, or
// as long as the text they were read from.
struct LineResult {
  LineOutcome outcome = LineOutcome::Copied;
  // For an error line: why the input line could not be read ("error in character
  // data").
  std::string_view message;
  // For a converted line whose lineation lay more than the run's MaxMisfit degrees
  // off its plane as measured: that angle (MisfitText words it). The output line
  // is the same either way.
  std::optional<double> misfit;
  // For a converted line: its numbers.
  FaultNumbers fault;
  // The output line, without its line end.
  std::string_view text;
  // The site the line belongs to (site_lines.h): a site line's own site, the file's
  // name or kTypedInputSite above any site line. A name rather than an index into a
  // list of the run's sites: the converter's blocks each have a run of their own, and
  // what every user of it needs (a count per site, a choice of sites, a diagnostic, a
  // writer's column) is the name. Valid as long as the run (RunRecords keeps a copy).
  std::string_view site;

  // Every field but `text` and `site` back to a new record's value: the run fills one
  // record line after line and sets those two for every line, and this is cheaper than
  // assigning a new record.
  void ResetOutcome() {
    outcome = LineOutcome::Copied;
    message = {};
    misfit.reset();
    fault = FaultNumbers();
  }

  friend bool operator==(const LineResult& result, LineOutcome expected) {
    return result.outcome == expected;
  }
};

// The lines of a run kept after it has ended, for writing and drawing them later (the
// window): each record with its own copy of its text and message.
class RunRecords {
 public:
  RunRecords() = default;
  // Moved, the views follow the texts; a copy's would point into the original.
  RunRecords(RunRecords&& other) noexcept;
  RunRecords& operator=(RunRecords&& other) noexcept;
  RunRecords(const RunRecords&) = delete;
  RunRecords& operator=(const RunRecords&) = delete;

  void Append(const LineResult& line);
  void Clear();
  // The records, whose views point into this object: valid until it changes.
  std::span<const LineResult> Lines() const { return records_; }

 private:
  void Repoint();  // the views into texts_, after it has moved

  std::string texts_;                // every record's text and message, back to back
  std::vector<std::size_t> starts_;  // where each record's text begins in texts_
  std::vector<LineResult> records_;
  // The records' site names; a deque keeps each in place as it grows and when moved.
  std::deque<std::string> sites_;
};

// Appends the output line of a converted datum: integer form " 120 30  45 20 N # c",
// or one-decimal form " 45.4 7.3 123 5 N # c". Ends in " " + comment. A D or S
// lineation whose plunge shows as 0 but is not 0 is written toward the end that the sense rule
// gives a horizontal lineation on the plane as written, so that reading the line
// back does not turn it round: 289/83 with 18/0.3 D is written " 289 83 199  0 D ".
void AppendOutputLine(std::string& out, const ZelmDataC& datum, const ConversionOptions& options,
                      std::string_view comment);

// Appends an error line: "# " + message + " [" + the whole input line + "]".
void AppendErrorLine(std::string& out, std::string_view message, std::string_view inputLine);

// True for a line of the error line's shape: "# ", a message without "[", " [",
// anything, "]". A comment line that happens to have that shape counts too.
bool IsErrorLine(std::string_view line);

// The numbers of a converted line as its text shows them: rounded to whole numbers, or
// to tenths with `oneDecimal`, the trend turned round as AppendOutputLine turns it.
// Every writer and the stereonet take these, so that each shows what the line shows.
FaultNumbers WrittenFault(const FaultNumbers& fault, bool oneDecimal);

// A value rounded as the line rounds its numbers: to a whole number, or to tenths
// with `oneDecimal`.
double WrittenValue(double value, bool oneDecimal);

// Appends a number of WrittenFault (or WrittenValue) as the line writes it, without
// padding: "120", "45.4", "7".
void AppendWrittenNumber(std::string& out, double written, bool oneDecimal);

// The comment of an output line: after its first "#", without surrounding blanks;
// "" when it has none.
std::string_view OutputLineComment(std::string_view line);

// Reads a line of the Output page back into a record, whose text is `line`:
//   blank or "#" before any data   Copied ("# error ... [x]" of IsErrorLine's shape:
//                                  Error, with the message between "# " and " [")
//   a converted line               Converted, its numbers as they read
//   anything else                  Other
// A converted line here is two or four numbers, then at most one sense letter (N, R,
// D, S), then nothing but an optional comment from the first "#". Numbers are what
// the engine reads as finite numbers ("120", "45.4", "+45", "1e2"; not "nan" or
// "inf"), separated by blanks or tabs. Nothing else is read: a line that the net
// draws is a line that the writers write, and the other way round. The misfit of an
// edited line is not known.
LineResult ParseOutputLine(std::string_view line);

}  // namespace orvane
