// Spreadsheets saved as CSV: a header row names the columns, each later row is one
// record. Quoting follows RFC 4180: a field in double quotes may hold the delimiter,
// line breaks and "" for a quote. Above the header there may be title rows,
// comments and blank lines; below it every row is a record, whatever it begins with.
//
// Tables of other programs and papers are read by the same column rules: cells apart
// by blanks too, a header row written as a comment ("#Strike<TAB>Dip<TAB>Rake") or
// none (the columns then known by what the first row holds), and sense codes that
// the file states in comment lines above its rows ("# normal = N,n,2,-").
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "book_lines.h"
#include "conversion_options.h"
#include "fault_file.h"
#include "format_readers.h"
#include "line_conversion.h"
#include "numbers.h"
#include "sense_codes.h"
#include "spreadsheet_text.h"
#include "text.h"
#include "zelmdatac.h"

namespace orvane {

namespace {

// One record of the file and where it stands.
struct Record {
  std::vector<std::string> fields;
  std::string_view text;   // the record's bytes, line breaks inside quotes included
  long line = 0;           // its first line, 1-based
  bool malformed = false;  // a quote that is never closed: the record is its first line only
};

// A quote that is never closed leaves the rest of the file inside one cell: which
// rows were meant is anyone's guess, so the reader stops there.
[[noreturn]] void StopAtUnclosedQuote(const Record& record) {
  throw ReaderStopped("a double quote that is never closed: " + std::string(record.text),
                      record.line);
}

// The delimiter of cells apart by blanks: a run of blanks and tabs.
constexpr char kBlanks = ' ';

class RecordReader {
 public:
  RecordReader(std::string_view text, char delimiter, long line = 1)
      : text_(text), delimiter_(delimiter), line_(line) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  long Line() const { return line_; }
  std::size_t Pos() const { return pos_; }
  // The current line ends within the text.
  bool LineEnded() const { return text_.find('\n', pos_) != std::string_view::npos; }
  // The last record reached the end of the text: more text could have continued it.
  bool ReachedEnd() const { return reachedEnd_; }
  void Rewind(std::size_t pos, long line) {
    pos_ = pos;
    line_ = line;
  }
  // The rest of the current line, for lines that are not records (comments, blanks).
  std::string_view PeekLine() const {
    const std::size_t end = text_.find('\n', pos_);
    return text_.substr(pos_, (end == std::string_view::npos ? text_.size() : end) - pos_);
  }
  void SkipLine() {
    const std::size_t end = text_.find('\n', pos_);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    ++line_;
  }

  Record Next() {
    Record record;
    record.line = line_;
    const std::size_t start = pos_;
    std::size_t p = pos_;
    long lines = 1;
    std::string field;
    const auto isBlank = [this](std::size_t at) {
      return at < text_.size() && (text_[at] == ' ' || text_[at] == '\t');
    };
    if (delimiter_ == kBlanks) {
      while (isBlank(p)) ++p;
    }
    for (;;) {
      if (p < text_.size() && text_[p] == '"') {
        ++p;
        for (;;) {
          if (p >= text_.size()) {  // never closed: take the first line alone
            record.fields.clear();
            record.malformed = true;
            reachedEnd_ = true;
            SkipLine();
            record.text = text_.substr(start, pos_ - start);
            if (record.text.ends_with('\n')) record.text.remove_suffix(1);
            return record;
          }
          const char c = text_[p++];
          if (c == '"') {
            if (p < text_.size() && text_[p] == '"') {
              field.push_back('"');
              ++p;
              continue;
            }
            break;
          }
          if (c == '\n') ++lines;
          field.push_back(c);
        }
      }
      // Unquoted text, or what follows a closing quote, up to the delimiter.
      while (p < text_.size() && text_[p] != delimiter_ && text_[p] != '\n' &&
             !(delimiter_ == kBlanks && isBlank(p)))
        field.push_back(text_[p++]);
      record.fields.push_back(std::move(field));
      field.clear();
      if (delimiter_ == kBlanks && isBlank(p)) {
        while (isBlank(p)) ++p;
        if (p < text_.size() && text_[p] != '\n') continue;
        break;
      }
      if (p < text_.size() && text_[p] == delimiter_) {
        ++p;
        continue;
      }
      break;
    }
    record.text = text_.substr(start, p - start);
    reachedEnd_ = p >= text_.size();
    pos_ = p < text_.size() ? p + 1 : p;  // past the line break
    line_ += lines;
    return record;
  }

