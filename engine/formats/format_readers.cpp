#include "format_readers.h"

#include "text.h"

namespace orvane {

ReaderOptions ReaderOptionsOf(const ConversionOptions& options, SenseCodes codes, char namedSense) {
  ReaderOptions reader;
  reader.surface = options.SurfaceData;
  reader.lineation = options.LineationData;
  reader.sense = options.SenseData;
  reader.senseCodes = codes;
  reader.namedSense = namedSense;
  return reader;
}

void LinePieceReader::Read(std::string_view piece, bool last, TranslatedBook& book) {
  if (!last && piece.find('\n') == std::string_view::npos) {  // a line goes on
    pending_.append(piece);
    return;
  }
  std::string_view text = piece;
  if (!pending_.empty()) {
    pending_.append(piece);
    text = pending_;
  }
  // Not CutLine: a line may go on in the next piece, so only LF ends one here, and
  // the CR of a CR LF stays for the reader, whose cells are trimmed.
  for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;) {
    Line(text.substr(0, end), book);
    text.remove_prefix(end + 1);
  }
  if (last && !text.empty()) {
    Line(text, book);
    text = {};
  }
  if (last) Finish(book);
  std::string rest(text);
  pending_.swap(rest);
}

}  // namespace orvane
