/*
 * Reads a plane attitude token into a DirectionC holding the plane's upward normal: quadrant form
 * when it begins with "N", slash form otherwise.
 */
#include "direction.h"

#include <optional>

#include "numbers.h"
#include "quadrant_token.h"
#include "slash_notation.h"
#include "text.h"

namespace orvane {

namespace {
// A strike that does not convert reads as this mark, and so do the digits "91".
constexpr int kRejectedStrike = 91;
}  // namespace

bool ReadQuadrantAttitude(DirectionC& pair, std::string_view text) {
  if (!text.empty() && text[0] == 'N') {
    const std::optional<QuadrantToken> parts = SplitQuadrantToken(text);
    if (!parts) return false;
    // The default doubles as the rejection mark, so the strike digits "91" are refused just like
    // unconvertible text.
    const int strike = StrToIntDef(parts->angle, kRejectedStrike);
    if (strike == kRejectedStrike) return false;
    const double strikeAzimuth = parts->eastWest == 'W' ? 360.0 - strike : strike;
    const auto dip = StrToInt(parts->second);
    if (!dip || !IsFoldableDip(*dip)) return false;
    const char strikeLetter = parts->eastWest;
    const char dipLetter = parts->end;
    // Picks the side of the strike the plane dips to: "N30E45S" gives 30 + 90 = 120, and "N5W30N"
    // gives 355 + 90, which SetAttitude wraps to 85.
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
