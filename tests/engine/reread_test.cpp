// Output lines read back as input: books of pseudo-random field lines converted, and
// their output converted again, as a user does who converts a saved fault data file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "batch_run.h"
#include "numbers.h"
#include "vector3.h"

namespace orvane {
namespace {

// Field lines in several notations, with many lineations at or near the horizontal
// (rakes near 0 and 180, plunges below 1 degree), where rounding decides how a line
// reads back.
std::vector<std::string> RandomBook(unsigned seed, int count) {
  std::mt19937 rng(seed);
  auto uniform = [&rng](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(rng);
  };
  auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  std::vector<std::string> lines;
  char buf[160];
  for (int i = 0; i < count; ++i) {
    const double dipDirection = uniform(0, 360), dip = uniform(0, 90);
    std::string line;
    switch (pick(3)) {
      case 0:
        std::snprintf(buf, sizeof buf, "%.2f %.2f", dipDirection, dip);
        break;
      case 1:
        std::snprintf(buf, sizeof buf, "%.1f/%.1f", dipDirection, dip);
        break;
      default:
        std::snprintf(buf, sizeof buf, "%.0f %.0f", dipDirection, dip);
        break;
    }
    line = buf;
    const double plunge = pick(2) == 0 ? uniform(0, 1) : uniform(0, 90);
    switch (pick(3)) {
      case 0: {
        const double rake = pick(3) == 0   ? uniform(0, 2)
                            : pick(2) == 0 ? uniform(178, 180)
                                           : uniform(0, 180);
        std::snprintf(buf, sizeof buf, " R%.2f%c", rake, "NESW"[pick(4)]);
        break;
      }
      case 1:
        std::snprintf(buf, sizeof buf, " %.2f %.2f", uniform(0, 360), plunge);
        break;
      default:
        std::snprintf(buf, sizeof buf, " %.1f/%.1f", uniform(0, 360), plunge);
        break;
    }
    line += buf;
    line += ' ';
    line += "NRDS"[pick(4)];
    if (pick(3) == 0) line += "  # site " + std::to_string(i);
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Convert(const std::vector<std::string>& lines,
                                 const ConversionOptions& options) {
  BatchRun run(options, nullptr);
  std::vector<std::string> out(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) run.ConvertInputLine(lines[i], out[i]);
  return out;
}

// The columns of a converted line.
struct Columns {
  double dipDirection, dip, trend, plunge;
  char sense;
  std::string comment;
};

Columns Parse(const std::string& line) {
  Columns c{};
  char sense = 0;
  int end = 0;
  if (std::sscanf(line.c_str(), " %lf %lf %lf %lf %c %n", &c.dipDirection, &c.dip, &c.trend,
                  &c.plunge, &sense, &end) != 5) {
    ADD_FAILURE() << "no output line: " << line;
  }
  c.sense = sense;
  c.comment = line.substr(static_cast<std::size_t>(end));
  return c;
}

// The difference of two azimuths in (-180, 180]; 360 and 0 are the same.
double AzimuthDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d <= -180) d += 360;
  if (d > 180) d -= 360;
  return d;
}

// The angle in degrees between two written lineations as directions.
double AngleBetween(const Columns& a, const Columns& b) {
  const double cosine = Dot(DirectionOf(a.trend, a.plunge), DirectionOf(b.trend, b.plunge));
  return RadToDeg(std::acos(std::fmin(1.0, std::fmax(-1.0, cosine))));
}

ConversionOptions RunOptions(bool projection, bool decimal) {
  ConversionOptions o;
  o.ProjectionToSurface = projection;
  o.OneDecimal = decimal;
  return o;
}

constexpr int kBookLines = 20000;

// Without the projection, and with no declination and no untilting, the output read
// back gives the same lines. A written azimuth of 360 reads back as 0; an N or R
// lineation written as horizontal may come back naming the other end of its axis (R
// turns a horizontal lineation round on every reading). A D or S lineation written
// as horizontal names the end its sense gives it, and so keeps it: once
// "289 83 18 0 S" gave " 289 83  19  0 S ", read back as " 289 83 199  0 S ".
TEST(Reread, WithoutProjectionOutputReadsBackUnchanged) {
  for (const bool decimal : {false, true}) {
    const ConversionOptions o = RunOptions(false, decimal);
    const std::vector<std::string> first = Convert(RandomBook(22, kBookLines), o);
    const std::vector<std::string> second = Convert(first, o);
    int horizontalSenseLines = 0;
    int otherEnd = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
      if (first[i].starts_with("#")) continue;  // an error line is a comment when read back
      const Columns a = Parse(first[i]);
      if (a.plunge == 0 && (a.sense == 'D' || a.sense == 'S')) ++horizontalSenseLines;
      if (second[i] == first[i]) continue;
      const Columns b = Parse(second[i]);
      const bool sameLine = a.dip == b.dip && a.plunge == b.plunge && a.sense == b.sense &&
                            a.comment == b.comment &&
                            std::fabs(AzimuthDifference(a.dipDirection, b.dipDirection)) < 1e-9;
      const double turn = std::fabs(AzimuthDifference(a.trend, b.trend));
      const bool axisEnd =
          a.plunge == 0 && (a.sense == 'N' || a.sense == 'R') && std::fabs(turn - 180) < 1e-9;
      EXPECT_TRUE(sameLine && (turn < 1e-9 || axisEnd))
          << (decimal ? "one decimal\n" : "integers\n") << first[i] << "\n"
          << second[i];
      if (axisEnd) ++otherEnd;
    }
    // The book holds the lines this is about.
    EXPECT_GT(horizontalSenseLines, 200) << decimal;
    EXPECT_GT(otherEnd, 50) << decimal;
  }
}

// A horizontal D or S lineation on a plane whose dip direction rounds across north
// (359.6 written as 360, 0.4 as 0): where the rounded azimuths make the sense rule
// decide otherwise, the line is written toward the end it keeps when read back.
TEST(Reread, HorizontalStrikeSlipOnAPlaneRoundedAcrossNorthReadsBackUnchanged) {
  const ConversionOptions o = RunOptions(false, false);
  // Without the projection a lineation may lie off its plane, here horizontal and
  // nearly along the dip line, where a rounded azimuth can move it across.
  const std::vector<std::string> book = {"359.6 60 180.3 0 S", "359.6 60 180.3 0 D",
                                         "0.4 60 179.7 0 S",   "0.4 60 179.7 0 D",
                                         "359.6 60 359.9 0 S", "0.4 60 0.1 0 D"};
  const std::vector<std::string> first = Convert(book, o);
  const std::vector<std::string> second = Convert(first, o);
  for (std::size_t i = 0; i < book.size(); ++i) {
    const Columns a = Parse(first[i]);
    const Columns b = Parse(second[i]);
    // 360 is read back as 0: the same azimuth.
    EXPECT_LT(std::fabs(AzimuthDifference(a.dipDirection, b.dipDirection)), 1e-9) << book[i];
    EXPECT_LT(std::fabs(AzimuthDifference(a.trend, b.trend)), 1e-9) << book[i] << "\n"
                                                                    << first[i] << "\n"
                                                                    << second[i];
    EXPECT_EQ(a.plunge, b.plunge);
    EXPECT_EQ(a.sense, b.sense);
  }
}

// A plunge of 180 read names the horizontal other end of its axis: the sense letter
// orients that end, as it orients the same line written with a plunge of 0.
TEST(Reread, PlungeOf180IsOrientedAsTheHorizontalItNames) {
  const ConversionOptions o = RunOptions(false, false);
  const std::vector<std::string> book = {"120 30 40 180 S", "120 30 220 180 S", "120 30 40 180 D",
                                         "120 30 220 180 D"};
  const std::vector<std::string> horizontal = {"120 30 220 0 S", "120 30 40 0 S", "120 30 220 0 D",
                                               "120 30 40 0 D"};
  const std::vector<std::string> first = Convert(book, o);
  EXPECT_EQ(first, Convert(horizontal, o));
  EXPECT_EQ(Convert(first, o), first);
}

// With the projection, a line read back is projected anew from its rounded numbers:
// the plane stays, the lineation moves by about a rounding step (its trend more when
// it is steep, where a trend is poorly defined). A D or S lineation keeps its end,
// except where its plunge moves between 0 and the first step: a plunge written as 1
// (or 0.1) names its lower end, one written as 0 the end its sense gives it.
TEST(Reread, WithProjectionLaterPassesMoveByTheRoundingStep) {
  for (const bool decimal : {false, true}) {
    const double step = decimal ? 0.1 : 1;
    const ConversionOptions o = RunOptions(true, decimal);
    std::vector<std::string> pass = Convert(RandomBook(23, kBookLines), o);
    for (int reading = 2; reading <= 3; ++reading) {
      const std::vector<std::string> next = Convert(pass, o);
      int turnedAtHorizontal = 0;
      for (std::size_t i = 0; i < pass.size(); ++i) {
        if (next[i] == pass[i] || pass[i].starts_with("#")) continue;
        const Columns a = Parse(pass[i]);
        const Columns b = Parse(next[i]);
        const std::string where = (decimal ? "one decimal, reading " : "integers, reading ") +
                                  std::to_string(reading) + "\n" + pass[i] + "\n" + next[i];
        EXPECT_LT(std::fabs(AzimuthDifference(a.dipDirection, b.dipDirection)), 1e-9) << where;
        EXPECT_EQ(a.dip, b.dip) << where;
        EXPECT_EQ(a.sense, b.sense) << where;
        EXPECT_EQ(a.comment, b.comment) << where;
        EXPECT_LE(std::fabs(a.plunge - b.plunge), step * (1 + 1e-9)) << where;
        const double angle = AngleBetween(a, b);
        // Two rounding steps on the sphere, one in trend and one in plunge: at most
        // sqrt(2) steps apart.
        const double axisAngle = std::fmin(angle, 180 - angle);
        EXPECT_LE(axisAngle, 1.5 * step) << where;
        if (angle <= 90) continue;
        if (a.sense == 'N' || a.sense == 'R') {
          EXPECT_TRUE(a.plunge == 0 || b.plunge == 0) << where;
          continue;
        }
        // One of the plunges 0, the other one step: a horizontal one read as such
        // keeps its end.
        const bool atHorizontal = std::fmin(a.plunge, b.plunge) == 0 &&
                                  std::fabs(std::fmax(a.plunge, b.plunge) - step) < 1e-9;
        EXPECT_TRUE(atHorizontal) << "D or S turned round\n" << where;
        ++turnedAtHorizontal;
      }
      // Rare: about 1 in 1000 lines of this book at the first reading.
      EXPECT_LE(turnedAtHorizontal, kBookLines / 500) << decimal << " reading " << reading;
      pass = next;
    }
  }
}

}  // namespace
}  // namespace orvane
