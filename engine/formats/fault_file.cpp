#include "fault_file.h"

#include <algorithm>

#include "text.h"

namespace orvane {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five bytes it leaves
// unassigned map to the control characters of the same number, as Windows does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Windows-1252 needs no more than the Basic Multilingual Plane.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Appends `text` with CR LF and lone CR turned into LF; `skipLf` carries a CR at the
// end of one text over to the next. Not CutLine: the text comes in pieces, and a
// CR LF may be cut between two.
void AppendWithLfBreaks(std::string& out, std::string_view text, bool& skipLf) {
  if (skipLf && !text.empty()) {
    if (text.front() == '\n') text.remove_prefix(1);
    skipLf = false;
  }
  for (std::size_t cr; (cr = text.find('\r')) != std::string_view::npos;) {
    out.append(text.substr(0, cr));
    out += '\n';
    if (cr + 1 == text.size()) {
      skipLf = true;
      return;
    }
    text.remove_prefix(cr + (text[cr + 1] == '\n' ? 2 : 1));
  }
  out.append(text);
}

// The length of the UTF-8 sequence a lead byte begins, 1 for any other byte.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

char Cp1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int k = 0; k < 32; ++k) {
    if (kCp1252High[k] == c) return static_cast<char>(0x80 + k);
  }
  return '?';
}

void AppendEncoded(std::string& out, std::string_view utf8, TextEncoding encoding) {
  if (encoding != TextEncoding::Windows1252) {
    out += utf8;
    return;
  }
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    const std::size_t length = DecodeUtf8(utf8, i, c);
    out += length > 0 ? Cp1252Byte(c) : '?';
    i += length > 0 ? length : 1;
  }
}

}  // namespace

DecodedText DecodeFileText(std::string_view bytes) {
  EncodingScan scan;
  scan.Add(bytes);
  DecodedText result;
  result.encoding = scan.Encoding();
  result.text.reserve(bytes.size());
  TextDecoder(result.encoding).Decode(bytes, result.text);
  return result;
}

void EncodingScan::Add(std::string_view piece) {
  if (start_.size() < kUtf8ByteOrderMark.size()) {
    start_.append(piece.substr(0, kUtf8ByteOrderMark.size() - start_.size()));
  }
  if (!valid_) return;
  // A character cut at the end waits for the next piece; a cut between characters
  // leaves the validity of the whole that of its parts.
  std::string joined;
  if (!carry_.empty()) {
    joined = carry_;
    joined.append(piece);
    piece = joined;
  }
  std::size_t cut = piece.size();
  for (std::size_t k = piece.size(); k-- > 0 && piece.size() - k <= 3;) {
    const auto byte = static_cast<unsigned char>(piece[k]);
    if ((byte & 0xC0) != 0x80) {
      if (k + SequenceLength(byte) > piece.size()) cut = k;
      break;
    }
  }
  valid_ = IsValidUtf8(piece.substr(0, cut));
  carry_ = std::string(piece.substr(cut));
}

TextEncoding EncodingScan::Encoding() const {
  if (!valid_ || !carry_.empty()) return TextEncoding::Windows1252;
  return start_ == kUtf8ByteOrderMark ? TextEncoding::Utf8WithByteOrderMark : TextEncoding::Utf8;
}

void TextDecoder::Decode(std::string_view piece, std::string& out) {
  if (encoding_ != TextEncoding::Windows1252) {
    if (encoding_ == TextEncoding::Utf8WithByteOrderMark && markLeft_ > 0) {
      const std::size_t n = std::min(markLeft_, piece.size());
      piece.remove_prefix(n);
      markLeft_ -= n;
    }
    AppendWithLfBreaks(out, piece, skipLf_);
    return;
  }
  std::string utf8;
  utf8.reserve(piece.size() + piece.size() / 8);
  for (const char ch : piece) {
    const auto b = static_cast<unsigned char>(ch);
    AppendUtf8(utf8, b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char32_t{b});
  }
  AppendWithLfBreaks(out, utf8, skipLf_);
}

std::string EncodeText(std::string_view utf8, TextEncoding encoding) {
  std::string bytes;
  AppendEncoded(bytes, utf8, encoding);
  return bytes;
}

}  // namespace orvane