 private:
  std::string_view text_;
  char delimiter_;
  std::size_t pos_ = 0;
  long line_ = 1;
  bool reachedEnd_ = false;
};

// A column name without case, blanks, "_" and "-": "Dip Direction" -> "dipdirection".
std::string ColumnKey(std::string_view name) {
  return FoldedWord(Trim(name));
}

constexpr int kNone = -1;

struct Columns {
  int dipDirection = kNone;
  int dip = kNone;
  int strike = kNone;
  int quadrant = kNone;
  int trend = kNone;
  int plunge = kNone;
  int rake = kNone;
  int rakeEnd = kNone;
  std::vector<int> senses;    // in the order sense, movement, fault_or_sz_type, type
  std::vector<int> comments;  // in the order comment, notes, remarks, id, station, site, name
  bool apsgNames = false;     // fazi, finc, lazi or linc: APSG's senses
  int site = kNone;           // the site of a row: site, station, locality, location
  int bedding = kNone;        // a bedding attitude as the bedding field takes it
  int beddingDipDirection = kNone;
  int beddingDip = kNone;

  bool Recognised() const {
    return (dip != kNone && (dipDirection != kNone || strike != kNone)) ||
           (trend != kNone && plunge != kNone) || rake != kNone;
  }
  int Score() const {
    int n = 0;
    for (const int c : {dipDirection, dip, strike, trend, plunge, rake, rakeEnd, site, bedding,
                        beddingDipDirection, beddingDip}) {
      n += c != kNone;
    }
    return n + static_cast<int>(senses.size() + comments.size());
  }
  bool Any() const { return Score() > 0 || quadrant != kNone; }
};

// The first column whose key is one of `aliases`, in the order of the aliases.
int FindColumn(const std::vector<std::string>& keys,
               std::initializer_list<std::string_view> aliases) {
  for (const std::string_view alias : aliases) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == alias) return static_cast<int>(i);
    }
  }
  return kNone;
}

Columns FindColumns(const std::vector<std::string>& names) {
  std::vector<std::string> keys;
  for (const auto& name : names) keys.push_back(ColumnKey(name));
  Columns c;
  c.dipDirection = FindColumn(keys, {"dipdirection", "dipdir", "dd", "fazi"});
  c.dip = FindColumn(keys, {"dip", "finc"});
  c.strike = FindColumn(keys, {"strike"});
  c.quadrant = FindColumn(keys, {"dipquadrant", "dipdirection", "dipdir"});
  c.trend = FindColumn(keys, {"trend", "lazi", "azimuth"});
  c.plunge = FindColumn(keys, {"plunge", "linc"});
  c.rake = FindColumn(keys, {"rake", "pitch"});
  c.rakeEnd = FindColumn(keys, {"direction", "rakedirection", "rakeend"});
  for (const std::string_view s : {"sense", "movement", "faultorsztype", "type"}) {
    if (const int i = FindColumn(keys, {s}); i != kNone) c.senses.push_back(i);
  }
  for (const std::string_view s :
       {"comment", "notes", "remarks", "id", "station", "site", "name"}) {
    if (const int i = FindColumn(keys, {s}); i != kNone) c.comments.push_back(i);
  }
  c.apsgNames = FindColumn(keys, {"fazi", "finc", "lazi", "linc"}) != kNone;
  c.site = FindColumn(keys, {"site", "station", "locality", "location"});
  c.bedding = FindColumn(keys, {"bedding"});
  c.beddingDipDirection = FindColumn(keys, {"beddingdipdirection", "beddingdipdir", "beddingdd"});
  c.beddingDip = FindColumn(keys, {"beddingdip"});
  return c;
}

// The delimiter of a header row: the one of comma, semicolon and tab that names the
// most known columns. Nothing when none names a plane or a lineation.
std::optional<char> HeaderDelimiter(std::string_view header) {
  std::optional<char> best;
  int bestScore = 0;
  for (const char d : {',', ';', '\t'}) {
    RecordReader reader(header, d);
    const Columns columns = FindColumns(reader.Next().fields);
    if (columns.Recognised() && columns.Score() > bestScore) {
      best = d;
      bestScore = columns.Score();
    }
  }
  return best;
}

// Two columns of the same name, one of which the reader would read and the other
// leave unread: the reader stops at the header and names both.
void CheckNamesAreUnique(const std::vector<std::string>& names, long headerLine) {
  for (std::size_t j = 1; j < names.size(); ++j) {
    const std::string key = ColumnKey(names[j]);
    if (!FindColumns({key}).Any()) continue;
    for (std::size_t i = 0; i < j; ++i) {
      if (ColumnKey(names[i]) != key) continue;
      throw ReaderStopped("columns " + std::to_string(i + 1) + " \"" + std::string(Trim(names[i])) +
                              "\" and " + std::to_string(j + 1) + " \"" +
                              std::string(Trim(names[j])) +
                              "\" have the same name: rename one of them",
                          headerLine);
    }
  }
}

bool IsCommentOrBlank(std::string_view line) {
  const std::string_view t = Trim(line);
  return t.empty() || t.front() == '#';
}

