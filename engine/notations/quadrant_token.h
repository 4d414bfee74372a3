// The parts of a field book's quadrant token, a plane's "N30E40S" (strike 30 east
// of north, dip 40 toward the south) or a lineation's "N30E20S" (trend 30 east of
// north, plunge 20, plunging toward the south end). Inline: it runs for every line
// in a quadrant notation, and both readers cut their tokens here.
#pragma once

#include <optional>
#include <string_view>

#include "text.h"

namespace orvane {

struct QuadrantToken {
  std::string_view angle;   // between "N" and the east-west letter: "30"
  char eastWest;            // 'E' or 'W'
  std::string_view second;  // between that letter and the last: "40"
  char end;                 // the last letter, 'N', 'E', 'S' or 'W'
};

// Cuts a token that begins with "N" into its parts. The east-west letter stands
// third after one digit ("N5E30S") and fourth otherwise ("N30E40S", "N123E4S"):
// third exactly when the first four characters hold an "E" or a "W" at index 2.
// Nothing when that letter is neither "E" nor "W" ("N3045S", "N30/45S": a digit
// in its place would shift the numbers) or when the token does not end in a
// compass letter ("N10E30": a forgotten end letter would shorten the second
// number to "3"). The numbers are left to the reader, which converts them by its
// own rule: "N30E.5S" gives "30" and ".5".
inline std::optional<QuadrantToken> SplitQuadrantToken(std::string_view token) {
  const std::string_view head = token.substr(0, 4);
  const std::size_t k = (FindChar(head, 'E') == 2 || FindChar(head, 'W') == 2) ? 3 : 4;
  if (token.size() <= k) return std::nullopt;  // no letter, or nothing after it
  const char eastWest = token[k - 1];
  const char end = token.back();
  if ((eastWest != 'E' && eastWest != 'W') ||
      (end != 'N' && end != 'E' && end != 'S' && end != 'W'))
    return std::nullopt;
  return QuadrantToken{token.substr(1, k - 2), eastWest, token.substr(k, token.size() - k - 1),
                       end};
}

}  // namespace orvane
