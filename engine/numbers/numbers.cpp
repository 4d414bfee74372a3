#include "numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#if !defined(__cpp_lib_to_chars)
#include <string>
#define FMT_HEADER_ONLY
#define FMT_STATIC_THOUSANDS_SEPARATOR ','  // no std::locale in the module
#include <fast_float/fast_float.h>
#include <fmt/compile.h>
#endif

#include "text.h"

namespace orvane {

namespace {

// Where the C++ library has no floating-point <charconv> (the WebAssembly build's),
// fast_float and fmt, header-only and locale-free, give the same results
// (tests/web/numbers_agree.sh).
#if defined(__cpp_lib_to_chars)
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value, std::chars_format::general);
}
std::to_chars_result DoubleToCharsFixed0(char* first, char* last, double value) {
  return std::to_chars(first, last, value, std::chars_format::fixed, 0);
}
std::to_chars_result DoubleToCharsGeneral(char* first, char* last, double value, int precision) {
  return std::to_chars(first, last, value, std::chars_format::general, precision);
}
std::to_chars_result DoubleToCharsShortestFixed(char* first, char* last, double value) {
  return std::to_chars(first, last, value, std::chars_format::fixed);
}
#else
// fast_float reads beyond the double range as infinity or zero without an error;
// StrToFloatFull rejects infinities and keeps the zero's sign, as with <charconv>.
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value) {
  const auto res = fast_float::from_chars(first, last, value);
  return {res.ptr, res.ec};
}

// Formats compiled, not parsed at run time: the module holds only the formatting used.
template <typename Format, typename... Args>
std::to_chars_result FormatTo(char* first, char* last, const Format& format, const Args&... args) {
  const auto room = static_cast<std::size_t>(last - first);
  const auto res = fmt::format_to_n(first, room, format, args...);
  if (res.size > room) return {last, std::errc::value_too_large};
  return {res.out, std::errc()};
}
std::to_chars_result DoubleToCharsFixed0(char* first, char* last, double value) {
  return FormatTo(first, last, FMT_COMPILE("{:.0f}"), value);
}
std::to_chars_result DoubleToCharsGeneral(char* first, char* last, double value, int precision) {
  return FormatTo(first, last, FMT_COMPILE("{:.{}g}"), value, precision);
}
// fmt has no shortest form without an exponent: its shortest digits ("{}") laid out
// plainly below 2^53, and from 2^53 on, as std::to_chars, the exact whole number.
std::to_chars_result DoubleToCharsShortestFixed(char* first, char* last, double value) {
  if (std::fabs(value) >= 9007199254740992.0) return DoubleToCharsFixed0(first, last, value);
  char shortest[32];
  const auto end = fmt::format_to_n(shortest, sizeof shortest, FMT_COMPILE("{}"), value).out;
  const std::string_view text(shortest, static_cast<std::size_t>(end - shortest));
  const std::size_t e = text.find('e');
  if (e == std::string_view::npos) return FormatTo(first, last, FMT_COMPILE("{}"), text);
  // d[.ddd]e<exp>: the digits, and how many of them stand before the point.
  const bool negative = text.front() == '-';
  std::string digits;
  for (const char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
    if (c != '.') digits += c;
  }
  const int exponent = std::stoi(std::string(text.substr(e + 1)));
  const long point = exponent + 1L;
  const auto count = static_cast<long>(digits.size());
  std::string out = negative ? "-" : "";
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += digits;
  } else if (point >= count) {
    out += digits;
    out.append(static_cast<std::size_t>(point - count), '0');
  } else {
    const auto whole = static_cast<std::size_t>(point);
    out += digits.substr(0, whole);
    out += '.';
    out += digits.substr(whole);
  }
  return FormatTo(first, last, FMT_COMPILE("{}"), std::string_view(out));
}
#endif

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// True when `s` is [sign] (digits [. digits] | . digits) [(e|E) [sign] digits].
bool IsDecimalFloat(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < n && IsDigit(s[i])) ++i, ++digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < n && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == n;
}

// True when the magnitude of a number in that grammar is below 1: its first non-zero
// digit stands after the decimal point, counting the exponent in. Tells the two kinds
// of out-of-range apart, which lie hundreds of decimal places away from 1.
bool MagnitudeBelowOne(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  // Decimal exponent of the first non-zero digit, from the digits alone.
  long long lead = 0;
  bool found = false;
  for (; i < n && IsDigit(s[i]); ++i) {
    if (found) {
      ++lead;
    } else if (s[i] != '0') {
      found = true;
    }
  }
  if (i < n && s[i] == '.') {
    for (++i; i < n && IsDigit(s[i]); ++i) {
      if (!found) {
        --lead;
        found = s[i] != '0';
      }
    }
  }
  if (!found) return true;  // zero
  long long exponent = 0;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    const bool negative = i < n && s[i] == '-';
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    constexpr long long kSaturated = 1'000'000'000;  // far beyond any double, no overflow
    for (; i < n && IsDigit(s[i]); ++i) {
      if (exponent < kSaturated) exponent = exponent * 10 + (s[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  return lead + exponent < 0;
}

}  // namespace

std::optional<double> detail::StrToFloatFull(std::string_view text) {
  const std::string_view s = Trim(text);
  double quick;
  if (detail::ShortDecimal(s, quick)) return quick;
  if (!IsDecimalFloat(s)) return std::nullopt;
  // from_chars takes no "+"; the grammar check above has ruled out "+-".
  const std::string_view body = (s.front() == '+') ? s.substr(1) : s;
  double value = 0;
  const auto [end, ec] = DoubleFromChars(body.data(), body.data() + body.size(), value);
  if (end != body.data() + body.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range && MagnitudeBelowOne(body)) {
    // Too small for a double: the nearest double is zero, with the text's sign.
    return body.front() == '-' ? -0.0 : 0.0;
  }
  if (ec != std::errc()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int32_t> detail::StrToIntFull(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && IsBlankOrControl(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = (text[i++] == '-');
  int base = 10;
  if (i < n && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == n) return std::nullopt;
  std::int64_t value = 0;
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < n; ++i) {
    const int d = (base == 16) ? HexValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (d < 0) return std::nullopt;
    value = value * base + d;
    if (value > kLimit) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback) {
  return StrToInt(text).value_or(fallback);
}

double RoundTo(double x, int n) {
  const double scale = std::pow(10.0, n);
  const double scaled = x * scale;
  // Beyond 2^53 every double is whole already; scaling further would only overflow.
  if (!std::isfinite(scaled) || std::fabs(x) >= 9007199254740992.0) return x;
  return RoundToInt(scaled) / scale;
}

char* detail::WriteWideInteger(char* first, double wholeValue) {
  char* const last = first + kMaxIntegerChars;
  if (std::fabs(wholeValue) < 9.0e18) {
    return std::to_chars(first, last, static_cast<std::int64_t>(wholeValue)).ptr;
  }
  return DoubleToCharsFixed0(first, last, wholeValue).ptr;
}

void AppendInteger(std::string& out, double wholeValue) {
  char buf[kMaxIntegerChars];
  out.append(buf, WriteInteger(buf, wholeValue));
}

void AppendGeneral(std::string& out, double value) {
  if (value == 0) value = 0;  // "-0" is not a number a user writes
  char buf[64];
  const auto res = DoubleToCharsGeneral(buf, buf + sizeof buf, value, 15);
  out.append(buf, res.ptr);
}

void AppendShortestFixed(std::string& out, double value) {
  char buf[400];  // the longest fixed form of a double is 309 digits, a sign and a point
  const auto res = DoubleToCharsShortestFixed(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
}

}  // namespace orvane
