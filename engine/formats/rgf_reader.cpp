// SG2PS data files: a tab-separated table under a row of column names; rows of
// DATATYPE STRIAE are faults.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "angles.h"
#include "book_lines.h"
#include "format_readers.h"
#include "numbers.h"
#include "sense_codes.h"
#include "text.h"

namespace orvane {

namespace {

std::string Upper(std::string_view text) {
  std::string out(Trim(text));
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> cells;
  for (;;) {
    const std::size_t tab = line.find('\t');
    cells.push_back(Trim(line.substr(0, tab)));
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  return cells;
}

// Letters, digits and "_", beginning with a letter: "STRIAE", "FOLD_AXIS".
bool IsWord(std::string_view text) {
  if (text.empty() || text.front() < 'A' || text.front() > 'Z') return false;
  for (const char c : text) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

constexpr int kNone = -1;

int Column(const std::vector<std::string_view>& names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (Upper(names[i]) == name) return static_cast<int>(i);
  }
  return kNone;
}

}  // namespace

std::string RgfSettingsFileName(std::string_view rgfPath) {
  const std::size_t slash = rgfPath.find_last_of('/');
  const std::size_t dot = rgfPath.find_last_of('.');
  std::string name(rgfPath);
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    name.resize(dot);
  }
  return name + ".set";
}

bool RgfSettingsSayRightHandRule(std::string_view setText) {
  while (!setText.empty()) {
    // A lone CR is no line end in a .set file.
    const std::string_view line = CutLine(setText, LoneCr::InLine).text;
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos && Upper(line.substr(0, colon)) == "DATARULE") {
      const std::string value = Upper(line.substr(colon + 1));
      return value == "R" || value == "RIGHT";
    }
  }
  return false;
}

namespace {

class RgfReader final : public LinePieceReader {
 public:
  explicit RgfReader(const ReaderOptions& options) : options_(options) {}

 private:
  void ReadLine(std::string_view line, TranslatedBook& book) override {
    if (Trim(line).empty()) {
      book.Add("", LineNumber(), false);
      return;
    }
    if (columns_ == 0) {
      ReadHeader(line, book);
      return;
    }

    std::vector<std::string> cells;
    for (const std::string_view cell : SplitTabs(line)) cells.emplace_back(cell);
    if (cells.size() < columns_) cells.resize(columns_);
    for (const int c : filled_) {
      auto& cell = cells[static_cast<std::size_t>(c)];
      if (cell.empty()) cell = above_[static_cast<std::size_t>(c)];
      above_[static_cast<std::size_t>(c)] = cell;
    }
    const auto cell = [&cells](int c) -> std::string_view {
      return c == kNone ? std::string_view() : std::string_view(cells[static_cast<std::size_t>(c)]);
    };
    const std::string_view location = cell(location_);
    book.EnterSite(location);
    // Rows of other data types (BEDDING, ...) are kept as comments. A row without a
    // data type that is a word cannot be read: its cells are not where the header
    // says (an extra tab moves them), so it becomes an error line.
    const std::string dataType = Upper(cell(type_));
    BookLine out;
    if (!IsWord(dataType)) {
      out.PlaneUnreadable();
      out.LineationUnreadable();
      out.SenseUnreadable();
      book.Add(out.Text(options_, {}, line), LineNumber(), true);
      return;
    }
    std::optional<double> dd = StrToFloat(cell(dipDir_));
    const auto planeDip = StrToFloat(cell(dip_));
    if (dd && options_.rightHandRuleStrikes) dd = WrapDegrees(*dd + 90);
    if (dataType != "STRIAE") {
      if (dataType == "BEDDING" && dd && planeDip && IsFoldableDip(*planeDip)) {
        beddings_[std::string(location)].Add(*dd, *planeDip);
      }
      book.Add(CommentLine(dataType + ": " + std::string(line)), LineNumber(), false);
      return;
    }
    if (dd && planeDip) out.Plane(*dd, *planeDip);

    const auto l1 = StrToFloat(cell(lineDir_));
    const auto l2 = StrToFloat(cell(lineDip_));
    const auto letter = CompassAzimuth(cell(lineDip_));
    if (letter && l1 && *l1 >= 0 && *l1 <= 90 && dd && planeDip) {
      // A pitch, down the dip from the strike end on the letter's side: the
      // right-hand-rule end unless the letter lies more than 90 degrees from it.
      const double rightHand = WrapDegrees(*dd - 90);
      const double from =
          EndOnLetterSide(rightHand, WrapDegrees(*dd + 90), *letter).value_or(rightHand);
      out.LineationFromRake(*dd, *planeDip, *l1, from);
    } else if (l1 && l2) {
      out.Lineation(*l1, *l2);
    }

    const char letterOfSense = SenseOfSg2psWord(cell(sense_));
    if (letterOfSense == '?') {
      out.SenseUnreadable();
    } else {
      out.Sense(letterOfSense);
    }
    std::string comment;
    if (!cell(id_).empty()) AppendCommentPart(comment, "id " + std::string(cell(id_)));
    if (!cell(location_).empty()) AppendCommentPart(comment, std::string(cell(location_)));
    AppendCommentPart(comment, cell(note_));
    if (options_.siteBeddings) {
      const auto bedding = options_.siteBeddings->find(std::string(location));
      if (bedding != options_.siteBeddings->end()) out.Bedding(bedding->second);
    }
    book.Add(out.Text(options_, comment, line), LineNumber(), true);
  }

