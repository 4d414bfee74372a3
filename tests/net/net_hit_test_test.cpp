// Finding the fault under the mouse, checked against the drawing itself: the points
// and polylines a recording canvas keeps, searched by brute force.
#include "net_hit_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "recording_canvas.h"

namespace orvane {
namespace {

using testing::RecordingCanvas;
using testing::Shape;

const NetArea kArea{10, 20, 900, 700};
constexpr double kTolerance = 4;

// The net of Output page lines, numbers to one decimal as the lines hold them.
NetData FromLines(const std::vector<std::string>& lines) {
  NetData data;
  for (const std::string& line : lines) data.AddLine(ParseOutputLine(line), true);
  return data;
}

// A run's output with points, arrows, planes alone and lines that are not drawn.
const std::vector<std::string> kRunOutput = {
    "# Field notes",
    " 118 30  48 11 N # site 1",
    " 208 65 214 65 R ",
    "# error in liniation data [35 50 N]",
    " 203 70 291  6 D ",
    "  38 85 308  4 S ",
    "",
    " 120 40 ",
    " 300 15 ",
    " 90 90 ",
};

NetData RandomFaults(std::size_t count) {
  NetData data;
  std::mt19937 rng(7);
  for (std::size_t i = 0; i < count; ++i) {
    NetFault f;
    f.dipDirection = rng() % 3600 / 10.0;
    f.dip = rng() % 900 / 10.0;
    f.hasLineation = i % 3 != 0;
    f.trend = rng() % 3600 / 10.0;
    f.plunge = rng() % 900 / 10.0;
    data.faults.push_back(f);
  }
  return data;
}

double SquaredDistanceToSegment(NetXY p, NetXY a, NetXY b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
  const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return ex * ex + ey * ey;
}

// The nearest of the recorded shapes: by distance, then by drawing order.
struct Nearest {
  double distance = INFINITY;
  double runnerUp = INFINITY;  // of another fault
  std::size_t fault = 0;

  void Offer(double d, std::size_t f) {
    if (d <= distance) {
      if (f != fault) runnerUp = distance;
      distance = d;
      fault = f;
    } else if (f != fault && d < runnerUp) {
      runnerUp = d;
    }
  }
  // Close calls that rounding may decide either way are left out.
  bool Clear() const {
    return std::abs(distance - kTolerance) > 1e-6 && runnerUp - distance > 1e-6;
  }
};

// What the drawing shows at `at`, as FaultAt should find it.
struct Expected {
  bool clear;
  std::optional<std::size_t> fault;
};

// A drawing as the recording canvas kept it: the lineations' points with their
// faults, and the great circles in fault order.
struct Drawn {
  std::vector<NetXY> points;
  std::vector<std::size_t> pointFaults;
  std::vector<std::vector<NetXY>> circles;
  std::vector<std::array<double, 4>> boxes;  // of each circle: left, top, right, bottom
};

Expected BruteForce(const Drawn& drawn, NetXY at) {
  Nearest point;
  for (std::size_t i = 0; i < drawn.points.size(); ++i) {
    const NetXY c = drawn.points[i];
    point.Offer(std::hypot(c.x - at.x, c.y - at.y), drawn.pointFaults[i]);
  }
  if (point.distance <= kTolerance) return {point.Clear(), point.fault};
  // Circles farther than the tolerance and a pixel cannot decide, nor make a close call.
  const double reach = kTolerance + 1;
  Nearest circle;
  for (std::size_t f = 0; f < drawn.circles.size(); ++f) {
    const auto& box = drawn.boxes[f];
    if (at.x < box[0] - reach || at.y < box[1] - reach || at.x > box[2] + reach ||
        at.y > box[3] + reach) {
      continue;
    }
    const auto& polyline = drawn.circles[f];
    for (std::size_t k = 0; k + 1 < polyline.size(); ++k) {
      circle.Offer(std::sqrt(SquaredDistanceToSegment(at, polyline[k], polyline[k + 1])), f);
    }
  }
  const bool clear = point.Clear() && circle.Clear();
  if (circle.distance <= kTolerance) return {clear, circle.fault};
  return {clear, std::nullopt};
}

// Every `step` pixels over the area, and on and beside every `stride`-th point and
// circle drawn.
void ExpectFaultsAsDrawn(const NetData& data, NetProjection projection, double step,
                         std::size_t stride) {
  NetStyle style;
  style.projection = projection;
  RecordingCanvas canvas;
  DrawNet(canvas, kArea, data, style);
  Drawn drawn;
  for (const Shape& s : canvas.In("lineations", Shape::kCircle))
    drawn.points.push_back(s.points[0]);
  for (std::size_t i = 0; i < data.faults.size(); ++i) {
    if (data.faults[i].hasLineation) drawn.pointFaults.push_back(i);
  }
  ASSERT_EQ(drawn.points.size(), drawn.pointFaults.size());
  drawn.circles = canvas.batches.at(0).polylines;
  for (const auto& polyline : drawn.circles) {
    std::array<double, 4> box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const NetXY& p : polyline) {
      box = {std::min(box[0], p.x), std::min(box[1], p.y), std::max(box[2], p.x),
             std::max(box[3], p.y)};
    }
    drawn.boxes.push_back(box);
  }

  std::vector<NetXY> probes;
  for (double y = kArea.y; y < kArea.y + kArea.height; y += step) {
    for (double x = kArea.x; x < kArea.x + kArea.width; x += step) probes.push_back({x, y});
  }
  for (std::size_t i = 0; i < drawn.points.size(); i += stride) {
    const NetXY p = drawn.points[i];
    probes.push_back(p);
    probes.push_back({p.x + 3, p.y - 1});
  }
  for (std::size_t f = 0; f < drawn.circles.size(); f += stride) {
    for (const NetXY& p : drawn.circles[f]) probes.push_back({p.x + 0.7, p.y - 2.5});
  }

