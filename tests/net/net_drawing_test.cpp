// The drawing of the net, looked at through a recording canvas: what is drawn for
// which lines, the texts, the crowding steps and the layout.
#include "net_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "recording_canvas.h"

namespace orvane {
namespace {

using testing::RecordingCanvas;
using testing::Shape;

// Exercises the net drawing through a recording canvas that keeps every shape, text, group and
// polyline batch it is given. FromLines, Repeated and NormalFault build NetData either from Output
// page lines, so that parsing, skipped-line counts and drawing are checked together, or directly
// from fault values. Each test calls DrawNet or DrawNetEmphasis on an area and then queries the
// canvas by group name and shape kind. Together the tests fix the group order, the legend and
// count texts, the crowding thresholds, arrow sizing and direction, the layout bounds, provenance
// lines, text width estimates and the file format chosen by extension.
const NetArea kExportArea{0, 0, 1000, 800};

// The net of Output page lines, numbers to one decimal as the lines hold them.
NetData FromLines(const std::vector<std::string>& lines) {
  // Each line goes to AddLine with true, so unparsed lines are counted in skippedLines rather than
  // dropped unseen; the count tests rely on this.
  NetData data;
  for (const std::string& line : lines) data.AddLine(ParseOutputLine(line), true);
  return data;
}

NetData Repeated(std::size_t n, const NetFault& fault) {
  NetData data;
  // Fills the fault list directly, without parsing, so the crowding tests can reach large counts
  // cheaply.
  data.faults.assign(n, fault);
  return data;
}

NetFault NormalFault() {
  NetFault f;
  // Trend equals dip direction and plunge equals dip, so the lineation lies down the dip of the
  // plane, which suits the normal sense.
  f.dipDirection = 90;
  f.dip = 60;
  f.hasLineation = true;
  f.trend = 90;
  f.plunge = 60;
  f.sense = 'N';
  return f;
}

// A run's output: four senses, a plane alone, a lineation without a sense, and lines
// that are not drawn.
const std::vector<std::string> kRunOutput = {
    "# Field notes",
    " 118 30  48 11 N # site 1",
    " 208 65 214 65 R ",
    " 203 70 291  6 D ",
    "  38 85 308  4 S ",
    "# error in liniation data [35 50 N]",
    "",
    " 120 40 ",
    " 120 30  45 20 ",
    " 120 30  45",  // three numbers: not a converted line
};

TEST(NetDrawing, OneCirclePerPlaneOnePointPerLineationOneArrowPerSense) {
  // Of the ten run lines, six become faults: four with senses, the plane alone and the lineation
  // without a sense. The two comments, the empty line and the three-number line make up the four
  // skipped lines.
  const NetData data = FromLines(kRunOutput);
  ASSERT_EQ(data.faults.size(), 6u);
  EXPECT_EQ(data.skippedLines, 4);
  RecordingCanvas canvas;
  DrawNet(canvas, kExportArea, data);
  // Every group opened must also be closed.
  EXPECT_EQ(canvas.openGroups, 0);
  EXPECT_EQ(canvas.groupsOpened,
            (std::vector<std::string>{"background", "frame", "great-circles", "lineations", "title",
                                      "legend", "count"}));
  ASSERT_EQ(canvas.batches.size(), 1u);
  // All six great circles go through one batch, one polyline per fault, including the plane that
  // has no lineation.
  EXPECT_EQ(canvas.batches[0].size, 6u);
  EXPECT_EQ(canvas.batches[0].polylines.size(), 6u);
  // Five points for the five lineations, but shafts and heads only for the four that have a sense.
  EXPECT_EQ(canvas.In("lineations", Shape::kCircle).size(), 5u);
  EXPECT_EQ(canvas.In("lineations", Shape::kPolyline).size(), 4u);  // shafts
  EXPECT_EQ(canvas.In("lineations", Shape::kPolygon).size(), 4u);   // heads
  for (const Shape& head : canvas.In("lineations", Shape::kPolygon)) {
    EXPECT_EQ(head.points.size(), 3u);
    EXPECT_TRUE(head.fill.has_value());
  }
  EXPECT_EQ(canvas.Texts("title"), (std::vector<std::string>{"Equal area", "lower hemisphere"}));
  // The plane alone and the unsensed lineation are both counted under no sense, which gives 2.
  EXPECT_EQ(canvas.Texts("legend"), (std::vector<std::string>{"normal 1", "reverse 1", "dextral 1",
                                                              "sinistral 1", "no sense 2"}));
  EXPECT_EQ(canvas.Texts("count"),
            (std::vector<std::string>{"6 faults drawn", "4 lines left out"}));
  EXPECT_EQ(canvas.Texts("frame"), (std::vector<std::string>{"N"}));
  // Each legend mark in its sense's colour.
  const auto marks = canvas.In("legend", Shape::kCircle);
  ASSERT_EQ(marks.size(), 5u);
  // The marks follow the legend order, so the first is normal, the fourth sinistral and the fifth
  // the no-sense mark, whose colour comes from SenseColour(0).
  EXPECT_EQ(*marks[0].fill, SenseColour('N'));
  EXPECT_EQ(*marks[3].fill, SenseColour('S'));
  EXPECT_EQ(*marks[4].fill, SenseColour(0));
}

// The fault pointed at is drawn last, over the legend too, thick and in the
// emphasis colour along its own great circle, with its point and arrow; the rest of
// the drawing is unchanged, and DrawNetEmphasis alone paints the same shapes.
TEST(NetDrawing, EmphasisedFaultIsDrawnLastOverAnUnchangedNet) {
  const NetData data = FromLines(kRunOutput);
  NetStyle style;
  RecordingCanvas plain;
  // The default-projection drawing without emphasis; it is compared at the end of the test against
  // out-of-range emphasis.
  DrawNet(plain, kExportArea, data, style);
  for (const NetProjection projection : {NetProjection::EqualArea, NetProjection::EqualAngle}) {
    style.projection = projection;
    RecordingCanvas before;
    DrawNet(before, kExportArea, data, style);
    // Index 1 is the second parsed fault, the reverse one, because the comment line before it was
    // skipped.
    style.emphasised = 1;  // " 208 65 214 65 R "
    RecordingCanvas canvas;
    DrawNet(canvas, kExportArea, data, style);
    // Reset at once so the next loop pass draws its before picture without emphasis.
    style.emphasised.reset();
    EXPECT_EQ(canvas.groupsOpened.back(), "emphasis");
    ASSERT_EQ(canvas.batches.size(), 1u);
    const std::vector<Shape> emphasis = canvas.From("emphasis");
    // Emphasis only adds shapes: the shapes before it must match the plain drawing one for one.
    ASSERT_EQ(canvas.shapes.size(), before.shapes.size() + emphasis.size());
    for (std::size_t i = 0; i < before.shapes.size(); ++i) {
      EXPECT_TRUE(testing::SameShape(canvas.shapes[i], before.shapes[i])) << i;
    }
    // The circle: a halo, then the line, from one strike end of the fault's own great
    // circle (as the batch draws it) to the other.
    ASSERT_GE(emphasis.size(), 2u);
    // Index 0 is the halo, which is wider than the emphasised line and has the same number of
    // points.
    const Shape& circle = emphasis[1];
    ASSERT_EQ(circle.kind, Shape::kPolyline);
    EXPECT_EQ(circle.stroke->colour, kEmphasisColour);
    EXPECT_EQ(circle.stroke->width, kEmphasisWidth);
    EXPECT_EQ(emphasis[0].points.size(), circle.points.size());
    EXPECT_GT(emphasis[0].stroke->width, kEmphasisWidth);
    // The batch polyline for fault 1 gives the endpoints the emphasised circle must share.
    const std::vector<NetXY>& drawn = canvas.batches[0].polylines[1];
    EXPECT_NEAR(circle.points.front().x, drawn.front().x, 1e-9);
    EXPECT_NEAR(circle.points.front().y, drawn.front().y, 1e-9);
    EXPECT_NEAR(circle.points.back().x, drawn.back().x, 1e-9);
    EXPECT_NEAR(circle.points.back().y, drawn.back().y, 1e-9);
    // The lineation's point, where the net draws it, and an arrow head in the colour.
    const Shape& point = emphasis.back();
    ASSERT_EQ(point.kind, Shape::kCircle);
    EXPECT_EQ(*point.fill, kEmphasisColour);
    const auto points = canvas.In("lineations", Shape::kCircle);
    // points[1] is the second lineation point, which belongs to fault 1 because faults 0 and 1
    // both carry lineations.
    EXPECT_EQ(point.points[0].x, points[1].points[0].x);
    EXPECT_EQ(point.points[0].y, points[1].points[0].y);
    const bool head = std::any_of(emphasis.begin(), emphasis.end(), [](const Shape& s) {
      return s.kind == Shape::kPolygon && s.fill == kEmphasisColour;
    });
    EXPECT_TRUE(head);

    RecordingCanvas alone;
    style.emphasised = 1;
    // Drawn alone, the emphasis must repeat exactly the shapes that DrawNet appended.
    DrawNetEmphasis(alone, kExportArea, data, style);
    style.emphasised.reset();
    ASSERT_EQ(alone.shapes.size(), emphasis.size());
    for (std::size_t i = 0; i < emphasis.size(); ++i) {
      EXPECT_TRUE(testing::SameShape(alone.shapes[i], emphasis[i])) << i;
    }
  }
  // A plane without a lineation: its circle only. Out of range, or none: nothing.
  style = {};
  // Index 4 is the plane without a lineation, so only the halo and the line are drawn: two shapes.
  style.emphasised = 4;  // " 120 40 "
  RecordingCanvas plane;
  DrawNetEmphasis(plane, kExportArea, data, style);
  EXPECT_EQ(plane.shapes.size(), 2u);
  // The fault count is one past the last index, so neither call adds anything to the plain
  // drawing.
  style.emphasised = data.faults.size();
  RecordingCanvas outside;
  DrawNet(outside, kExportArea, data, style);
  DrawNetEmphasis(outside, kExportArea, data, style);
  EXPECT_EQ(outside.shapes.size(), plain.shapes.size());
}

TEST(NetDrawing, CountNoteAddsUpToTheLinesOfTheRun) {
  const struct {
    std::vector<std::string> lines;
    std::vector<std::string> note;
  } cases[] = {
      {kRunOutput, {"6 faults drawn", "4 lines left out"}},
      {{" 90 60  90 60 N "}, {"1 fault drawn"}},
      {{" 90 60  90 60 N ", "# error in surface data [x]"}, {"1 fault drawn", "1 line left out"}},
      {{"", "# only a comment", " 1 2 3 4 5"}, {"0 faults drawn", "3 lines left out"}},
      {{}, {"0 faults drawn"}},
  };
  for (const auto& c : cases) {
    const NetData data = FromLines(c.lines);
    // Every input line is either a fault or a skipped line; the empty case gives 0 plus 0.
    EXPECT_EQ(data.faults.size() + static_cast<std::size_t>(data.skippedLines), c.lines.size());
    RecordingCanvas canvas;
    DrawNet(canvas, kExportArea, data);
    // The left-out note is omitted when nothing was skipped, and the singular forms appear at a
    // count of 1.
    EXPECT_EQ(canvas.Texts("count"), c.note) << c.lines.size() << " lines";
  }
}

TEST(NetDrawing, CrowdingSteps) {
  const NetColour normal = SenseColour('N');
  const struct {
    std::size_t faults;
    std::uint8_t alpha;
    // Each threshold is tested on both sides. Up to kManyFaults the alpha is 170, then 70 up to
    // kCrowdedFaults. Above that the batch is opaque, unsmoothed, uses 31 points per circle
    // instead of 61, and the primitive circle is drawn again. Only above kVeryCrowdedFaults do the
    // lineation points lose smoothing.
    bool crowded;  // coarse opaque tints, unsmoothed, primitive drawn again
    bool pointsSmooth;
  } cases[] = {
      {kManyFaults, 170, false, true},       {kManyFaults + 1, 70, false, true},
      {kCrowdedFaults, 70, false, true},     {kCrowdedFaults + 1, 255, true, true},
      {kVeryCrowdedFaults, 255, true, true}, {kVeryCrowdedFaults + 1, 255, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.faults);
    RecordingCanvas canvas;
    DrawNet(canvas, kExportArea, Repeated(c.faults, NormalFault()));
    ASSERT_EQ(canvas.batches.size(), 1u);
    const auto& batch = canvas.batches[0];
    EXPECT_EQ(batch.polylines.size(), c.faults);
    EXPECT_EQ(batch.polylines[0].size(), c.crowded ? 31u : 61u);
    EXPECT_EQ(batch.opaque, c.crowded);
    EXPECT_EQ(batch.smooth, !c.crowded);
    if (c.crowded) {
      // The colour lightened to 35 % of its distance from white.
      EXPECT_EQ(batch.colours[0], (NetColour{166, 206, 229, 255}));
    } else {
      EXPECT_EQ(batch.colours[0], (NetColour{normal.r, normal.g, normal.b, c.alpha}));
    }
    const auto primitives = canvas.In("great-circles", Shape::kCircle);
    EXPECT_EQ(primitives.size(), c.crowded ? 1u : 0u);
    if (c.crowded) {
      const Shape frame = canvas.In("frame", Shape::kCircle).at(0);
      // The redrawn primitive must match the frame circle's radius so it covers the rim of the
      // dense circles.
      EXPECT_EQ(primitives[0].radius, frame.radius);
    }
    const auto points = canvas.In("lineations", Shape::kCircle);
    ASSERT_EQ(points.size(), c.faults);
    EXPECT_EQ(points[0].smooth, c.pointsSmooth);
  }
}

// Measures the first shaft's length on a net of identical normal faults.
double ShaftLength(std::size_t faults) {
  RecordingCanvas canvas;
  DrawNet(canvas, kExportArea, Repeated(faults, NormalFault()));
  const Shape shaft = canvas.In("lineations", Shape::kPolyline).at(0);
  return std::hypot(shaft.points[1].x - shaft.points[0].x, shaft.points[1].y - shaft.points[0].y);
}

TEST(NetDrawing, ArrowsShrinkOnCrowdedNets) {
  const double full = ShaftLength(1);
  // At 300 faults the arrows are still full length; 1200 halves them, and the length never drops
  // below 30 % of full.
  EXPECT_GT(full, 20);
  EXPECT_DOUBLE_EQ(ShaftLength(300), full);
  EXPECT_NEAR(ShaftLength(1200), full / 2, 1e-9);
  EXPECT_NEAR(ShaftLength(100000), full * 0.3, 1e-9);  // no shorter than 30 %
}

TEST(NetDrawing, NorthIsUpAndArrowsFollowTheHangingWall) {
  const struct {
    const char* line;
    // Each expected direction is a unit vector, so only the direction of the point and of the
    // arrow is compared, not their distances.
    double pointX, pointY;  // direction of the point from the centre (screen, y down)
    double arrowX, arrowY;  // direction of the arrow
  } cases[] = {
      {" 0 60  0 60 N ", 0, -1, 0, -1},   // north of the centre, pointing away from it
      {" 90 60  90 60 R ", 1, 0, -1, 0},  // east of it, pointing back toward it
      {" 90 80   0  0 D ", 0, -1, 0, 1},  // on the north edge, hanging wall moving south
      {" 90 80 180  0 S ", 0, 1, 0, -1},  // on the south edge, moving north
  };
  for (const auto& c : cases) {
    RecordingCanvas canvas;
    DrawNet(canvas, kExportArea, FromLines({c.line}));
    const Shape frame = canvas.In("frame", Shape::kCircle).at(0);
    const Shape point = canvas.In("lineations", Shape::kCircle).at(0);
    const Shape shaft = canvas.In("lineations", Shape::kPolyline).at(0);
    // The frame circle's first point is the net centre, and everything is measured from it.
    const NetXY centre = frame.points[0], p = point.points[0];
    const double r = std::hypot(p.x - centre.x, p.y - centre.y);
    EXPECT_NEAR((p.x - centre.x) / r, c.pointX, 1e-9) << c.line;
    EXPECT_NEAR((p.y - centre.y) / r, c.pointY, 1e-9) << c.line;
    const double dx = shaft.points[1].x - shaft.points[0].x;
    const double dy = shaft.points[1].y - shaft.points[0].y;
    const double length = std::hypot(dx, dy);
    EXPECT_NEAR(dx / length, c.arrowX, 1e-9) << c.line;
    EXPECT_NEAR(dy / length, c.arrowY, 1e-9) << c.line;
  }
}

// Lineations on and near the rim in every direction and every sense, their arrows
// pointing out of the net and into it: each arrow keeps its direction, stays inside
// the primitive circle and the drawing, and clear of the "N".
TEST(NetDrawing, ArrowsAtTheRimStayInsideTheNetAndOffTheNorthLabel) {
  NetData data;
  // 24 trends times 2 plunges times 4 senses gives 192 faults, each with a shaft and a head.
  for (int trend = 0; trend < 360; trend += 15) {
    for (const double plunge : {0.0, 1.0}) {
      for (const char sense : {'N', 'R', 'D', 'S'}) {
        NetFault f;
        f.hasLineation = true;
        f.trend = trend;
        f.plunge = plunge;
        f.sense = sense;
        const bool dipSlip = sense == 'N' || sense == 'R';
        // Strike-slip faults get a dip direction 90 degrees from the trend, so the lineation lies
        // along strike on an 80-degree plane. Dip-slip faults dip 2 degrees more than the plunge.
        f.dipDirection = std::fmod(trend + (dipSlip ? 0 : 90), 360);
        f.dip = dipSlip ? plunge + 2 : 80;
        data.faults.push_back(f);
      }
    }
  }
  // Three areas, one of them offset from the origin and taller than wide, so that the bounds
  // checks do not depend on the area's origin or shape.
  for (const NetArea area : {kExportArea, NetArea{0, 0, 300, 240}, NetArea{10, 20, 300, 600}}) {
    SCOPED_TRACE(area.width);
    RecordingCanvas canvas;
    DrawNet(canvas, area, data);
    const Shape frame = canvas.In("frame", Shape::kCircle).at(0);
    const NetXY centre = frame.points[0];
    Shape north;
    for (const Shape& text : canvas.In("frame", Shape::kText)) {
      if (text.text == "N") north = text;
    }
    ASSERT_EQ(north.text, "N");
    const double size = north.textStyle.size;
    // The label box spans the estimated width of "N" around its anchor, and in height goes from a
    // multiple of the font size above the baseline to a smaller one below it.
    const double halfWidth = EstimateTextWidth("N", size, north.textStyle.bold) / 2;
    const auto onLabel = [&](NetXY p) {
      return p.x >= north.points[0].x - halfWidth && p.x <= north.points[0].x + halfWidth &&
             p.y >= north.points[0].y - 0.928 * size && p.y <= north.points[0].y + 0.236 * size;
    };
    const auto checkSegment = [&](NetXY a, NetXY b) {
      // Samples 101 evenly spaced points along each segment, ends included, since an arrow may
      // cross the label or the rim between its ends.
      for (int k = 0; k <= 100; ++k) {
        const NetXY p{a.x + (b.x - a.x) * k / 100, a.y + (b.y - a.y) * k / 100};
        EXPECT_LE(std::hypot(p.x - centre.x, p.y - centre.y), frame.radius + 1e-9);
        EXPECT_TRUE(p.x >= area.x && p.y >= area.y && p.x <= area.x + area.width &&
                    p.y <= area.y + area.height);
        EXPECT_FALSE(onLabel(p)) << p.x << " " << p.y;
      }
    };
    const auto shafts = canvas.In("lineations", Shape::kPolyline);
    const auto heads = canvas.In("lineations", Shape::kPolygon);
    ASSERT_EQ(shafts.size(), data.faults.size());
    ASSERT_EQ(heads.size(), data.faults.size());
    for (std::size_t i = 0; i < shafts.size(); ++i) {
      const auto& shaft = shafts[i].points;
      checkSegment(shaft[0], shaft[1]);
      const auto& head = heads[i].points;
      // Walks the three edges of the triangular head, wrapping from the last point back to the
      // first.
      for (std::size_t k = 0; k < head.size(); ++k) checkSegment(head[k], head[(k + 1) % 3]);
      const NetPoint want = *SlipArrow(data.faults[i]);
      const double length = std::hypot(shaft[1].x - shaft[0].x, shaft[1].y - shaft[0].y);
      EXPECT_NEAR((shaft[1].x - shaft[0].x) / length, want.x, 1e-9);
      // SlipArrow's y is compared negated because the drawing's y grows downward.
      EXPECT_NEAR((shaft[1].y - shaft[0].y) / length, -want.y, 1e-9);
    }
  }
}

// Every point of every shape and every circle in `area`.
void ExpectInside(const RecordingCanvas& canvas, const NetArea& area) {
  // The margin lets a circle's centre lie within its own radius of the edge. Non-finite
  // coordinates always fail.
  const auto inside = [&](NetXY p, double margin) {
    return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= area.x - margin &&
           p.y >= area.y - margin && p.x <= area.x + area.width + margin &&
           p.y <= area.y + area.height + margin;
  };
  for (const Shape& s : canvas.shapes) {
    for (const NetXY& p : s.points) EXPECT_TRUE(inside(p, s.radius)) << s.group << " " << s.text;
  }
  for (const auto& batch : canvas.batches) {
    for (const auto& polyline : batch.polylines) {
      // Batch polylines have no radius, so a margin of one unit is allowed.
      for (const NetXY& p : polyline) EXPECT_TRUE(inside(p, 1));
    }
  }
}

TEST(NetDrawing, LayoutKeepsTheNetAndTheTextsInTheArea) {
  NetStyle style;
  style.provenance = {"fifty-faults.txt", "2", "100"};
  NetData data = FromLines(kRunOutput);
  // Adds 99999 faults to the six parsed ones, 100005 in all, so the count text carries a long
  // number while the layout is checked.
  for (int i = 0; i < 99999; ++i) data.faults.push_back(NormalFault());
  for (const NetArea area : {NetArea{0, 0, 1000, 800}, NetArea{30, 40, 420, 300},
                             NetArea{0, 0, 2400, 1000}, NetArea{5, 5, 300, 600}}) {
    SCOPED_TRACE(area.width);
    RecordingCanvas canvas;
    DrawNet(canvas, area, data, style);
    ExpectInside(canvas, area);
    const Shape frame = canvas.In("frame", Shape::kCircle).at(0);
    // The net's right edge; every title, legend and count text must start to its right.
    const double netRight = frame.points[0].x + frame.radius;
    for (const char* group : {"title", "legend", "count"}) {
      for (const Shape& text : canvas.In(group, Shape::kText)) {
        // Right of the net, and within the area by the estimated width.
        EXPECT_GT(text.points[0].x, netRight) << text.text;
        const double width = EstimateTextWidth(text.text, text.textStyle.size, text.textStyle.bold);
        // Fit is judged by the estimated width, the same measure EstimateTextWidth gives the
        // layout.
        EXPECT_LE(text.points[0].x + width, area.x + area.width) << text.text;
        EXPECT_LE(text.points[0].y, area.y + area.height) << text.text;
      }
    }
  }
}

TEST(NetDrawing, AreaTooSmallForANetGetsTheBackgroundOnly) {
  RecordingCanvas canvas;
  DrawNet(canvas, NetArea{0, 0, 120, 100}, FromLines(kRunOutput));
  // Too small for a net: only the background group is opened, and it holds one white fill.
  EXPECT_EQ(canvas.groupsOpened, std::vector<std::string>{"background"});
  ASSERT_EQ(canvas.shapes.size(), 1u);
  EXPECT_EQ(*canvas.shapes[0].fill, (NetColour{255, 255, 255}));
  RecordingCanvas unusable;
  // A NaN width must produce no great-circle batch at all.
  DrawNet(unusable, NetArea{0, 0, NAN, 800}, FromLines(kRunOutput));
  EXPECT_TRUE(unusable.batches.empty());
}

TEST(NetDrawing, ProvenanceLinesUnderTheTitle) {
  NetStyle style;
  style.provenance = {"fifty-faults.txt", "2", "100"};
  RecordingCanvas canvas;
  DrawNet(canvas, kExportArea, FromLines(kRunOutput), style);
  EXPECT_EQ(canvas.Texts("title"),
            (std::vector<std::string>{"Equal area", "lower hemisphere", "fifty-faults.txt",
                                      "declination 2\xC2\xB0", "untilting 100 %"}));
  // The legend starts below them.
  const auto title = canvas.In("title", Shape::kText);
  EXPECT_GT(canvas.In("legend", Shape::kText).at(0).points[0].y, title.back().points[0].y);

  // Empty declination and untilting values leave out their lines altogether.
  style.provenance = {"typed input", "", ""};
  style.projection = NetProjection::EqualAngle;
  RecordingCanvas typed;
  DrawNet(typed, kExportArea, FromLines(kRunOutput), style);
  EXPECT_EQ(typed.Texts("title"),
            (std::vector<std::string>{"Equal angle", "lower hemisphere", "typed input"}));

  // A name longer than the column is shortened, on a letter boundary.
  style.provenance = {std::string(80, 'x') + "\xC3\xA9t\xC3\xA9.txt", "", ""};
  RecordingCanvas longName;
  DrawNet(longName, kExportArea, FromLines(kRunOutput), style);
  const std::string shown = longName.Texts("title").at(2);
  EXPECT_LT(shown.size(), 60u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6");
  EXPECT_EQ(shown.substr(0, 10), "xxxxxxxxxx");

  // With drawTitle off, the title group holds no texts, provenance included.
  style.drawTitle = false;
  RecordingCanvas untitled;
  DrawNet(untitled, kExportArea, FromLines(kRunOutput), style);
  EXPECT_TRUE(untitled.Texts("title").empty());
}

TEST(NetDrawing, ValuesNoConverterWritesStillDrawFinitely) {
  // Huge, negative and tiny angles that still parse as faults must not produce infinite or NaN
  // coordinates, nor any shape outside the area.
  const NetData data = FromLines({" 1e308 30  45 20 N ", " -1e308 1e308 1e308 -1e308 D ",
                                  " 120 30 1e300 90 S ", " 0.000001 0 0 0 R "});
  ASSERT_EQ(data.faults.size(), 4u);
  RecordingCanvas canvas;
  DrawNet(canvas, kExportArea, data);
  ExpectInside(canvas, kExportArea);
}

TEST(NetDrawing, TextWidthEstimate) {
  // Qt measures "sinistral 00000" in DejaVu Sans at 100 pixels as 742.3.
  EXPECT_NEAR(EstimateTextWidth("sinistral 00000", 100, false), 742.3, 1);
  // Bold text is estimated wider than regular text of the same size, and an empty string has zero
  // width.
  EXPECT_GT(EstimateTextWidth("Equal area", 17, true), EstimateTextWidth("Equal area", 17, false));
  EXPECT_EQ(EstimateTextWidth("", 17, false), 0);
  EXPECT_DOUBLE_EQ(EstimateTextWidth("\xC3\xA9", 10, false), 7);       // é: 0.7 em
  EXPECT_DOUBLE_EQ(EstimateTextWidth("\xE5\xB1\xB1", 10, false), 10);  // 山: 1 em
  EXPECT_DOUBLE_EQ(EstimateTextWidth("\xFF\xC3", 10, false), 20);      // stray bytes: U+FFFD each
  EXPECT_DOUBLE_EQ(EstimateTextWidth("\xF0\x9F\x98\x80", 10, false), 10);  // one emoji
}

TEST(NetDrawing, FileFormatByExtension) {
  const struct {
    const char* name;
    NetFileFormat format;
  } cases[] = {
      {"net.svg", NetFileFormat::Svg},      {"NET.SVG", NetFileFormat::Svg},
      {"a.b/net.Png", NetFileFormat::Png},  {"net.png.txt", NetFileFormat::Unknown},
      {"net", NetFileFormat::Unknown},      {"svg", NetFileFormat::Unknown},
      {"net.svg/", NetFileFormat::Unknown}, {"dir.svg/net", NetFileFormat::Unknown},
      {"net.", NetFileFormat::Unknown},     {"", NetFileFormat::Unknown},
  };
  // The extension is matched without regard to case and only on the last path component. A
  // trailing slash, an extension on a directory, a bare dot or no dot at all gives Unknown.
  for (const auto& c : cases) EXPECT_EQ(NetFileFormatOf(c.name), c.format) << c.name;
}

}  // namespace
}  // namespace orvane
