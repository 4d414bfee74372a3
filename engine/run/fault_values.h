// The numbers shown of each converted fault beside its line, one row each, in the
// order shown: the CSV table writes a row's values as its columns between "line" and
// "site", and the hover text of a fault on the stereonet, in the window and on the
// page (FaultHoverText), shows a line per row. A new per-fault number is a row of
// FaultValueRows and the function that makes it; the CSV header and cells and both
// hover texts follow.
//
//   row      CSV columns          hover line
//   P axis   p_trend,p_plunge     P axis 14/52
//   T axis   t_trend,t_plunge     T axis 249/24
//   B axis   b_trend,b_plunge     B axis 146/27
//
// Values are made at full precision from the record's numbers (LineResult::fault) and
// shown rounded as the line's numbers are (WrittenValue, AppendWrittenNumber).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "analysis/fault_analysis.h"
#include "conversion_options.h"
#include "output_line.h"

namespace orvane {

// What a row's values are made from: a converted line's numbers at full precision and
// the run's options, with what several rows need made once, when first asked for.
class FaultValueSource {
 public:
  // Both are kept as references: they outlive the source.
  FaultValueSource(const FaultNumbers& fault, const ConversionOptions& options)
      : fault_(fault), options_(options) {}

  const FaultNumbers& Fault() const { return fault_; }
  const ConversionOptions& Options() const { return options_; }

  // The fault's P, T and B axes (analysis::AxesOf), or nullptr where the fault gives no
  // slip vector (analysis::SlipOf). As the analysis takes the fault: a run without planes
  // gives none.
  const analysis::FaultAxes* Axes() const;

 private:
  const FaultNumbers& fault_;
  const ConversionOptions& options_;
  mutable bool axesMade_ = false;
  mutable std::optional<analysis::FaultAxes> axes_;
};

// The most values one row has.
inline constexpr std::size_t kMostFaultValues = 2;

// A row's values at full precision, as many as it has columns; nothing where the fault
// has none (its cells stay empty, its hover line is left out).
using FaultValues = std::optional<std::array<double, kMostFaultValues>>;

struct FaultValueRow {
  // The CSV header of each value: {"p_trend", "p_plunge"}; a row of fewer values leaves
  // the last names empty.
  std::array<std::string_view, kMostFaultValues> columns;
  // What the hover line calls it: "P axis".
  std::string_view caption;
  FaultValues (*values)(const FaultValueSource& source) = nullptr;

  // The values the row has: its column names that are not empty.
  constexpr std::size_t Count() const {
    std::size_t n = 0;
    while (n < columns.size() && !columns[n].empty()) ++n;
    return n;
  }
};

// Every row, in the order of the CSV columns and the hover lines.
std::span<const FaultValueRow> FaultValueRows();

// Appends a value as the line writes its numbers: rounded to a whole number, or to
// tenths with `oneDecimal`, without padding ("14", "249.5").
inline void AppendFaultValue(std::string& out, double value, bool oneDecimal) {
  AppendWrittenNumber(out, WrittenValue(value, oneDecimal), oneDecimal);
}

// The text shown where the pointer rests on a fault of the stereonet, in the window's
// tool tip and the page's hover text: "Output line " and its number (`outputLine` is
// 0-based), then, where the fault's record is given, ": " and the line's text, and a
// line for each row that has values (their values apart by "/"):
//   Output line 2:  118 30  48 11 N # site 1
//   P axis 18/48
//   T axis 250/28
//   B axis 144/27
// `options` are the run's, which made the record.
std::string FaultHoverText(std::size_t outputLine, const LineResult* line,
                           const ConversionOptions& options);

}  // namespace orvane
