// Feeds arbitrary bytes to the readers of other programs' files (spreadsheets,
// StraboSpot projects, TectonicsFP and SG2PS files) through DecodeFileText, and
// checks what they promise for every file: the decoded text is UTF-8 with LF line
// ends; a reader either stops with a message or gives one line per source line or
// record, each without a line end and with its source line; and no record is lost:
// once the lines are run, the records the reader counted are the converted and the
// error lines, and every other line is copied as a comment or blank line. The bytes
// decoded in pieces, and the text read in pieces by the readers that take it so,
// give the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch_run.h"
#include "fault_file.h"
#include "file_formats.h"
#include "format_readers.h"
#include "line_panes.h"

namespace {

using namespace orvane;

[[noreturn]] void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "invariant broken: %s\n  [%.*s]\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

// True when the text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t n = 0;
    std::uint32_t c = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      n = 1, c = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
      n = 2, c = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
      n = 3, c = b & 0x07u;
    } else {
      return false;
    }
    if (i + n >= text.size()) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      const auto t = static_cast<unsigned char>(text[i + k]);
      if ((t & 0xC0u) != 0x80u) return false;
      c = (c << 6) | (t & 0x3Fu);
    }
    if ((n == 2 && c < 0x800) || (n == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF)) {
      return false;
    }
    i += n + 1;
  }
  return true;
}

using fuzz::LinesIn;
using fuzz::LinesOut;

void CheckDecoding(std::string_view bytes, const DecodedText& decoded) {
  if (!IsUtf8(decoded.text)) Fail("decoded text is not UTF-8");
  if (decoded.text.find('\r') != std::string::npos) Fail("decoded text keeps a CR");
  // Windows-1252 files come back byte for byte, line ends aside.
  if (decoded.encoding == TextEncoding::Windows1252) {
    std::string lf;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\r') {
        lf.push_back('\n');
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      } else {
        lf.push_back(bytes[i]);
      }
    }
    if (EncodeText(decoded.text, decoded.encoding) != lf) Fail("Windows-1252 not given back");
  }
}

// The bytes decoded in pieces give the text decoded whole.
void CheckDecodingInPieces(std::string_view bytes, const DecodedText& decoded) {
  const std::size_t size = 1 + bytes.size() % 7;
  EncodingScan scan;
  for (std::size_t at = 0; at < bytes.size(); at += size) scan.Add(bytes.substr(at, size));
  if (scan.Encoding() != decoded.encoding) Fail("the encoding differs when read in pieces");
  TextDecoder decoder(decoded.encoding);
  std::string text;
  for (std::size_t at = 0; at < bytes.size(); at += size)
    decoder.Decode(bytes.substr(at, size), text);
  if (text != decoded.text) Fail("the text differs when decoded in pieces");
}