// A line that the engine reads as a field-book line (its plane, at least; with
// `whole`, its plane, lineation and sense): data of a field book, never a
// spreadsheet's title row.
bool ReadsAsFieldBookLine(std::string_view line, bool whole = false) {
  ConversionOptions options;
  options.LineationData = whole;
  options.SenseData = whole;
  options.ProjectionToSurface = false;
  LineContext context(options, nullptr);
  ZelmDataC datum;
  return ConvertLine(datum, Trim(line.substr(0, line.find('#'))), context);
}

// The sense codes a file states, each with its letter (0: a fault of no known sense).
using StatedSenses = std::vector<std::pair<std::string, char>>;

// Reads a comment's text that states sense codes, as OpenStereo writes them above its
// rows: "normal = N,n,2,-", "inverse = I,i,1,+", "undefined faults (or fractures) =
// U,u,F,f,0,5". The sense is the first word before the "=" (SenseOfWord; "undefined"
// and "unknown" for faults of no known sense), the codes are apart by commas. False,
// and nothing added, for any other text.
bool ReadStatedSenses(std::string_view text, StatedSenses& stated) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view words = Trim(text.substr(0, equals));
  const std::string_view word = words.substr(0, words.find_first_of(" \t("));
  if (word.size() < 5) return false;  // a sense's word: "normal", not "N = 3"
  const char letter = SenseOfWord(word);
  if (letter == 'o') return false;
  if (letter == 0 && ColumnKey(word) != "undefined" && ColumnKey(word) != "unknown") return false;
  StatedSenses codes;
  std::string_view rest = text.substr(equals + 1);
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view code = Trim(rest.substr(0, comma));
    if (code.empty() || code.size() > 9 || code.find_first_of(" \t") != std::string_view::npos) {
      return false;
    }
    codes.emplace_back(code, letter);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  if (codes.empty()) return false;
  stated.insert(stated.end(), codes.begin(), codes.end());
  return true;
}

// How many of a row's cells name columns the reader knows.
int KnownCells(const std::vector<std::string>& names) {
  int known = 0;
  for (const auto& name : names) known += FindColumns({name}).Any() ? 1 : 0;
  return known;
}

// The delimiter of a table's header row: the one of comma, semicolon, tab and blanks
// that names the most known columns, where at least half of the cells name one, so
// that a sentence that mentions a rake is no header. Nothing when none names a plane
// or a lineation.
std::optional<char> TableHeaderDelimiter(std::string_view header) {
  std::optional<char> best;
  int bestScore = 0;
  for (const char d : {',', ';', '\t', kBlanks}) {
    RecordReader reader(header, d);
    const std::vector<std::string> names = reader.Next().fields;
    const Columns columns = FindColumns(names);
    if (columns.Recognised() && 2 * KnownCells(names) >= static_cast<int>(names.size()) &&
        columns.Score() > bestScore) {
      best = d;
      bestScore = columns.Score();
    }
  }
  return best;
}

// The delimiter of a row without a header: tab, semicolon or comma where the row has
// one, else blanks.
char RowDelimiter(std::string_view row) {
  for (const char d : {'\t', ';', ','}) {
    if (row.find(d) != std::string_view::npos) return d;
  }
  return kBlanks;
}

bool IsNumberCell(std::string_view cell) {
  return StrToFloat(Trim(cell)).has_value();
}

// The columns of a table without a header row, by what its first row holds: strike,
// dip with its side letters and rake ("045 61S 80E", "N45E 61S 80E"), or dip
// direction, dip, trend and plunge as numbers ("145 40 150 39"); a sense may follow
// either. Nothing for any other row.
std::optional<std::vector<std::string>> ColumnsOfRow(const std::vector<std::string>& cells) {
  const auto numberWithLetters = [](std::string_view cell, bool lettersNeeded) {
    const auto split = SplitCompassLetters(Trim(cell));
    return split && IsNumberCell(split->number) && (!lettersNeeded || !split->letters.empty());
  };
  if (cells.size() >= 3 && cells.size() <= 4 &&
      (IsNumberCell(cells[0]) || QuadrantBearing(Trim(cells[0]))) &&
      numberWithLetters(cells[1], true) && numberWithLetters(cells[2], false)) {
    std::vector<std::string> names = {"strike", "dip", "rake", "sense"};
    names.resize(cells.size());
    return names;
  }
  if (cells.size() >= 4 && cells.size() <= 5 && IsNumberCell(cells[0]) && IsNumberCell(cells[1]) &&
      IsNumberCell(cells[2]) && IsNumberCell(cells[3])) {
    std::vector<std::string> names = {"dip_direction", "dip", "trend", "plunge", "sense"};
    names.resize(cells.size());
    return names;
  }
  return std::nullopt;
}

// Where a table's columns are named, as found among its first kCsvHeaderSearchLines
// lines: a header row, as a line or as a comment line, or the first row of a table
// without one; and the sense codes stated in comment lines above it.
struct TableLayout {
  long line = 0;  // the header row, or the first row of a table without one; 0: none
  bool commentHeader = false;
  bool headerless = false;
  char delimiter = ',';
  std::vector<std::string> names;  // for a comment header and a table without one
  std::string_view firstRow;       // the first row of a comment header or of none
  StatedSenses stated;
};

