// Text cells that a spreadsheet would run as a formula. A cell whose text begins
// with "=", "+", "-", "@", a tab or a carriage return is a formula to a spreadsheet
// (and a way to run commands in some); the usual guard is a leading apostrophe,
// which spreadsheets take as "this is text" and do not show. The CSV writer adds
// it to such text cells, and the CSV reader takes it off again, so that a comment
// reads back as it was written: "=A1" <-> "'=A1", "'=A1" <-> "''=A1".
#pragma once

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

}  // namespace orvane