// A reader read in pieces stops as the whole text's reader does, or gives its book.
void CheckReadingInPieces(FormatReader read, std::string_view text, const ReaderOptions& options,
                          const TranslatedBook* whole, const ReaderStopped* wholeStop) {
  const InputFormat* format = nullptr;
  for (const InputFormat& f : InputFormats()) {
    if (f.read == read) format = &f;
  }
  if (!format || !format->pieces) return;
  const std::size_t size = 1 + text.size() % 13;
  // Given what the whole told of its sites' beddings, as the converter's last reading.
  ReaderOptions knowing = options;
  if (whole && !whole->siteBeddings.empty()) {
    knowing.siteBeddings = std::make_shared<const SiteBeddings>(whole->siteBeddings);
  }
  const auto reader = format->pieces(knowing);
  TranslatedBook pieces;
  TranslatedBook book;
  try {
    for (std::size_t at = 0; at <= text.size(); at += size) {
      reader->Read(text.substr(std::min(at, text.size()), size), at + size > text.size(), book);
      pieces.lines.insert(pieces.lines.end(), book.lines.begin(), book.lines.end());
      pieces.sourceLines.insert(pieces.sourceLines.end(), book.sourceLines.begin(),
                                book.sourceLines.end());
      book.lines.clear();
      book.sourceLines.clear();
    }
  } catch (const ReaderStopped& stop) {
    if (!wholeStop || std::string_view(stop.what()) != wholeStop->what() ||
        stop.Line() != wholeStop->Line()) {
      Fail("a reader in pieces stops where the whole does not", stop.what());
    }
    return;
  }
  if (wholeStop) Fail("a reader in pieces does not stop where the whole does", wholeStop->what());
  if (pieces.lines != whole->lines || pieces.sourceLines != whole->sourceLines ||
      book.records != whole->records || book.headerLine != whole->headerLine ||
      book.recordedDeclination != whole->recordedDeclination ||
      book.siteBeddings != whole->siteBeddings) {
    Fail("a reader in pieces gives another book");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.empty()) return 0;
  // First byte: the reader (2 bits), the three fields of the run, the sense codes
  // (2 bits) and the SG2PS right-hand rule (for the CSV reader: the table reader).
  // Then the file.
  const unsigned flags = static_cast<unsigned char>(bytes[0]);
  bytes.remove_prefix(1);
  static constexpr FormatReader kReaders[] = {&ReadCsvTable, &ReadStraboSpotProject,
                                              &ReadTectonicsFpFile, &ReadSg2psFile};
  // The right-hand-rule bit, which only SG2PS reads, makes the CSV reader's slot
  // the table reader's.
  const FormatReader read = (flags & 3) == 0 && (flags & 128) ? &ReadTable : kReaders[flags & 3];
  ReaderOptions options;
  options.surface = flags & 4;
  options.lineation = flags & 8;
  options.sense = flags & 16;
  static constexpr SenseCodes kCodes[] = {SenseCodes::Unknown, SenseCodes::Apsg,
                                          SenseCodes::TectonicsFp, SenseCodes::Unknown};
  options.senseCodes = kCodes[(flags >> 5) & 3];
  options.rightHandRuleStrikes = flags & 128;
  // A run reads at least one field.
  if (!options.surface && !options.lineation && !options.sense) options.surface = true;

  const DecodedText decoded = DecodeFileText(bytes);
  CheckDecoding(bytes, decoded);
  CheckDecodingInPieces(bytes, decoded);

  TranslatedBook book;
  try {
    book = read(decoded.text, options);
  } catch (const ReaderStopped& stop) {
    if (std::string_view(stop.what()).empty()) Fail("a reader stops without a message");
    if (stop.Line() < 0) Fail("a reader stops at a negative line");
    CheckReadingInPieces(read, decoded.text, options, nullptr, &stop);
    return 0;
  }
  CheckReadingInPieces(read, decoded.text, options, &book, nullptr);
  if (book.sourceLines.size() != book.lines.size()) Fail("a line without its source line");
  long sourceLines = 1;
  for (const char c : decoded.text) sourceLines += c == '\n';
  for (std::size_t i = 0; i < book.lines.size(); ++i) {
    if (book.lines[i].find_first_of("\r\n") != std::string::npos) Fail("a line break in a line");
    if (book.sourceLines[i] < 1 || book.sourceLines[i] > sourceLines) {
      Fail("a source line out of the file", book.lines[i]);
    }
  }
  if (book.records < 0 || static_cast<std::size_t>(book.records) > book.lines.size()) {
    Fail("more records than lines");
  }

  ConversionOptions run;
  run.SurfaceData = options.surface;
  run.LineationData = options.lineation;
  run.SenseData = options.sense;
  run.ProjectionToSurface = false;
  LinesIn input(book.lines);
  LinesOut output;
  bool completed = false;
  const RunCounts counts = ConvertAllLines(
      run, input, output, [](const std::string&) {}, [&] { completed = true; });
  if (!completed) Fail("the run of a reader's lines did not complete");
  if (counts.converted + counts.unreadable != book.records) {
    Fail("records lost or added by the run",
         std::to_string(book.records) + " records, " + std::to_string(counts.converted) +
             " converted, " + std::to_string(counts.unreadable) + " error lines");
  }
  if (counts.copied != static_cast<long>(book.lines.size()) - book.records) {
    Fail("comment lines lost or added by the run");
  }
  return 0;
}

#ifdef ORVANE_FUZZ_REPLAY
#include "fuzz_replay.h"
#endif