// The first line below `text`'s first `skip` lines that is neither blank nor a
// comment; empty where there is none.
std::string_view FirstRowBelow(std::string_view text, long skip) {
  for (long i = 0; i < skip && !text.empty(); ++i) CutLine(text);
  while (!text.empty()) {
    const std::string_view line = CutLine(text).text;
    if (!IsCommentOrBlank(line)) return line;
  }
  return {};
}

TableLayout LayOutTable(std::string_view text) {
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  const std::string_view whole = text;
  TableLayout layout;
  for (long number = 1; number <= kCsvHeaderSearchLines && !text.empty(); ++number) {
    const std::string_view line = CutLine(text).text;
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty()) continue;
    if (trimmed.front() == '#') {
      const std::string_view comment = Trim(trimmed.substr(1));
      if (ReadStatedSenses(comment, layout.stated)) continue;
      if (const auto d = TableHeaderDelimiter(comment)) {
        layout.line = number;
        layout.commentHeader = true;
        layout.delimiter = *d;
        layout.names = RecordReader(comment, *d).Next().fields;
        layout.firstRow = FirstRowBelow(whole, number);
        return layout;
      }
      continue;
    }
    if (const auto d = TableHeaderDelimiter(line)) {
      layout.line = number;
      layout.delimiter = *d;
      return layout;
    }
    const char d = RowDelimiter(line);
    if (auto names = ColumnsOfRow(RecordReader(line, d).Next().fields)) {
      layout.line = number;
      layout.headerless = true;
      layout.delimiter = d;
      layout.names = std::move(*names);
      layout.firstRow = line;
      return layout;
    }
    // A field book's data above any header: no table.
    if (ReadsAsFieldBookLine(line)) return TableLayout();
  }
  return TableLayout();
}

class TableReader {
 public:
  TableReader(const Columns& columns, const std::vector<std::string>& names, char delimiter,
              const ReaderOptions& options, const StatedSenses& stated)
      : c_(columns),
        names_(names),
        delimiter_(delimiter),
        options_(options),
        stated_(stated),
        senseKinds_(columns.senses.size()) {}

  std::string Translate(const Record& record) {
    BookLine line;
    const auto plane = Plane(record);
    if (plane) line.Plane(plane->dipDirection, plane->dip);
    std::optional<double> rakeFromStrike;
    if (c_.trend != kNone && c_.plunge != kNone && !Cell(record, c_.trend).empty()) {
      const auto trend = Number(Cell(record, c_.trend));
      const auto plunge = Number(Cell(record, c_.plunge));
      if (trend && plunge) {
        line.Lineation(*trend, *plunge);
        if (plane) {
          rakeFromStrike = RakeFromStrike(plane->dipDirection, plane->dip, *trend, *plunge);
        }
      } else {
        line.LineationUnreadable();
      }
    } else if (c_.rake != kNone && !Cell(record, c_.rake).empty()) {
      const auto rakeCell = SplitCompassLetters(Cell(record, c_.rake));
      const auto rake = rakeCell ? Number(rakeCell->number) : std::nullopt;
      const auto end = plane && rake ? RakeEnd(record, *plane, rakeCell->letters) : std::nullopt;
      if (rake && plane && rakeCell->letters.empty() && !DipSide(record, c_).empty()) {
        // Where dips carry their side letters, rakes carry their end letters: a number
        // without one is the azimuth of the slickensides (Angelier's tables).
        if (const auto lineation = LineationOfAzimuth(plane->dipDirection, plane->dip, *rake)) {
          line.Lineation(lineation->first, lineation->second);
          rakeFromStrike =
              RakeFromStrike(plane->dipDirection, plane->dip, lineation->first, lineation->second);
        } else {
          line.LineationUnreadable();
        }
      } else if (rake && end) {
        line.LineationFromRake(plane->dipDirection, plane->dip, *rake, *end);
        const double r = std::fmod(std::fabs(*rake), 180.0);
        rakeFromStrike = r > 90 ? 180 - r : r;
      } else {
        line.LineationUnreadable();
      }
    } else {
      line.LineationUnreadable();
    }
    const char sense = Sense(record, rakeFromStrike);
    if (sense == '?') {
      line.SenseUnreadable();
    } else {
      line.Sense(sense);
    }
    if (const std::string bedding = Bedding(record); !bedding.empty()) line.Bedding(bedding);
    return line.Text(options_, Comment(record), record.text);
  }

  // The row's site; empty for the file's own.
  std::string_view Site(const Record& record) const {
    return WithoutFormulaGuard(Cell(record, c_.site));
  }

