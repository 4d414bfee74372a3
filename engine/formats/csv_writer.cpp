// A CSV table (RFC 4180) of one row per fault, for spreadsheets and for APSG, whose
// FaultSet.from_csv reads the first five columns by position; the fault's P, T and B
// axes follow, then the site of the line:
//   dip_direction,dip,trend,plunge,sense,comment,line,p_trend,p_plunge,t_trend,t_plunge,
//       b_trend,b_plunge,site
//   120,30,45,20,N,wall 3,4,14,52,249,24,146,27,quarry
//   45.4,7.3,,,,"quarry, north wall",5,,,,,,quarry
#include <variant>

#include "analysis/fault_analysis.h"
#include "analysis/site_faults.h"
#include "numbers.h"
#include "spreadsheet_text.h"
#include "writers.h"

namespace orvane {

namespace {

// ",P trend,P plunge,T trend,T plunge,B trend,B plunge" of the fault's numbers at
// full precision, rounded as the line's numbers are; six empty cells for a fault that
// gives no slip vector (SlipOf).
void AppendAxes(const FaultNumbers& numbers, const ConversionOptions& run, std::string& out) {
  const bool oneDecimal = run.OneDecimal;
  // As the analysis takes the fault: a run without planes gives no axes.
  const analysis::FaultRecord record = analysis::FaultRecordOf(numbers, 0, run);
  const auto slip = analysis::SlipOf(record);
  const auto* fault = std::get_if<analysis::FaultSlip>(&slip);
  if (fault == nullptr) {
    out += ",,,,,,";
    return;
  }
  const analysis::FaultAxes axes = analysis::AxesOf(*fault);
  for (const Vector3& v : {axes.p, axes.t, axes.b}) {
    const analysis::Axis axis = analysis::AxisOf(v);
    out += ',';
    AppendWrittenNumber(out, WrittenValue(axis.trend, oneDecimal), oneDecimal);
    out += ',';
    AppendWrittenNumber(out, WrittenValue(axis.plunge, oneDecimal), oneDecimal);
  }
}

class CsvRows final : public FaultRowWriter {
 public:
  using FaultRowWriter::FaultRowWriter;

  void AppendHeader(const WriteOptions&, std::string& out) const override {
    out +=
        "dip_direction,dip,trend,plunge,sense,comment,line,p_trend,p_plunge,t_trend,t_plunge,"
        "b_trend,b_plunge,site";
    out += kFaultFileLineEnd;
  }

 protected:
  void AppendFault(const FaultRow& fault, const WriteOptions& options,
                   std::string& out) const override {
    const FaultNumbers& written = fault.written;
    const bool oneDecimal = options.run.OneDecimal;
    AppendWrittenNumber(out, written.dipDirection, oneDecimal);
    out += ',';
    AppendWrittenNumber(out, written.dip, oneDecimal);
    out += ',';
    if (written.hasLineation) AppendWrittenNumber(out, written.trend, oneDecimal);
    out += ',';
    if (written.hasLineation) AppendWrittenNumber(out, written.plunge, oneDecimal);
    out += ',';
    if (written.sense != 0) out += written.sense;
    out += ',';
    AppendCsvTextCell(out, fault.comment);
    out += ',';
    AppendInteger(out, static_cast<double>(fault.lineNumber));
    AppendAxes(fault.line.fault, options.run, out);
    out += ',';
    AppendCsvTextCell(out, fault.SiteOr(options.location));
    out += kFaultFileLineEnd;
  }
};

}  // namespace

const FormatWriter& CsvWriter() {
  static const CsvRows writer("csv", ".csv", CommentForm::None, true);
  return writer;
}

}  // namespace orvane
