// An SG2PS data file: tab-separated, every name and every cell followed by a tab,
// one row per fault (here with · for a tab):
//   DATA_ID·DEPTH·GROUP_CODE·COLOR_CODE·LOCATION·LOC_X·LOC_Y·FORMATION·DATATYPE·DIP_DIR·
//       DIP·L_DIP_DIR·L_DIP·SENSE·PALEONORTH·COMMENT·
//   L4····quarry·0.000000·0.000000··STRIAE·120.0·30.0·45.0·20.0·NORMAL··site 3·
#include <cmath>

#include "numbers.h"
#include "sense_codes.h"
#include "writers.h"

namespace orvane {

namespace {

constexpr std::string_view kColumns[] = {
    "DATA_ID", "DEPTH",     "GROUP_CODE", "COLOR_CODE", "LOCATION", "LOC_X",
    "LOC_Y",   "FORMATION", "DATATYPE",   "DIP_DIR",    "DIP",      "L_DIP_DIR",
    "L_DIP",   "SENSE",     "PALEONORTH", "COMMENT",
};

// A number of the output line with one decimal: 120 -> "120.0", 45.4 -> "45.4",
// -1e20 -> "-100000000000000000000.0". Rounded half away from zero, as the output
// line is.
void AppendOneDecimal(std::string& out, double value) {
  constexpr double kWholeBeyond = 562949953421312.0;  // 2^49: 15 digits hold no fraction
  if (!(std::fabs(value) < kWholeBeyond)) {
    AppendInteger(out, RoundToInt(value));
    out += ".0";
    return;
  }
  const double tenths = RoundToInt(value * 10);
  if (tenths < 0) out += '-';
  char digits[kMaxIntegerChars];
  const std::size_t count =
      static_cast<std::size_t>(WriteInteger(digits, std::fabs(tenths)) - digits);
  if (count < 2) out += '0';
  out.append(digits, count - 1);
  out += '.';
  out += digits[count - 1];
}

// Every cell ends in a tab; a tab or line break inside one would shift the columns.
void AppendCell(std::string& out, std::string_view text) {
  AppendBlanking(out, text, "\t\r\n");
  out += '\t';
}

class RgfRows final : public FaultRowWriter {
 public:
  using FaultRowWriter::FaultRowWriter;

  void AppendHeader(const WriteOptions&, std::string& out) const override {
    for (const std::string_view name : kColumns) AppendCell(out, name);
    out += kFaultFileLineEnd;
  }

 protected:
  void AppendFault(const FaultRow& fault, const WriteOptions& options,
                   std::string& out) const override {
    const FaultNumbers& written = fault.written;
    out += 'L';
    AppendInteger(out, static_cast<double>(fault.lineNumber));
    out += "\t\t\t\t";  // DATA_ID, then DEPTH, GROUP_CODE and COLOR_CODE empty
    AppendCell(out, fault.SiteOr(options.location));
    out += "0.000000\t0.000000\t\tSTRIAE\t";  // LOC_X, LOC_Y, FORMATION, DATATYPE
    AppendOneDecimal(out, written.dipDirection);
    out += '\t';
    AppendOneDecimal(out, written.dip);
    out += '\t';
    if (written.hasLineation) {
      AppendOneDecimal(out, written.trend);
      out += '\t';
      AppendOneDecimal(out, written.plunge);
      out += '\t';
    } else {
      out += "\t\t";
    }
    out += Sg2psSenseWord(written.sense);
    out += "\t\t";  // SENSE, then PALEONORTH empty
    AppendCell(out, fault.comment);
    out += kFaultFileLineEnd;
  }
};

}  // namespace

const FormatWriter& Sg2psWriter() {
  // No byte order mark: SG2PS would read it as part of the first column's name.
  static const RgfRows writer("rgf", ".rgf", CommentForm::None, false);
  return writer;
}

}  // namespace orvane