 private:
  struct Attitude {
    double dipDirection;
    double dip;
  };

  static std::string_view Cell(const Record& record, int column) {
    if (column == kNone || static_cast<std::size_t>(column) >= record.fields.size()) return {};
    return Trim(std::string_view(record.fields[static_cast<std::size_t>(column)]));
  }

  // An angle of a cell, at most kMaxFieldAngle in magnitude as every reader's
  // ("1e308" is none); "45,5" too where the comma is no delimiter, as spreadsheets in
  // many languages save decimals.
  std::optional<double> Number(std::string_view cell) const {
    if (delimiter_ != ',' && cell.find(',') != std::string_view::npos &&
        cell.find('.') == std::string_view::npos) {
      std::string dotted(cell);
      dotted[dotted.find(',')] = '.';
      return StrToAngle(dotted);
    }
    return StrToAngle(cell);
  }

  // A strike as an azimuth ("045") or as a quadrant bearing ("N45E").
  std::optional<double> Strike(std::string_view cell) const {
    if (const auto azimuth = Number(cell)) return azimuth;
    return QuadrantBearing(cell);
  }

  // The side letters a dip cell carries ("61S", "61 SW"); empty for a plain number.
  static std::string_view DipSide(const Record& record, const Columns& c) {
    const auto dip = SplitCompassLetters(Cell(record, c.dip));
    return dip ? dip->letters : std::string_view();
  }

  std::optional<Attitude> Plane(const Record& record) const {
    // A dip may carry the side it dips to, which then takes the strike's.
    const auto dipCell = SplitCompassLetters(Cell(record, c_.dip));
    if (!dipCell) return std::nullopt;
    const auto dip = Number(dipCell->number);
    if (!dip) return std::nullopt;
    if (dipCell->letters.empty()) {
      if (const auto dd = Number(Cell(record, c_.dipDirection))) return Attitude{*dd, *dip};
    }
    const auto strike = Strike(Cell(record, c_.strike));
    if (!strike) return std::nullopt;
    const std::string_view quadrant =
        dipCell->letters.empty() ? Cell(record, c_.quadrant) : dipCell->letters;
    if (quadrant.empty()) return Attitude{WrapDegrees(*strike + 90), *dip};  // right-hand rule
    // The side it dips to: whichever of strike +- 90 lies within 90 degrees of it.
    const auto side = CompassAzimuth(quadrant);
    if (!side) return std::nullopt;
    const auto dipDirection =
        EndOnLetterSide(WrapDegrees(*strike + 90), WrapDegrees(*strike - 90), *side);
    if (!dipDirection) return std::nullopt;  // along the strike: no side
    return Attitude{*dipDirection, *dip};
  }

  // The strike end a rake is measured from: the one the end letter points to (the
  // rake cell's own, "80E", else the rake end column's), the right-hand-rule end (dip
  // direction - 90) without a letter.
  std::optional<double> RakeEnd(const Record& record, const Attitude& plane,
                                std::string_view cellLetters) const {
    const double rightHand = WrapDegrees(plane.dipDirection - 90);
    const std::string_view letters = cellLetters.empty() ? Cell(record, c_.rakeEnd) : cellLetters;
    if (letters.empty()) return rightHand;
    const auto side = CompassAzimuth(letters);
    if (!side) return std::nullopt;
    // Nothing down the dip: that names no end.
    return EndOnLetterSide(rightHand, WrapDegrees(plane.dipDirection + 90), *side);
  }

  std::string ColumnName(int column) const {
    return std::string(Trim(names_[static_cast<std::size_t>(column)]));
  }

  char NumericSense(int column, int code, long line) const {
    SenseCodes codes = options_.senseCodes;
    if (codes == SenseCodes::Unknown && c_.apsgNames) codes = SenseCodes::Apsg;
    if (codes == SenseCodes::Unknown) {
      throw ReaderStopped("column \"" + ColumnName(column) +
                              "\" gives the sense as numbers, whose meaning differs between "
                              "programs: choose apsg (1 normal, -1 reverse) or tectonicsfp "
                              "(1 reverse, 2 normal, 3 dextral, 4 sinistral)",
                          line, /*needsSenseCodes=*/true);
    }
    if (codes == SenseCodes::Apsg) return code == 1 ? 'N' : code == -1 ? 'R' : 0;
    return SenseOfTectonicsFpCode(code);
  }

