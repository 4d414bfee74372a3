// Writers of the files that analysis programs read, made from the records of one run
// (LineResult, output_line.h): the fault data file, a CSV table, a TectonicsFP fault
// file and an SG2PS data file all carry the same numbers, those the output lines
// show (WrittenFault).
//
// A writer sees a run's line by its outcome:
//   copied     blank ("", "   ") or a comment ("# note", "  # note")
//   error      "# error in ... [...]", a comment too
//   converted  a fault: one row, from the record's numbers and the line's comment
//   other      text edited by hand into no line a run writes ("hello")
// Every format but the fault data file refuses "other" lines (FormatError), since it
// cannot carry them; the fault data file writes every line's text as it is.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "conversion_options.h"
#include "fault_file.h"
#include "output_line.h"

namespace orvane {

// A run's lines cannot be written in a format. what() says why:
// "line 7 is not a converted line: hello".
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How a format writes comment lines (lines without data that carry a "#": copied
// comments and error lines). Those beginning with "#" follow the comment rule
// (RemoveComment, LeftOutOfFile) in every format; "  # note" is always written
// where the format has comments.
enum class CommentForm {
  None,       // the format has no comment rows: comment and blank lines are left out
  AsIs,       // written unchanged (the fault data file)
  Semicolon,  // ";" + the line after its first "#": "# error in ... [x]" -> "; error in ... [x]"
};

// What every writer of a run is told.
struct WriteOptions {
  ConversionOptions run;  // the run's options: the comment rule, lineation and sense on or off
  std::string location;   // where the data come from (an SG2PS row's LOCATION)
};

// One converted line as a format writes it.
struct FaultRow {
  // The run's record of the line: the numbers at full precision, the output line, and
  // whatever else the run says of it.
  const LineResult& line;
  FaultNumbers written;      // the numbers as the output line shows them (WrittenFault)
  std::string_view comment;  // after the first "#", without surrounding blanks; may be empty
  long lineNumber = 0;       // the input line it came from, 1-based

  // The site of the line (LineResult::site), or `location` for a line that names none
  // (one read back from text edited by hand).
  std::string_view SiteOr(std::string_view location) const {
    return line.site.empty() ? location : line.site;
  }
};

// One file format's writer. A format is one subclass in a file of its own and one
// row of the table in file_formats.h.
class FormatWriter {
 public:
  constexpr FormatWriter(std::string_view name, std::string_view extension, CommentForm comments,
                         bool byteOrderMark)
      : name_(name), extension_(extension), comments_(comments), byteOrderMark_(byteOrderMark) {}
  virtual ~FormatWriter() = default;

  std::string_view Name() const { return name_; }            // "csv"
  std::string_view Extension() const { return extension_; }  // ".csv"
  CommentForm Comments() const { return comments_; }
  // Whether a file in UTF-8 with a byte order mark keeps the mark in this format
  // (programs that read the first line as data or as column names do not want it).
  bool KeepsByteOrderMark() const { return byteOrderMark_; }

  // Why a run with these options cannot be written in this format, or "" when it
  // can: a TectonicsFP fault file needs lineations.
  virtual std::string Refusal(const WriteOptions& options) const;

  // What the file holds before the first line: a header row with its line end, or
  // nothing.
  virtual void AppendHeader(const WriteOptions& options, std::string& out) const;

  // Appends what the file holds for one line of the run (its text UTF-8) of input
  // line `lineNumber` (1-based): nothing, or lines with their line ends. Throws
  // FormatError for a line this format cannot carry.
  virtual void AppendLine(const LineResult& line, long lineNumber, const WriteOptions& options,
                          std::string& out) const = 0;

 private:
  std::string_view name_;
  std::string_view extension_;
  CommentForm comments_;
  bool byteOrderMark_;
};

// A format of one row per converted line: blank, comment and error lines take the
// comment form, a converted line goes to AppendFault, and a line of outcome "other"
// is refused (FormatError "line 7 is not a converted line: hello").
class FaultRowWriter : public FormatWriter {
 public:
  using FormatWriter::FormatWriter;
  void AppendLine(const LineResult& line, long lineNumber, const WriteOptions& options,
                  std::string& out) const final;

 protected:
  // Appends one converted line in this format, line end included.
  virtual void AppendFault(const FaultRow& fault, const WriteOptions& options,
                           std::string& out) const = 0;
};

// Appends `text` with each byte of `separators` turned into a blank, so that a line
// break (or, in a tab-separated file, a tab) inside a comment starts no new line
// or cell.
void AppendBlanking(std::string& out, std::string_view text, std::string_view separators);

// The whole file of a run in `format`: the header, then every line in order (line k
// belongs to input line k + 1), encoded as `encoding` says (EncodeText; the byte
// order mark only where the format keeps it). Throws FormatError with the format's
// refusal or for a line it cannot carry. Save writes a fault data file this way.
std::string FormatFileBytes(const FormatWriter& format, std::span<const LineResult> lines,
                            const WriteOptions& options, TextEncoding encoding);

}  // namespace orvane
