// TectonicsFP fault files: SENSE,DIPDIR,DIP,AZIMUTH,PLUNGE[,comment], one fault a line.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "book_lines.h"
#include "format_readers.h"
#include "numbers.h"
#include "sense_codes.h"
#include "text.h"

namespace orvane {

namespace {

// A line without its leading blanks: they are no separators.
std::string_view SkipBlanks(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

// The separator of the data: the first comma, semicolon, tab or blank of `line`
// (the file's first line that is no ";" comment), after the line's leading blanks.
char SeparatorOf(std::string_view line) {
  const std::string_view data = SkipBlanks(line);
  const std::size_t at = data.find_first_of(",;\t ");
  return at == std::string_view::npos ? ',' : data[at];
}

// The first five fields and whatever follows the fifth separator. With blanks as
// separator, a run of blanks is one.
std::vector<std::string_view> SplitFields(std::string_view line, char separator,
                                          std::string_view& rest) {
  std::vector<std::string_view> fields;
  std::size_t p = 0;
  while (fields.size() < 5 && p <= line.size()) {
    if (separator == ' ') {
      while (p < line.size() && line[p] == ' ') ++p;
      if (p == line.size()) break;
    }
    std::size_t end = line.find(separator, p);
    if (end == std::string_view::npos) end = line.size();
    fields.push_back(Trim(line.substr(p, end - p)));
    p = end + 1;
  }
  rest = p < line.size() ? Trim(line.substr(p)) : std::string_view();
  return fields;
}

class FplReader final : public LinePieceReader {
 public:
  explicit FplReader(const ReaderOptions& options) : options_(options) {}

 private:
  void ReadLine(std::string_view line, TranslatedBook& book) override {
    if (Trim(line).empty()) {
      book.Add("", LineNumber(), false);
      return;
    }
    if (line.front() == ';') {
      book.Add(CommentLine(Trim(line.substr(1))), LineNumber(), false);
      return;
    }
    if (separator_ == 0) separator_ = SeparatorOf(line);
    if (SkipBlanks(line).front() == separator_) {
      book.Add(CommentLine(Trim(line)), LineNumber(), false);
      return;
    }
    std::string_view rest;
    const auto fields = SplitFields(line, separator_, rest);
    const auto field = [&fields](std::size_t i) {
      return i < fields.size() ? StrToFloat(fields[i]) : std::nullopt;
    };
    BookLine out;
    const auto dd = field(1);
    const auto dip = field(2);
    if (dd && dip) out.Plane(*dd, *dip);
    const auto azimuth = field(3);
    const auto plunge = field(4);
    if (azimuth && plunge) out.Lineation(*azimuth, *plunge);

    // SENSE, or SENSE * 10 + QUALITY above 10.
    std::string comment;
    const auto code = fields.empty() ? std::nullopt : StrToInt(fields[0]);
    if (!code || *code < 0) {
      out.SenseUnreadable();
    } else {
      int sense = *code;
      if (sense > 10) {
        AppendCommentPart(comment, "quality " + std::to_string(sense % 10));
        sense /= 10;
      }
      const char letter = SenseOfTectonicsFpCode(sense);
      if (letter == '?') {
        out.SenseUnreadable();
      } else {
        out.Sense(letter);
      }
    }
    AppendCommentPart(comment, rest);
    book.Add(out.Text(options_, comment, line), LineNumber(), true);
  }

  ReaderOptions options_;
  char separator_ = 0;  // 0 until the first line that is no ";" comment
};

}  // namespace

TranslatedBook ReadTectonicsFpFile(std::string_view text, const ReaderOptions& options) {
  TranslatedBook book;
  FplReader(options).Read(text, true, book);
  return book;
}

std::unique_ptr<PieceReader> TectonicsFpPieceReader(const ReaderOptions& options) {
  return std::make_unique<FplReader>(options);
}

}  // namespace orvane
