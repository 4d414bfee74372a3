/*
 * Makes the numbers listed for each converted fault from a fixed table of rows, each holding
 * column names, a caption and a function that makes the values. FaultValueSource works out the
 * fault's axes only when first asked, so the three axis rows share one computation. FaultHoverText
 * walks the same table, skipping rows without values.
 */
#include "fault_values.h"

#include <variant>

#include "analysis/site_faults.h"

namespace orvane {

const analysis::FaultAxes* FaultValueSource::Axes() const {
  if (!axesMade_) {
    // The flag is set even when no slip vector comes out, so a fault without one is not worked out
    // again on every call.
    axesMade_ = true;
    const auto slip = analysis::SlipOf(analysis::FaultRecordOf(fault_, 0, options_));
    if (const auto* fault = std::get_if<analysis::FaultSlip>(&slip)) {
      axes_ = analysis::AxesOf(*fault);
    }
  }
  return axes_ ? &*axes_ : nullptr;
}

namespace {

// Trend and plunge of one of the fault's axes.
template <Vector3 analysis::FaultAxes::*axis>
FaultValues AxisValues(const FaultValueSource& source) {
  const analysis::FaultAxes* axes = source.Axes();
  if (axes == nullptr) return std::nullopt;
  // The template's member pointer picks which axis (p, t or b) this row reads.
  const analysis::Axis a = analysis::AxisOf(axes->*axis);
  return FaultValues({a.trend, a.plunge});
}

constexpr FaultValueRow kFaultValueRows[] = {
    {{"p_trend", "p_plunge"}, "P axis", &AxisValues<&analysis::FaultAxes::p>},
    {{"t_trend", "t_plunge"}, "T axis", &AxisValues<&analysis::FaultAxes::t>},
    {{"b_trend", "b_plunge"}, "B axis", &AxisValues<&analysis::FaultAxes::b>},
};

}  // namespace

std::span<const FaultValueRow> FaultValueRows() {
  return kFaultValueRows;
}

std::string FaultHoverText(std::size_t outputLine, const LineResult* line,
                           const ConversionOptions& options) {
  std::string text = "Output line ";
  text += std::to_string(outputLine + 1);
  if (line == nullptr) return text;
  text += ": ";
  text += line->text;
  // Only converted lines carry fault numbers, so other lines show just their text.
  if (line->outcome != LineOutcome::Converted) return text;
  const FaultValueSource source(line->fault, options);
  for (const FaultValueRow& row : kFaultValueRows) {
    const FaultValues values = row.values(source);
    if (!values) continue;
    text += '\n';
    text += row.caption;
    for (std::size_t i = 0; i < row.Count(); ++i) {
      // The first value follows the caption after a space and each later one after "/", as in "P
      // axis 18/48".
      text += i == 0 ? ' ' : '/';
      AppendFaultValue(text, (*values)[i], options.OneDecimal);
    }
  }
  return text;
}

}  // namespace orvane
