// The fault data file: every line's text as it is, CR LF, less the lines that the
// comment rule leaves out. What Save writes.
#include "fault_file.h"
#include "writers.h"

namespace orvane {

namespace {

class FdtWriter final : public FormatWriter {
 public:
  using FormatWriter::FormatWriter;
  void AppendLine(const LineResult& line, long, const WriteOptions& options,
                  std::string& out) const override {
    if (LeftOutOfFile(line.text, options.run.RemoveComment)) return;
    out += line.text;
    out += kFaultFileLineEnd;
  }
};

}  // namespace

const FormatWriter& FaultDataFileWriter() {
  static const FdtWriter writer("fdt", ".fdt", CommentForm::AsIs, true);
  return writer;
}

}  // namespace orvane