  // A sense code: a whole number in decimal digits with an optional sign ("2", "-1",
  // "+1"). Nothing for any other cell; a cell that begins like a number but is
  // none ("0x2", "$3", "2.0") stops the reader, for it is no code of any program and
  // no letter either.
  std::optional<int> SenseCode(std::string_view cell, int column, long line) const {
    const bool sign = cell.front() == '+' || cell.front() == '-';
    const std::string_view digits = cell.substr(sign ? 1 : 0);
    if (!digits.empty() && digits.size() <= 9 &&
        digits.find_first_not_of("0123456789") == std::string_view::npos) {
      const int value = StrToInt(digits).value_or(0);
      return cell.front() == '-' ? -value : value;
    }
    if (!digits.empty() &&
        (digits.front() == '$' || (digits.front() >= '0' && digits.front() <= '9'))) {
      throw ReaderStopped("\"" + std::string(cell) + "\" in column \"" + ColumnName(column) +
                              "\" is no sense code: a code is a whole number in decimal "
                              "digits, such as 2 or -1",
                          line);
    }
    return std::nullopt;
  }

  // Each sense column gives its senses in one way, as letters (words) or as numbers:
  // a column that mixes them says nothing clear about the numbers, and the reader
  // stops at the first cell that differs from the column's first sense.
  struct SenseKind {
    bool numbers = false;
    std::string cell;  // the first sense of the column, empty until there is one
    long line = 0;
  };
  void NoteSenseKind(std::size_t k, bool numbers, std::string_view cell, long line) {
    SenseKind& kind = senseKinds_[k];
    if (kind.cell.empty()) {
      kind = {numbers, std::string(cell), line};
    } else if (kind.numbers != numbers) {
      throw ReaderStopped("column \"" + ColumnName(c_.senses[k]) +
                              "\" mixes letters and numbers: \"" + std::string(cell) +
                              "\" here, \"" + kind.cell + "\" on line " +
                              std::to_string(kind.line) + "; give every sense the same way",
                          line);
    }
  }

  // The sense letter, 0 when no column gives one, '?' when a cell says something
  // that is no sense and no other gives one.
  char Sense(const Record& record, std::optional<double> rakeFromStrike) {
    // A file without a sense column: the sense the user names for all its faults.
    if (c_.senses.empty()) return options_.namedSense;
    bool unreadable = false;
    for (std::size_t k = 0; k < c_.senses.size(); ++k) {
      const int column = c_.senses[k];
      const std::string_view cell = Cell(record, column);
      if (cell.empty()) continue;
      // The codes the file states are its senses, and nothing else is.
      if (!stated_.empty()) {
        const auto code = std::find_if(stated_.begin(), stated_.end(),
                                       [cell](const auto& s) { return s.first == cell; });
        if (code != stated_.end()) return code->second;
        unreadable = true;
        continue;
      }
      if (const auto code = SenseCode(cell, column, record.line)) {
        NoteSenseKind(k, true, cell, record.line);
        return NumericSense(column, *code, record.line);
      }
      const char letter = SenseOfWord(cell);
      if (letter != 0) NoteSenseKind(k, false, cell, record.line);
      if (letter == 'o') {
        if (rakeFromStrike) return ObliqueSense(cell, *rakeFromStrike);
        unreadable = true;
      } else if (letter != 0) {
        return letter;
      } else if (ColumnKey(cell) != "unknown" && ColumnKey(cell) != "none" &&
                 ColumnKey(cell) != "x") {
        unreadable = true;
      }
    }
    return unreadable ? '?' : 0;
  }

  // The row's bedding field: the bedding cell as written ("90/30", "N10E30E"), or
  // dip direction "/" dip from two columns. A cell with a blank would be two fields:
  // "?", which the run reports when it untilts.
  std::string Bedding(const Record& record) const {
    if (const std::string_view cell = Cell(record, c_.bedding); !cell.empty()) {
      return cell.find_first_of(" \t,") == std::string_view::npos ? std::string(cell) : "?";
    }
    const std::string_view dd = Cell(record, c_.beddingDipDirection);
    const std::string_view dip = Cell(record, c_.beddingDip);
    if (dd.empty() && dip.empty()) return {};
    const auto d = Number(dd);
    const auto a = Number(dip);
    if (!d || !a) return "?";
    std::string token;
    AppendFieldNumber(token, *d);
    token.push_back('/');
    AppendFieldNumber(token, *a);
    return token;
  }

  std::string Comment(const Record& record) const {
    std::string comment;
    for (const int column : c_.comments) {
      // Every comment column holds text, which the CSV writer guards against formulas.
      const std::string_view cell = WithoutFormulaGuard(Cell(record, column));
      if (cell.empty()) continue;
      const std::string key = ColumnKey(names_[static_cast<std::size_t>(column)]);
      if (key == "comment" || key == "notes" || key == "remarks") {
        AppendCommentPart(comment, cell);
      } else {
        AppendCommentPart(comment, std::string(Trim(names_[static_cast<std::size_t>(column)])) +
                                       " " + std::string(cell));
      }
    }
    return comment;
  }

  const Columns& c_;
  const std::vector<std::string>& names_;
  char delimiter_;
  const ReaderOptions& options_;
  const StatedSenses& stated_;
  std::vector<SenseKind> senseKinds_;  // one for each of c_.senses
};

}  // namespace

