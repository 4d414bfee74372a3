#include "format_writer.h"

#include "numbers.h"
#include "text.h"

namespace orvane {

std::string FormatWriter::Refusal(const WriteOptions&) const {
  return {};
}

void FormatWriter::AppendHeader(const WriteOptions&, std::string&) const {}

void FaultRowWriter::AppendLine(const LineResult& line, long lineNumber,
                                const WriteOptions& options, std::string& out) const {
  const std::string_view text = line.text;
  switch (line.outcome) {
    case LineOutcome::Converted:
      AppendFault({line, WrittenFault(line.fault, options.run.OneDecimal), OutputLineComment(text),
                   lineNumber},
                  options, out);
      return;
    case LineOutcome::Copied:
    case LineOutcome::Error: {
      const std::size_t hash = text.find('#');
      if (hash == std::string_view::npos) {  // blank
        if (Comments() == CommentForm::AsIs) {
          out += text;
          out += kFaultFileLineEnd;
        }
        return;
      }
      if (Comments() == CommentForm::None || LeftOutOfFile(text, options.run.RemoveComment)) return;
      if (Comments() == CommentForm::AsIs) {
        out += text;
      } else {
        out += ';';
        AppendBlanking(out, text.substr(hash + 1), "\r\n");
      }
      out += kFaultFileLineEnd;
      return;
    }
    case LineOutcome::Other:
      break;
  }
  std::string message = "line ";
  AppendInteger(message, static_cast<double>(lineNumber));
  message += " is not a converted line: ";
  message += text;
  throw FormatError(message);
}

void AppendBlanking(std::string& out, std::string_view text, std::string_view separators) {
  for (std::size_t cut; (cut = text.find_first_of(separators)) != std::string_view::npos;) {
    out += text.substr(0, cut);
    out += ' ';
    text.remove_prefix(cut + 1);
  }
  out += text;
}

std::string FormatFileBytes(const FormatWriter& format, std::span<const LineResult> lines,
                            const WriteOptions& options, TextEncoding encoding) {
  if (const std::string refusal = format.Refusal(options); !refusal.empty()) {
    throw FormatError(refusal);
  }
  std::string text;
  format.AppendHeader(options, text);
  long lineNumber = 0;
  for (const LineResult& line : lines) format.AppendLine(line, ++lineNumber, options, text);
  if (encoding == TextEncoding::Utf8WithByteOrderMark && !format.KeepsByteOrderMark()) {
    encoding = TextEncoding::Utf8;
  }
  std::string bytes;
  if (encoding == TextEncoding::Utf8WithByteOrderMark) bytes += kUtf8ByteOrderMark;
  bytes += EncodeText(text, encoding);
  return bytes;
}

}  // namespace orvane