  const NetHitTest hits(data, style, kArea);
  int checked = 0, found = 0;
  for (const NetXY& at : probes) {
    const Expected expected = BruteForce(drawn, at);
    if (!expected.clear) continue;
    ++checked;
    found += expected.fault.has_value();
    EXPECT_EQ(hits.FaultAt(at, kTolerance), expected.fault) << at.x << ", " << at.y;
  }
  // Both answers were asked often.
  EXPECT_GT(found, 50);
  EXPECT_GT(checked - found, 50);
}

TEST(NetData, FaultsKeepTheIndexOfTheirOutputLine) {
  const NetData data = FromLines(kRunOutput);
  std::vector<int> lines;
  for (const NetFault& f : data.faults) lines.push_back(f.outputLine);
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 4, 5, 7, 8, 9}));
  EXPECT_EQ(NetFaultOf(ParseOutputLine(" 120 40 "), false)->outputLine, -1);
}

TEST(NetPlacement, IsWhereDrawNetDrawsTheFrame) {
  NetStyle style;
  style.provenance = {"fifty-faults.txt", "2", "100"};
  const NetData data = FromLines(kRunOutput);
  for (const NetArea area : {kArea, NetArea{0, 0, 1000, 800}, NetArea{3, 7, 300, 600}}) {
    RecordingCanvas canvas;
    DrawNet(canvas, area, data, style);
    const Shape frame = canvas.In("frame", Shape::kCircle).at(0);
    const auto placement = PlaceNet(area, data, style);
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->centre.x, frame.points[0].x);
    EXPECT_EQ(placement->centre.y, frame.points[0].y);
    EXPECT_EQ(placement->radius, frame.radius);
    const NetPoint back = placement->FromCanvas(placement->ToCanvas({0.25, -0.5}));
    EXPECT_NEAR(back.x, 0.25, 1e-12);
    EXPECT_NEAR(back.y, -0.5, 1e-12);
  }
  EXPECT_FALSE(PlaceNet(NetArea{0, 0, 120, 100}, data, style).has_value());
}

TEST(NetHitTest, FindsWhatTheDrawingShowsInBothProjections) {
  for (const NetProjection projection : {NetProjection::EqualArea, NetProjection::EqualAngle}) {
    SCOPED_TRACE(projection == NetProjection::EqualArea ? "equal area" : "equal angle");
    ExpectFaultsAsDrawn(FromLines(kRunOutput), projection, 5, 1);
    // Crowded: coarser circles, and many candidates near the centre and the rim.
    ExpectFaultsAsDrawn(RandomFaults(kCrowdedFaults + 100), projection, 37, 97);
  }
}

TEST(NetHitTest, OfFaultsDrawnAlikeTheLastOnTopIsFound) {
  const NetData data =
      FromLines({" 120 40 ", " 120 40  120 40 N ", " 120 40  120 40 N ", " 120 40 "});
  const NetHitTest hits(data, {}, kArea);
  const auto placement = *PlaceNet(kArea, data, {});
  const NetXY point = placement.ToCanvas(ProjectDirection(120, 40, NetProjection::EqualArea));
  EXPECT_EQ(hits.FaultAt(point, kTolerance), std::optional<std::size_t>(2));
  const NetXY onCircle =
      placement.ToCanvas(GreatCircle(120, 40, NetProjection::EqualArea, 60).at(10));
  EXPECT_EQ(hits.FaultAt(onCircle, kTolerance), std::optional<std::size_t>(3));
}

TEST(NetHitTest, FindsNothingWithoutANet) {
  const NetData data = FromLines(kRunOutput);
  EXPECT_FALSE(NetHitTest().FaultAt({100, 100}, kTolerance).has_value());
  EXPECT_FALSE(NetHitTest(NetData{}, {}, kArea).FaultAt({460, 370}, kTolerance).has_value());
  const NetHitTest tooSmall(data, {}, NetArea{0, 0, 120, 100});
  EXPECT_FALSE(tooSmall.FaultAt({30, 50}, 1000).has_value());
  const NetHitTest hits(data, {}, kArea);
  EXPECT_FALSE(hits.FaultAt({NAN, 300}, kTolerance).has_value());
  EXPECT_FALSE(hits.FaultAt({300, 300}, NAN).has_value());
}

TEST(NetHitTest, ValuesNoConverterWritesAreSearchedSafely) {
  const NetData data = FromLines({" 1e308 30  45 20 N ", " -1e308 1e308 1e308 -1e308 D ",
                                  " 120 30 1e300 90 S ", " 0.000001 0 0 0 R "});
  const NetHitTest hits(data, {}, kArea);
  for (double x = kArea.x; x < kArea.x + kArea.width; x += 50) {
    for (double y = kArea.y; y < kArea.y + kArea.height; y += 50) {
      const auto fault = hits.FaultAt({x, y}, 30);
      if (fault) {
        EXPECT_LT(*fault, data.faults.size());
      }
    }
  }
  // The drawable ones are found where they are drawn.
  const auto placement = *PlaceNet(kArea, data, {});
  const NetXY first = placement.ToCanvas(ProjectDirection(45, 20, NetProjection::EqualArea));
  EXPECT_EQ(hits.FaultAt(first, kTolerance), std::optional<std::size_t>(0));
  const NetXY north = placement.ToCanvas({0, 1});
  EXPECT_EQ(hits.FaultAt(north, kTolerance), std::optional<std::size_t>(3));
}

}  // namespace
}  // namespace orvane
