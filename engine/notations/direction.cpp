#include "direction.h"

#include "numbers.h"
#include "slash_notation.h"
#include "text.h"

namespace orvane {

namespace {
// A strike that does not convert reads as this mark, and so do the digits "91".
constexpr int kRejectedStrike = 91;

bool IsCompassLetter(char c) {
  return c == 'N' || c == 'E' || c == 'S' || c == 'W';
}
}  // namespace

bool ReadQuadrantAttitude(DirectionC& pair, std::string_view text) {
  if (!text.empty() && text[0] == 'N') {
    // A one-digit strike ("N5E30S") puts its letter third, a two-digit one fourth.
    const std::string_view head = text.substr(0, 4);
    const std::size_t k = (FindChar(head, 'E') == 2 || FindChar(head, 'W') == 2) ? 3 : 4;
    const char strikeLetter = text.size() >= k ? text[k - 1] : '\0';
    // A strike runs east or west of north. Without its letter ("N3045S") a digit
    // would take the letter's place and the numbers would shift.
    if (strikeLetter != 'E' && strikeLetter != 'W') return false;
    const std::string_view remainder = text.size() > k ? text.substr(k) : std::string_view();
    const int strike = StrToIntDef(text.substr(1, k - 2), kRejectedStrike);
    if (strike == kRejectedStrike) return false;
    const double strikeAzimuth = strikeLetter == 'W' ? 360.0 - strike : strike;
    // The last character names the side the plane dips to. A forgotten letter
    // ("N10E30") would make the last digit that letter and shorten the dip to "3".
    if (remainder.empty() || !IsCompassLetter(remainder.back())) return false;
    const char dipLetter = remainder.back();
    const auto dip = StrToInt(remainder.substr(0, remainder.size() - 1));
    if (!dip || !IsFoldableDip(*dip)) return false;
    const bool plus = (strikeLetter == 'W' && (dipLetter == 'N' || dipLetter == 'E')) ||
                      (strikeLetter == 'E' && (dipLetter == 'S' || dipLetter == 'E'));
    pair.SetAttitude(plus ? strikeAzimuth + 90 : strikeAzimuth - 90, *dip);
    return true;
  }

  const auto slash = ReadSlashPair(text, SlashSides::FirstNumeric);
  if (!slash || !IsFoldableDip(slash->second)) return false;
  pair.SetAttitude(slash->first, slash->second);
  return true;
}

}  // namespace orvane
