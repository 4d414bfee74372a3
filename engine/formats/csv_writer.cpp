// A CSV table (RFC 4180) of one row per fault, for spreadsheets and for APSG, whose
// FaultSet.from_csv reads the first five columns by position; the fault's values of
// FaultValueRows (its P, T and B axes) follow, then the site of the line:
//   dip_direction,dip,trend,plunge,sense,comment,line,p_trend,p_plunge,t_trend,t_plunge,
//       b_trend,b_plunge,site
//   120,30,45,20,N,wall 3,4,14,52,249,24,146,27,quarry
//   45.4,7.3,,,,"quarry, north wall",5,,,,,,quarry
#include "fault_values.h"
#include "numbers.h"
#include "spreadsheet_text.h"
#include "writers.h"

namespace orvane {

namespace {

class CsvRows final : public FaultRowWriter {
 public:
  using FaultRowWriter::FaultRowWriter;

  void AppendHeader(const WriteOptions&, std::string& out) const override {
    out += "dip_direction,dip,trend,plunge,sense,comment,line";
    for (const FaultValueRow& row : FaultValueRows()) {
      for (std::size_t i = 0; i < row.Count(); ++i) (out += ',') += row.columns[i];
    }
    out += ",site";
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
    // The row's values, or as many empty cells.
    const FaultValueSource source(fault.line.fault, options.run);
    for (const FaultValueRow& row : FaultValueRows()) {
      const FaultValues values = row.values(source);
      const std::size_t count = row.Count();
      for (std::size_t i = 0; i < count; ++i) {
        out += ',';
        if (values) AppendFaultValue(out, (*values)[i], oneDecimal);
      }
    }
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