bool IsTableText(std::string_view text) {
  const TableLayout layout = LayOutTable(text);
  if (layout.line == 0) return false;
  if (!layout.commentHeader && !layout.headerless) return true;
  // A row that a field book could hold makes a field book, but where the file states
  // sense codes and the row's sense is none of the engine's letters ("2").
  if (!ReadsAsFieldBookLine(layout.firstRow)) return true;
  return !layout.stated.empty() && !ReadsAsFieldBookLine(layout.firstRow, true);
}

long CsvHeaderLine(std::string_view text) {
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  for (long number = 1; number <= kCsvHeaderSearchLines && !text.empty(); ++number) {
    const std::string_view line = CutLine(text).text;
    if (IsCommentOrBlank(line)) continue;
    if (HeaderDelimiter(line)) return number;
    if (ReadsAsFieldBookLine(line)) return 0;
  }
  return 0;
}

bool IsUtf16Text(std::string_view firstBytes) {
  // The mark FF FE or FE FF, as bytes or as the Windows-1252 characters "ÿþ" or "þÿ"
  // that DecodeFileText makes of them.
  for (const std::string_view mark :
       {"\xFF\xFE", "\xFE\xFF", "\xC3\xBF\xC3\xBE", "\xC3\xBE\xC3\xBF"}) {
    if (firstBytes.starts_with(mark)) return true;
  }
  // Without a mark: text of the Latin alphabet has a NUL in every other byte.
  return firstBytes.size() >= 2 && ((firstBytes[0] == '\0') != (firstBytes[1] == '\0'));
}

namespace {

class CsvReader final : public PieceReader {
 public:
  // `table`: a table of other programs and papers (LayOutTable), not a spreadsheet.
  CsvReader(const ReaderOptions& options, bool table) : options_(options), tableText_(table) {}
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  void Read(std::string_view piece, bool last, TranslatedBook& book) override {
    std::string_view text = piece;
    const bool held = !pending_.empty();
    if (held) {
      pending_.append(piece);
      text = pending_;
    }
    // Text cut short waits until what is held has doubled, so that a long record is
    // not read again for every piece.
    if (!last && text.size() < waitFor_) {
      Keep(text, held);
      return;
    }
    waitFor_ = 2 * text.size();
    if (!head_ && !ReadHead(text, last, book)) {
      Keep(text, held);
      return;
    }
    RecordReader reader(text, delimiter_, line_);
    if (!header_ && !ReadHeader(reader, last, book)) {
      waitFor_ = 2 * text.size();
      Keep(text, held);
      return;
    }
    while (!reader.AtEnd()) {
      if (!last && !reader.LineEnded()) break;
      if (Trim(reader.PeekLine()).empty()) {  // a blank line stays blank
        book.Add(std::string(), reader.Line(), false);
        reader.SkipLine();
        continue;
      }
      if (tableText_ && IsCommentOrBlank(reader.PeekLine())) {  // a table's comments stay
        book.Add(std::string(reader.PeekLine()), reader.Line(), false);
        reader.SkipLine();
        continue;
      }
      const std::size_t at = reader.Pos();
      const long line = reader.Line();
      const Record record = reader.Next();
      if (!last && reader.ReachedEnd()) {
        reader.Rewind(at, line);
        break;
      }
      if (record.malformed) StopAtUnclosedQuote(record);
      bool empty = true;
      for (const auto& field : record.fields) {
        empty = empty && Trim(std::string_view(field)).empty();
      }
      if (!empty) book.EnterSite(rows_->Site(record));
      book.Add(empty ? std::string() : rows_->Translate(record), record.line, !empty);
    }
    line_ = reader.Line();
    text.remove_prefix(reader.Pos());
    waitFor_ = 2 * text.size();
    Keep(text, held);
  }

 private:
  // Holds `text`, the end of what was read: of the held text when `held`, else of
  // the piece.
  void Keep(std::string_view text, bool held) {
    if (held) {
      pending_.erase(0, pending_.size() - text.size());
    } else {
      pending_.assign(text);
    }
  }

