// Byte-string helpers shared by every reader of the engine.
//
// Text is handled as bytes; positions are 0-based in the code (the field-book
// rules are stated 1-based, so "position 1" is index 0 here).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

// Letter case of the ASCII letters; every other byte stays as it is. The names and
// words the engine compares without case (columns, keys, sense words, extensions)
// are ASCII.
constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether `a` and `b` are the same but for the case of ASCII letters.
constexpr bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// A word in lower case without blanks, tabs, "_" and "-", as column names and
// sense words are compared: "Right-Lateral" -> "rightlateral".
inline std::string FoldedWord(std::string_view word) {
  std::string out;
  for (const char c : word) {
    if (c == ' ' || c == '_' || c == '-' || c == '\t') continue;
    out.push_back(AsciiLower(c));
  }
  return out;
}

// The extension of a file name in lower case, with its dot: "a/Site.CSV" -> ".csv";
// "" when the name after its last "/" has no dot.
inline std::string LowerExtension(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of('/');
  const std::size_t dot = fileName.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string extension(fileName.substr(dot));
  for (char& c : extension) c = AsciiLower(c);
  return extension;
}

// True for the bytes that Trim removes: the blank and every control character (0..32).
constexpr bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

// Removes leading and trailing blanks and control characters. "  12 \t" -> "12".
inline std::string_view Trim(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && IsBlankOrControl(text[b])) ++b;
  while (e > b && IsBlankOrControl(text[e - 1])) --e;
  return text.substr(b, e - b);
}

// True when every character is a decimal digit, "." or "-". The empty text is
// numeric too. Says nothing about the form: "1.2.3" and "--" pass.
inline bool IsNumber(std::string_view text) {
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return false;
  }
  return true;
}

// The index of the first `c` in `text`, npos when there is none: string_view::find
// for the short texts of a line, where a plain loop beats a library call.
inline std::size_t FindChar(std::string_view text, char c) {
  constexpr std::size_t kShort = 64;  // beyond this, the library's wide search wins
  const std::size_t n = text.size() < kShort ? text.size() : kShort;
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] == c) return i;
  }
  return n == text.size() ? std::string_view::npos : text.find(c, n);
}

// Cuts the next field off the front of `rest` into `token` and leaves the trimmed
// remainder in `rest`. Fields end at the first space, unless a comma or tab comes
// earlier. "120 , 30" gives "120", then "", then "30".
namespace detail {
// The bytes that end a field: space, comma and tab.
struct FieldEnds {
  bool at[256];
};
constexpr FieldEnds MakeFieldEnds() {
  FieldEnds t{};
  t.at[static_cast<unsigned char>(' ')] = true;
  t.at[static_cast<unsigned char>(',')] = true;
  t.at[static_cast<unsigned char>('\t')] = true;
  return t;
}
inline constexpr FieldEnds kFieldEnds = MakeFieldEnds();
}  // namespace detail

inline void NextToken(std::string_view& rest, std::string_view& token) {
  // The cut is at the first space, comma or tab, whichever comes first.
  std::size_t cut = 0;
  while (cut < rest.size() && !detail::kFieldEnds.at[static_cast<unsigned char>(rest[cut])]) ++cut;
  if (cut == rest.size()) {
    token = rest;
    rest = std::string_view();
    return;
  }
  token = Trim(rest.substr(0, cut));
  rest = Trim(rest.substr(cut + 1));
}

// Whether a carriage return not followed by a line feed ends a line (old Mac text)
// or is a byte of the line like any other.
enum class LoneCr { EndsLine, InLine };

// One line of a text and the bytes that ended it: "\n", "\r\n", "\r" (a lone CR
// that ends a line) or "" for a last line without an end.
struct TextLine {
  std::string_view text;
  std::string_view end;
};

// Cuts the first line off `rest` and returns it (an empty line of an empty text). A line
// ends at LF or CR LF, and at a lone CR when `loneCr` says so: "a\r\nb" gives "a"
// then "b"; "a\rb\n" gives "a" then "b", or "a\rb" with LoneCr::InLine; "a\n"
// gives "a" and leaves nothing, so no empty line follows a last line end. The one
// line loop of the readers that take a whole text; streams that come in pieces
// (the converter's input, LinePieceReader) cut their own.
TextLine CutLine(std::string_view& rest, LoneCr loneCr = LoneCr::EndsLine);

// The first `maxChars` characters of `text`: UTF-8 sequences count as one
// character and are never split; in text that is not valid UTF-8 every byte is
// one character.
std::string_view FirstCharacters(std::string_view text, std::size_t maxChars);

// Decodes the well-formed UTF-8 sequence that starts at text[i] (i < text.size())
// into `cp` and returns its length in bytes, 1 to 4. Returns 0, leaving `cp` alone,
// where none starts: a stray continuation byte, an overlong form, a surrogate,
// a value beyond U+10FFFF or a sequence cut short. The one UTF-8 decoder of the
// programs.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& cp);

// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values above U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace orvane
