// The fault data file and the field books it is made from: the file's name, its
// lines and their ends, and the encodings in which field books are read and saved.
//
// Text inside the programs is UTF-8. A field book may come as UTF-8 (with or
// without a byte order mark) or as Windows-1252, the encoding of old Windows field
// books, where "Café 12°" is the bytes 43 61 66 E9 20 31 32 B0. It is read into
// UTF-8 and saved back in the encoding it came in, so that degree signs and accented
// site names survive the round trip.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Every line of a fault data file ends in CR LF, whatever the platform.
inline constexpr std::string_view kFaultFileLineEnd = "\r\n";

// True when a saved file leaves `line` out: with "Remove comment line" on, every
// line whose first character is "#" (error lines and copied comment lines). A
// line "  # note" stays.
inline bool LeftOutOfFile(std::string_view line, bool removeComment) {
  return removeComment && !line.empty() && line[0] == '#';
}

// The name a fault data file is saved under: ".fdt" is appended unless the name
// already ends in exactly ".fdt" ("result" -> "result.fdt", "result.FDT" ->
// "result.FDT.fdt"). Works on the bytes of the name.
inline std::string FaultDataFileName(std::string_view chosen) {
  std::string name(chosen);
  if (!name.ends_with(".fdt")) name += ".fdt";
  return name;
}

// How a file's text is stored.
enum class TextEncoding {
  Utf8,                   // UTF-8 without a byte order mark
  Utf8WithByteOrderMark,  // UTF-8 beginning with EF BB BF
  Windows1252,            // one byte per character
};

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

struct DecodedText {
  std::string text;  // UTF-8; every line break (CR LF, LF, lone CR) is one LF
  TextEncoding encoding = TextEncoding::Utf8;
};

// The text of a file's bytes. Bytes that are valid UTF-8 are UTF-8; a byte order
// mark at the start is noted in the encoding and is not part of the first line.
// Any other bytes are Windows-1252: "12\xB0" -> "12°", 0x80 -> "€"; the five bytes
// that Windows-1252 leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the
// control characters of the same number, as on Windows. So every file decodes, and
// EncodeText gives a Windows-1252 file back byte for byte, line ends aside.
DecodedText DecodeFileText(std::string_view bytes);

// DecodeFileText for a file read in pieces, which are all that is held: the encoding
// is found in a first reading of the whole file (EncodingScan), and each piece is
// decoded in a second (TextDecoder). Pieces may end anywhere, even inside a character
// or between CR and LF.
class EncodingScan {
 public:
  void Add(std::string_view piece);
  // The encoding of all the pieces added, as DecodeFileText decides it.
  TextEncoding Encoding() const;

 private:
  std::string start_;  // the first bytes, up to a byte order mark's length
  std::string carry_;  // a character cut at the end of the last piece
  bool valid_ = true;
};

class TextDecoder {
 public:
  explicit TextDecoder(TextEncoding encoding) : encoding_(encoding) {}
  // Appends the text of the next piece to `out`.
  void Decode(std::string_view piece, std::string& out);

 private:
  TextEncoding encoding_;
  std::size_t markLeft_ = kUtf8ByteOrderMark.size();  // of a byte order mark still to drop
  bool skipLf_ = false;  // the last piece ended in CR: an LF right after it belongs to it
};

// UTF-8 text in `encoding`. Both UTF-8 encodings give the text unchanged; the byte
// order mark belongs to the start of a file and is written by FormatFileBytes. For
// Windows-1252 each character becomes its byte, and each character that Windows-1252
// lacks ("Ω", an emoji) becomes one "?", as does each byte that is not valid UTF-8.
std::string EncodeText(std::string_view utf8, TextEncoding encoding);

}  // namespace orvane