  // The lines above the header row, once the first lines have come; false while
  // they have not. Leaves `text` at the header row.
  bool ReadHead(std::string_view& text, bool last, TranslatedBook& book) {
    long ended = 0;
    for (std::size_t at = 0;
         ended <= kCsvHeaderSearchLines && (at = text.find('\n', at)) != std::string_view::npos;
         ++at) {
      ++ended;
    }
    if (!last && ended <= kCsvHeaderSearchLines) return false;
    if (IsUtf16Text(text)) {
      throw ReaderStopped(
          "the file is UTF-16 text, which is not read: save it as UTF-8 (in a spreadsheet, "
          "as \"CSV UTF-8\")",
          0);
    }
    if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
    if (tableText_) return ReadTableHead(text, book);
    // Decoded text breaks its lines at LF alone (DecodeFileText), where the header
    // search and the records count them alike.
    const long headerLine = CsvHeaderLine(text);
    std::optional<char> delimiter;
    if (headerLine > 0) {
      std::string_view rest = text;
      for (long i = 1; i < headerLine; ++i) CutLine(rest);
      delimiter = HeaderDelimiter(CutLine(rest).text);
    }
    if (!delimiter) {
      throw ReaderStopped("no header row naming the columns in the first " +
                              std::to_string(kCsvHeaderSearchLines) +
                              " lines: a spreadsheet needs one, such as "
                              "\"dip_direction,dip,trend,plunge,sense\"",
                          0);
    }
    delimiter_ = *delimiter;
    book.headerLine = headerLine;
    // Lines above the header: comments and blank lines as they are, title rows as
    // comments.
    RecordReader lines(text, ',');
    while (lines.Line() < headerLine) {
      const std::string_view line = lines.PeekLine();
      if (IsCommentOrBlank(line)) {
        book.Add(Trim(line).empty() ? std::string() : std::string(line), lines.Line(), false);
      } else {
        book.Add(CommentLine(line), lines.Line(), false);
      }
      lines.SkipLine();
    }
    text.remove_prefix(lines.Pos());
    line_ = headerLine;
    head_ = true;
    return true;
  }

  // A table's lines above its first row; for a header written as a comment or none,
  // the columns too.
  bool ReadTableHead(std::string_view& text, TranslatedBook& book) {
    TableLayout layout = LayOutTable(text);
    if (layout.line == 0) {
      throw ReaderStopped("no header row naming the columns in the first " +
                              std::to_string(kCsvHeaderSearchLines) +
                              " lines, nor a first row of strike, dip with its side letter and "
                              "rake (\"045 61S 80E\") or of dip direction, dip, trend and plunge: "
                              "add a header row such as \"strike dip rake\"",
                          0);
    }
    delimiter_ = layout.delimiter;
    stated_ = std::move(layout.stated);
    // The first line read as a record: the header row, or the row below a header
    // written as a comment, or the first row of a table without a header.
    const long first = layout.commentHeader ? layout.line + 1 : layout.line;
    book.headerLine = layout.headerless ? 0 : layout.line;
    RecordReader lines(text, ',');
    while (lines.Line() < first && !lines.AtEnd()) {
      const std::string_view line = lines.PeekLine();
      if (IsCommentOrBlank(line)) {
        book.Add(Trim(line).empty() ? std::string() : std::string(line), lines.Line(), false);
      } else {
        book.Add(CommentLine(line), lines.Line(), false);
      }
      lines.SkipLine();
    }
    text.remove_prefix(lines.Pos());
    line_ = first;
    head_ = true;
    if (layout.commentHeader || layout.headerless) {
      CheckNamesAreUnique(layout.names, layout.line);
      UseColumns(std::move(layout.names), book);
    }
    return true;
  }

  void UseColumns(std::vector<std::string> names, TranslatedBook& book) {
    names_ = std::move(names);
    columns_ = FindColumns(names_);
    if (columns_.senses.empty()) book.withoutSenseColumn = true;
    rows_.emplace(columns_, names_, delimiter_, options_, stated_);
    header_ = true;
  }

  // The header row, read with the delimiter; false while it has not ended.
  bool ReadHeader(RecordReader& reader, bool last, TranslatedBook& book) {
    const Record header = reader.Next();
    if (!last && reader.ReachedEnd()) {
      reader.Rewind(0, line_);
      return false;
    }
    CheckNamesAreUnique(header.fields, header.line);
    UseColumns(header.fields, book);
    book.Add(CommentLine(header.text), header.line, false);
    return true;
  }

  ReaderOptions options_;
  bool tableText_ = false;
  std::string pending_;      // text of records not yet ended
  std::size_t waitFor_ = 0;  // the size of text to wait for before reading again
  long line_ = 1;            // the line the pending text begins on
  char delimiter_ = ',';
  bool head_ = false;    // the lines above the header row are read
  bool header_ = false;  // and the header row
  std::vector<std::string> names_;
  Columns columns_;
  StatedSenses stated_;              // the sense codes the file states
  std::optional<TableReader> rows_;  // made of the header row
};

}  // namespace

TranslatedBook ReadCsvTable(std::string_view text, const ReaderOptions& options) {
  TranslatedBook book;
  CsvReader(options, false).Read(text, true, book);
  return book;
}

std::unique_ptr<PieceReader> CsvPieceReader(const ReaderOptions& options) {
  return std::make_unique<CsvReader>(options, false);
}

TranslatedBook ReadTable(std::string_view text, const ReaderOptions& options) {
  TranslatedBook book;
  CsvReader(options, true).Read(text, true, book);
  return book;
}

std::unique_ptr<PieceReader> TablePieceReader(const ReaderOptions& options) {
  return std::make_unique<CsvReader>(options, true);
}

}  // namespace orvane
