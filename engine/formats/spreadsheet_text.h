// Text cells that a spreadsheet would run as a formula. A cell whose text begins
// with "=", "+", "-", "@", a tab or a carriage return is a formula to a spreadsheet
// (and a way to run commands in some); the usual guard is a leading apostrophe,
// which spreadsheets take as "this is text" and do not show. The CSV writer adds
// it to such text cells, and the CSV reader takes it off again, so that a comment
// reads back as it was written: "=A1" <-> "'=A1", "'=A1" <-> "''=A1".
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// True when `text`, past any apostrophes it begins with, begins with one of the
// characters that start a formula: "=A1", "-3 m", "'@x" yes; "3", "'note", "" no.
inline bool NeedsFormulaGuard(std::string_view text) {
  const std::size_t start = text.find_first_not_of('\'');
  return start != std::string_view::npos &&
         std::string_view("=+-@\t\r").find(text[start]) != std::string_view::npos;
}

// A text cell as written, less the apostrophe that guards it: "'=A1" -> "=A1",
// "''=A1" -> "'=A1"; "'note" and "=A1" stay as they are.
inline std::string_view WithoutFormulaGuard(std::string_view cell) {
  if (cell.starts_with('\'') && NeedsFormulaGuard(cell)) cell.remove_prefix(1);
  return cell;
}

// A CSV text cell as the CSV writers write it (RFC 4180): with the apostrophe before
// text that needs the guard, and quoted only when it must be, when it holds a comma,
// a quote, CR or LF; a quote inside is doubled: "=A1" -> "'=A1", "a, b" -> "\"a, b\"".
inline void AppendCsvTextCell(std::string& out, std::string_view text) {
  const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos;
  if (quoted) out += '"';
  if (NeedsFormulaGuard(text)) out += '\'';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  if (quoted) out += '"';
}

}  // namespace orvane