  void Finish(TranslatedBook& book) override {
    for (const auto& [location, mean] : beddings_) {
      if (const auto token = mean.Token()) book.siteBeddings[location] = *token;
    }
  }

  // The first line that is not blank names the columns.
  void ReadHeader(std::string_view line, TranslatedBook& book) {
    const std::vector<std::string_view> names = SplitTabs(line);
    type_ = Column(names, "DATATYPE");
    dipDir_ = Column(names, "DIP_DIR");
    dip_ = Column(names, "DIP");
    if (type_ == kNone || dipDir_ == kNone || dip_ == kNone) {
      throw ReaderStopped(
          "no header row with the columns DATATYPE, DIP_DIR and DIP, separated by tabs",
          LineNumber());
    }
    lineDir_ = Column(names, "L_DIP_DIR");
    lineDip_ = Column(names, "L_DIP");
    sense_ = Column(names, "SENSE");
    id_ = Column(names, "DATA_ID");
    location_ = Column(names, "LOCATION");
    note_ = Column(names, "COMMENT");
    for (const std::string_view n : {"LOCATION", "LOC_X", "LOC_Y", "FORMATION", "DATATYPE"}) {
      if (const int c = Column(names, n); c != kNone) filled_.push_back(c);
    }
    columns_ = names.size();
    above_.assign(columns_, std::string());
    book.Add(CommentLine(line), LineNumber(), false);
  }

  ReaderOptions options_;
  std::size_t columns_ = 0;  // of the header row; 0 until it is read
  int type_ = kNone, dipDir_ = kNone, dip_ = kNone, lineDir_ = kNone, lineDip_ = kNone;
  int sense_ = kNone, id_ = kNone, location_ = kNone, note_ = kNone;
  std::vector<int> filled_;  // columns whose blank cells repeat the row above
  std::vector<std::string> above_;
  std::unordered_map<std::string, MeanPlane> beddings_;  // the bedding rows by LOCATION
};

}  // namespace

TranslatedBook ReadSg2psFile(std::string_view text, const ReaderOptions& options) {
  TranslatedBook book;
  RgfReader(options).Read(text, true, book);
  if (options.siteBeddings || book.siteBeddings.empty()) return book;
  // Bedding rows may stand below the faults of their LOCATION: read again, knowing them.
  ReaderOptions knowing = options;
  knowing.siteBeddings = std::make_shared<const SiteBeddings>(std::move(book.siteBeddings));
  TranslatedBook again;
  RgfReader(knowing).Read(text, true, again);
  return again;
}

std::unique_ptr<PieceReader> Sg2psPieceReader(const ReaderOptions& options) {
  return std::make_unique<RgfReader>(options);
}

}  // namespace orvane
