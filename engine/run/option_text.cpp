/*
 * Converts ConversionOptions to and from "key=value" lines by way of kOptionRows, where each row
 * points to one member. std::visit over a row's member pointer picks how the value is read or
 * written from the member's type: switch, text, or otherwise a number. ReadOptionText applies
 * lines in order to a copy of `base`. OptionText writes every row, so its output reads back into
 * the same options. A compile-time check keeps the table's keys and check boxes consistent.
 */
#include "option_text.h"

#include <type_traits>

#include "numbers.h"
#include "text.h"

namespace orvane {

namespace {

// Each key names one row; a check box is a switch's and stands somewhere.
constexpr bool KeysAndCheckBoxesHoldTogether() {
  for (const OptionRow& row : kOptionRows) {
    // A key holding "=" would be cut short by ReadOptionText's split, and a line break would split
    // its line.
    if (row.Key.empty() || row.Key.find_first_of("=\r\n") != std::string_view::npos) return false;
    std::size_t named = 0;
    // Each key must match exactly one row; with a duplicate, lookup would quietly take the last
    // matching row.
    for (const OptionRow& other : kOptionRows) named += other.Key == row.Key ? 1 : 0;
    if (named != 1) return false;
    // A row has a caption exactly when it has a place, and only a switch's row may have a caption.
    if (row.Caption.empty() != (row.Place == OptionPlace::None)) return false;
    if (!row.Caption.empty() && !std::holds_alternative<bool ConversionOptions::*>(row.Field))
      return false;
  }
  return true;
}
// A bad table is rejected at compile time, not when a text is read.
static_assert(KeysAndCheckBoxesHoldTogether());

}  // namespace

bool SetOptionValue(const OptionRow& row, std::string_view value, ConversionOptions& options) {
  return std::visit(
      [&]<typename T>(T ConversionOptions::*member) {
        if constexpr (std::is_same_v<T, bool>) {
          // Only exactly "1" or "0" is accepted; "true" or "yes" fails and leaves the member as it
          // was.
          if (value != "1" && value != "0") return false;
          options.*member = value == "1";
        } else if constexpr (std::is_same_v<T, std::string>) {
          options.*member = value;
        } else {
          // Every other member kind is read as a number; text StrToFloat cannot read fails without
          // changing the member.
          const std::optional<double> number = StrToFloat(value);
          if (!number) return false;
          options.*member = *number;
        }
        return true;
      },
      row.Field);
}

std::string OptionValue(const OptionRow& row, const ConversionOptions& options) {
  return std::visit(
      [&]<typename T>(T ConversionOptions::*member) {
        if constexpr (std::is_same_v<T, bool>) {
          return std::string(options.*member ? "1" : "0");
        } else if constexpr (std::is_same_v<T, std::string>) {
          return options.*member;
        } else {
          std::string number;
          AppendShortestFixed(number, options.*member);
          return number;
        }
      },
      row.Field);
}

ConversionOptions ReadOptionText(std::string_view text, ConversionOptions base) {
  while (!text.empty()) {
    const std::string_view line = CutLine(text).text;
    // CutLine has already moved `text` past this line, so skipping an empty line cannot loop
    // forever.
    if (line.empty()) continue;
    const std::size_t equals = line.find('=');
    const OptionRow* row = nullptr;
    for (const OptionRow& candidate : kOptionRows) {
      // Without "=", substr(0, npos) is the whole line, which may still match a key, so the check
      // below tests `equals` as well as `row`.
      if (candidate.Key == line.substr(0, equals)) row = &candidate;
    }
    if (equals == std::string_view::npos || row == nullptr) {
      throw OptionTextError("unknown option \"" + std::string(line) + "\"");
    }
    // The value is everything after the first "="; it may be empty, which a text member takes as
    // it is.
    if (!SetOptionValue(*row, line.substr(equals + 1), base)) {
      throw OptionTextError("bad value in option line \"" + std::string(line) + "\"");
    }
  }
  // `base` is a copy, so a throw partway through leaves the caller's options untouched.
  return base;
}

std::string OptionText(const ConversionOptions& options) {
  std::string text;
  for (const OptionRow& row : kOptionRows) {
    text.append(row.Key).append("=").append(OptionValue(row, options)).append("\n");
  }
  return text;
}

}  // namespace orvane
