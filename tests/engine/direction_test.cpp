#include "direction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "quadrant_token.h"

namespace orvane {
namespace {

// The parts of a quadrant token as "angle|E|second|S", or "none".
std::string Parts(std::string_view token) {
  const std::optional<QuadrantToken> parts = SplitQuadrantToken(token);
  if (!parts) return "none";
  return std::string(parts->angle) + "|" + parts->eastWest + "|" + std::string(parts->second) +
         "|" + parts->end;
}

TEST(QuadrantToken, CutsAtTheEastWestLetterAndBeforeTheLast) {
  const struct {
    const char* token;
    const char* parts;
  } cases[] = {
      // clang-format off
      {"N30E40S", "30|E|40|S"},
      {"N5W30N", "5|W|30|N"},     // one digit: the letter third
      {"N123E4S", "none"},        // three digits: a digit in the letter's place
      {"N30E.5S", "30|E|.5|S"},   // the numbers are the reader's to judge
      {"N30EE", "30|E||E"},       // nothing between the letters
      {"NW5E10S", "W5|E|10|S"},   // "W" at index 1 is no letter: the fourth is
      {"NEE5N", "none"},          // "E" first at index 1, so the letter is "5"
      {"N3045S", "none"},         // no east-west letter: the numbers would shift
      {"N30/45S", "none"},
      {"N10E30", "none"},         // no end letter
      {"N10E30X", "none"},
      {"N10E", "none"},           // nothing after the letter
      {"N5E", "none"},
      {"N", "none"},
      {"N30e40S", "none"},        // letters are capitals
      // clang-format on
  };
  for (const auto& c : cases) EXPECT_EQ(Parts(c.token), c.parts) << c.token;
}

TEST(Direction, NormalizeAzimuthKeepsTheClosedRange) {
  const struct {
    double in, out;
  } cases[] = {{-30, 330}, {-360, 0}, {360, 360}, {400, 40}, {720, 360}, {0, 0}, {359.5, 359.5}};
  for (const auto& c : cases) EXPECT_EQ(DirectionC(c.in).Azimuth, c.out) << c.in;
  for (double huge : {1e300, -1e300, 5e18, -4.7e18}) {
    const double a = DirectionC(huge).Azimuth;
    EXPECT_GE(a, 0) << huge;
    EXPECT_LE(a, 360) << huge;
  }
  EXPECT_TRUE(std::isnan(DirectionC(NAN).Azimuth));
  // Beyond the loops' reach the remainder still gives what they would.
  EXPECT_EQ(DirectionC(360.0 * 1e6).Azimuth, 360);
  EXPECT_FALSE(std::signbit(DirectionC(-360.0 * 1e6).Azimuth));
  EXPECT_EQ(DirectionC(INFINITY).Azimuth, INFINITY);  // unchanged, and no endless loop
  DirectionC d(10);
  d.SetAttitude(-30, 45);
  EXPECT_EQ(d.Azimuth, 330);
  EXPECT_EQ(d.Plunge, -45);
}

TEST(Direction, AcceptedAttitudes) {
  const struct {
    std::string text;
    double azimuth, plunge;
  } cases[] = {
      {"N30E45S", 120, -45},
      {"N30E45E", 120, -45},
      {"N30E45N", 300, -45},
      {"N30E45W", 300, -45},
      {"N30W45S", 240, -45},
      {"N30W45W", 240, -45},
      {"N30W45N", 60, -45},
      {"N30W45E", 60, -45},
      {"N5E30S", 95, -60},
      {"N5W30N", 85, -60},
      {"N0E10W", 270, -80},
      {"N90W30N", 360, -60},
      {"N30E5S", 120, -85},
      {"N30E120S", 120, 30},
      {"N-5E30S", 85, -60},
      {"120/45", 120, -45},
      {"120/45.5", 120, -44.5},
      {"-30/45", 330, -45},
      {"400/45", 40, -45},
      {"360/45", 360, -45},
      {"720/45", 360, -45},
      {"N30E180S", 120, 90},  // dips folded once into [0, 90] by the plane's reader
      {"N30E-90S", 120, -180},
      {"30/-90", 30, -180},
      {"30/180", 30, 90},
      // Only 99 characters after the slash are read: the "x" is beyond them.
      {"120/45." + std::string(96, '0') + "x", 120, -45},
  };
  for (const auto& c : cases) {
    DirectionC d(0);
    ASSERT_TRUE(ReadQuadrantAttitude(d, c.text)) << c.text;
    EXPECT_EQ(d.Azimuth, c.azimuth) << c.text;
    EXPECT_EQ(d.Plunge, c.plunge) << c.text;
  }
}

TEST(Direction, RejectedAttitudesLeaveThePair) {
  for (const char* text :
       {"S30W45E", "n30e45s", "", "N91E30S", "NE30S", "N", "N5e30S", "12a/45", "S30/45", "N30E",
        "N0E", "N30E45.5S", "N130E45S", "120/", "120/45/10", "120/45S", "/45", "1.2.3/45", "-/45",
        "120/1e400",
        // Angles beyond a billion degrees describe no direction.
        "90/1e308", "1000000001/45", "N30E1000000001S", "N30E2147483647S",
        // Dips that no fold brings into [0, 90].
        "90/200", "90/-95", "90/180.5", "N30E181S", "N30E-91S", "N30E1000000000S",
        // Without its dip letter the last digit would be taken for it,
        // without its strike letter a digit: N10E30 would be 280/3.
        "N10E30", "N30E45", "N30/45", "N5W30", "N30E45X", "N30E45s", "N3045S", "N30X45S",
        "N30e45S"}) {
    DirectionC d(0);
    d.SetAttitude(12, 34);
    EXPECT_FALSE(ReadQuadrantAttitude(d, text)) << text;
    EXPECT_EQ(d.Azimuth, 12) << text;
    EXPECT_EQ(d.Plunge, 34 - 90) << text;
  }
}

}  // namespace
}  // namespace orvane
