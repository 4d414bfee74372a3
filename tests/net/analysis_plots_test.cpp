// The analysis plots, checked on a recording of their canvas calls: a site made from a
// known stress tensor, and what each plot must show of its analysis.
#include "analysis_plots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/small_linear_algebra.h"
#include "recording_canvas.h"

namespace orvane {
namespace {

using analysis::FaultSlip;
using analysis::SiteAnalysis;
using testing::RecordingCanvas;
using testing::Shape;

constexpr double kPi = 3.14159265358979323846;

Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Faults of random planes slipping exactly along the resolved shear of sigma1 030/20,
// sigma3 near 130/30, phi 0.4 (a strike-slip to transtensional tensor), with every
// `noisy`-th fault's slip turned by 60 degrees within its plane, so that the misfits
// spread over the histogram.
std::vector<FaultSlip> KnownSite(int count, int noisy = 0) {
  const Vector3 s1 = DirectionOf(30, 20);
  const Vector3 s3 = UnitOf(ProjectedOntoPlane(DirectionOf(130, 30), s1));
  const Vector3 s2 = Cross(s3, s1);
  analysis::RandomGenerator random(7);
  std::vector<FaultSlip> faults;
  while (static_cast<int>(faults.size()) < count) {
    Vector3 n = {2 * random.Unit() - 1, 2 * random.Unit() - 1, 2 * random.Unit() - 1};
    const double length = LengthOf(n);
    if (length < 0.1 || length > 1) continue;
    n = UnitOf(n);
    if (n[2] > 0) n = {-n[0], -n[1], -n[2]};  // upward, into the hanging wall
    Vector3 t;
    for (std::size_t i = 0; i < 3; ++i) t[i] = s1[i] * Dot(s1, n) + 0.4 * s2[i] * Dot(s2, n);
    const double normal = Dot(t, n);
    Vector3 slip = {normal * n[0] - t[0], normal * n[1] - t[1], normal * n[2] - t[2]};
    if (LengthOf(slip) < 0.1) continue;
    slip = UnitOf(slip);
    if (noisy > 0 && faults.size() % static_cast<std::size_t>(noisy) == 0) {
      const Vector3 side = Cross(n, slip);
      for (std::size_t i = 0; i < 3; ++i) slip[i] = 0.5 * slip[i] + 0.8660254037844386 * side[i];
    }
    faults.push_back({static_cast<long>(faults.size()) + 1, n, slip});
  }
  return faults;
}

SiteAnalysis Analyse(const std::vector<FaultSlip>& faults, int bootstrap = 200) {
  analysis::AnalysisOptions options;
  options.bootstrap = bootstrap;
  options.gridSize = 5000;
  return analysis::AnalyseSlips(faults, options);
}

constexpr NetArea kArea{0, 0, 800, 560};

RecordingCanvas Draw(const SiteAnalysis& site, PlotKind kind, const PlotOptions& options = {}) {
  RecordingCanvas canvas;
  DrawAnalysisPlot(canvas, kArea, site, kind, options);
  EXPECT_EQ(canvas.openGroups, 0);
  return canvas;
}

// The net's placement, read from its primitive circle (the frame's first circle).
NetPlacement PlacementOf(const RecordingCanvas& canvas) {
  const auto circles = canvas.In("frame", Shape::kCircle);
  EXPECT_FALSE(circles.empty());
  if (circles.empty()) return {};
  return {circles[0].points[0], circles[0].radius};
}

NetXY Centroid(const std::vector<NetXY>& points) {
  NetXY c{0, 0};
  for (const NetXY& p : points) {
    c.x += p.x / static_cast<double>(points.size());
    c.y += p.y / static_cast<double>(points.size());
  }
  return c;
}

double AxialDegrees(const Vector3& a, const Vector3& b) {
  const double c = std::min(1.0, std::fabs(Dot(UnitOf(a), UnitOf(b))));
  return std::acos(c) * 180 / kPi;
}

bool LegendHas(const RecordingCanvas& canvas, const std::string& text) {
  for (const std::string& t : canvas.Texts("legend")) {
    if (t.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(AnalysisPlots, StressSymbolsConesAndShmaxSitOnTheResult) {
  const SiteAnalysis site = Analyse(KnownSite(60));
  ASSERT_TRUE(site.michael.computed && site.michael.hasConfidence && site.michael.shmaxDefined);
  for (const NetProjection projection : {NetProjection::EqualArea, NetProjection::EqualAngle}) {
    PlotOptions options;
    options.projection = projection;
    const RecordingCanvas canvas = Draw(site, PlotKind::Stress, options);
    const NetPlacement net = PlacementOf(canvas);
    const auto at = [&](const Vector3& v) {
      return net.ToCanvas(
          ProjectDirection(analysis::AxisOf(v).trend, analysis::AxisOf(v).plunge, projection));
    };
    EXPECT_EQ(canvas.Texts("projection"),
              std::vector<std::string>{projection == NetProjection::EqualArea
                                           ? "equal area, lower hemisphere"
                                           : "equal angle, lower hemisphere"});
    // Drawn sigma3, sigma2, sigma1: a circle, a triangle and a square.
    const auto polygons = canvas.In("axes", Shape::kPolygon);
    const auto circles = canvas.In("axes", Shape::kCircle);
    ASSERT_EQ(polygons.size(), 2u);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(polygons[0].points.size(), 3u);  // sigma2
    EXPECT_EQ(polygons[1].points.size(), 4u);  // sigma1
    const NetXY expected[3] = {at(site.michael.sigma1), at(site.michael.sigma2),
                               at(site.michael.sigma3)};
    const NetXY drawn[3] = {Centroid(polygons[1].points), Centroid(polygons[0].points),
                            circles[0].points[0]};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(drawn[i].x, expected[i].x, 1e-6) << "sigma" << i + 1;
      EXPECT_NEAR(drawn[i].y, expected[i].y, 1e-6) << "sigma" << i + 1;
    }
    // Each cone's points lie at its half-angle from its axis, across the rim too.
    const auto cones = canvas.In("confidence", Shape::kPolyline);
    ASSERT_GE(cones.size(), 3u);
    const Vector3 axes[3] = {site.michael.sigma1, site.michael.sigma2, site.michael.sigma3};
    const double halfAngles[3] = {site.michael.confidence.sigma1, site.michael.confidence.sigma2,
                                  site.michael.confidence.sigma3};
    for (const Shape& cone : cones) {
      const Vector3 first = DirectionAtPoint(net.FromCanvas(cone.points[0]), projection);
      int axis = 0;
      for (int i = 1; i < 3; ++i) {
        if (std::fabs(AxialDegrees(first, axes[i]) - halfAngles[i]) <
            std::fabs(AxialDegrees(first, axes[axis]) - halfAngles[axis])) {
          axis = i;
        }
      }
      for (const NetXY& p : cone.points) {
        const Vector3 v = DirectionAtPoint(net.FromCanvas(p), projection);
        EXPECT_NEAR(AxialDegrees(v, axes[axis]), halfAngles[axis], 0.05);
      }
    }
    // SHmax: two arrows outside the rim pointing at the centre along its azimuth.
    const auto heads = canvas.In("shmax", Shape::kPolygon);
    ASSERT_EQ(heads.size(), 2u);
    for (const Shape& head : heads) {
      const NetXY tip = head.points[0];
      const double dx = tip.x - net.centre.x, dy = net.centre.y - tip.y;
      EXPECT_GT(std::hypot(dx, dy), net.radius);
      double azimuth = std::atan2(dx, dy) * 180 / kPi;
      azimuth = std::fmod(azimuth + 360, 180);
      EXPECT_NEAR(std::min(std::fabs(azimuth - site.michael.shmax),
                           180 - std::fabs(azimuth - site.michael.shmax)),
                  0, 1e-6);
    }
  }
}

TEST(AnalysisPlots, StressLegendAndTheOtherMethods) {
  const SiteAnalysis site = Analyse(KnownSite(30));
  const RecordingCanvas canvas = Draw(site, PlotKind::Stress);
  // Angelier's and the iterative sigma1 and sigma3, each marked with its initial.
  EXPECT_EQ(canvas.In("other-methods", Shape::kPolyline).size(), 2u);  // open squares
  EXPECT_EQ(canvas.In("other-methods", Shape::kCircle).size(), 2u);
  EXPECT_EQ(canvas.Texts("other-methods"), (std::vector<std::string>{"a", "a", "i", "i"}));
  EXPECT_TRUE(LegendHas(canvas, std::string(site.michael.regime)));
  EXPECT_TRUE(LegendHas(canvas, "SHmax "));
  EXPECT_TRUE(LegendHas(canvas, "95 % cones"));
  // The iterative method finds the exact tensor: its phi and the regime of phi 0.4
  // with sigma2 steepest (R' = 2 - 0.4).
  PlotOptions iterative;
  iterative.method = StressMethod::Iterative;
  const RecordingCanvas exact = Draw(site, PlotKind::Stress, iterative);
  EXPECT_TRUE(LegendHas(exact, "\xCF\x86 0.40"));
  EXPECT_TRUE(LegendHas(exact, "pure strike-slip, R\xE2\x80\xB2 1.60"));
  EXPECT_FALSE(LegendHas(exact, "95 % cones"));
  EXPECT_EQ(exact.Texts("other-methods"), (std::vector<std::string>{"m", "m", "a", "a"}));

  // A method that could not be computed says why and draws no axes.
  const SiteAnalysis few = Analyse(KnownSite(2));
  const RecordingCanvas none = Draw(few, PlotKind::Stress);
  EXPECT_TRUE(none.In("axes", Shape::kPolygon).empty());
  EXPECT_TRUE(LegendHas(none, "needs at least 4 faults on distinct planes"));
  for (const PlotKind kind : kPlotKinds) Draw(few, kind);  // and nothing else fails
}

TEST(AnalysisPlots, DihedraShadingIsDarkestAtTheMaximum) {
  const SiteAnalysis site = Analyse(KnownSite(40), 0);
  const auto& rd = site.rightDihedra;
  ASSERT_TRUE(rd.computed);
  const RecordingCanvas canvas = Draw(site, PlotKind::Dihedra);
  const NetPlacement net = PlacementOf(canvas);
  const auto shading = canvas.In("shading", Shape::kPolygon);
  ASSERT_FALSE(shading.empty());
  // The darkest grey drawn is the band of the maximum percentage.
  std::uint8_t darkest = 255;
  for (const Shape& s : shading) darkest = std::min(darkest, s.fill->r);
  const int band = std::min(9, static_cast<int>(rd.compressionPercent / 10));
  EXPECT_EQ(darkest, 255 - band * 255 / 9);
  // The maximum lies in (or within a cell of) a run of that grey.
  const NetXY at = net.ToCanvas(ProjectVector(rd.compression, NetProjection::EqualArea));
  const double cell = net.radius * 2 / 120;
  bool inside = false;
  for (const Shape& s : shading) {
    if (s.fill->r != darkest) continue;
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const NetXY& p : s.points) {
      left = std::min(left, p.x), right = std::max(right, p.x);
      top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    inside |=
        at.x >= left - cell && at.x <= right + cell && at.y >= top - cell && at.y <= bottom + cell;
  }
  EXPECT_TRUE(inside);
  // The mark of the maximum is drawn there, and the scale has its ten bands.
  const auto marks = canvas.In("maxima", Shape::kPolygon);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_NEAR(Centroid(marks[0].points).x, at.x, 1e-6);
  EXPECT_NEAR(Centroid(marks[0].points).y, at.y, 1e-6);
  EXPECT_EQ(canvas.In("scale", Shape::kPolygon).size(), 10u);
}

// The faults a histogram's bars stand for, from their heights and the y axis.
double BarTotal(const RecordingCanvas& canvas) {
  double zero = 0, top = 0, topValue = 0;
  for (const Shape& t : canvas.In("frame", Shape::kText)) {
    if (t.textStyle.centred || t.text.empty() ||
        t.text.find_first_not_of("0123456789") != std::string::npos) {
      continue;  // the x axis' labels, or no count
    }
    const double value = std::stod(t.text);
    if (value == 0) zero = t.points[0].y;
    if (value > topValue) {
      topValue = value;
      top = t.points[0].y;
    }
  }
  const double perFault = (zero - top) / topValue;
  double total = 0;
  for (const Shape& bar : canvas.In("bars", Shape::kPolygon)) {
    total += (bar.points[0].y - bar.points[2].y) / perFault;
  }
  return total;
}

TEST(AnalysisPlots, MisfitHistogramCountsEveryFault) {
  const SiteAnalysis site = Analyse(KnownSite(50, 7), 0);
  const RecordingCanvas canvas = Draw(site, PlotKind::Misfit);
  EXPECT_NEAR(BarTotal(canvas), 50, 1e-6);
  // Exact slip has no misfit under the iterative method's tensor: one bar, 0-10.
  PlotOptions iterative;
  iterative.method = StressMethod::Iterative;
  const SiteAnalysis exact = Analyse(KnownSite(25), 0);
  const RecordingCanvas one = Draw(exact, PlotKind::Misfit, iterative);
  ASSERT_EQ(one.In("bars", Shape::kPolygon).size(), 1u);
  EXPECT_NEAR(BarTotal(one), 25, 1e-6);
  EXPECT_TRUE(LegendHas(one, "over 45\xC2\xB0 (poor): 0"));
}

TEST(AnalysisPlots, MohrPointsLieBetweenTheCircles) {
  const SiteAnalysis site = Analyse(KnownSite(80, 5), 0);
  for (const StressMethod method :
       {StressMethod::Michael, StressMethod::Angelier, StressMethod::Iterative}) {
    PlotOptions options;
    options.method = method;
    const RecordingCanvas canvas = Draw(site, PlotKind::Mohr, options);
    const auto arcs = canvas.In("circles", Shape::kPolyline);
    ASSERT_EQ(arcs.size(), 3u);
    struct Arc {
      double x, y, r;
    };
    std::vector<Arc> circles;
    for (const Shape& a : arcs) {  // from sigma-high at its right to sigma-low at its left
      circles.push_back({(a.points.front().x + a.points.back().x) / 2, a.points.front().y,
                         (a.points.front().x - a.points.back().x) / 2});
    }
    const auto points = canvas.In("faults", Shape::kCircle);
    ASSERT_EQ(points.size(), 80u);
    for (const Shape& p : points) {
      const NetXY q = p.points[0];
      EXPECT_LE(q.y, circles[0].y + 1e-9);
      EXPECT_LE(std::hypot(q.x - circles[0].x, q.y - circles[0].y), circles[0].r + 1e-6);
      for (int i = 1; i < 3; ++i) {
        EXPECT_GE(std::hypot(q.x - circles[i].x, q.y - circles[i].y), circles[i].r - 1e-6);
      }
    }
  }
}

TEST(AnalysisPlots, KinematicsAndHoeppenerTurnToContoursForLargeSets) {
  const SiteAnalysis small = Analyse(KnownSite(40), 0);
  const RecordingCanvas few = Draw(small, PlotKind::Kinematics);
  // Per fault a P (filled) and a T (open) circle, the contours and the interval.
  const auto symbols = few.In("fault-axes", Shape::kCircle);
  ASSERT_EQ(symbols.size(), 80u);
  EXPECT_FALSE(symbols[0].fill);
  EXPECT_TRUE(symbols[79].fill);
  EXPECT_FALSE(few.In("density", Shape::kPolyline).empty());
  EXPECT_TRUE(LegendHas(few, "P density, every 2\xCF\x83"));
  EXPECT_TRUE(LegendHas(few, "Kamb"));
  EXPECT_EQ(few.Texts("site-axes"), (std::vector<std::string>{"T", "B", "P"}));
  const RecordingCanvas poles = Draw(small, PlotKind::Hoeppener);
  EXPECT_EQ(poles.In("poles", Shape::kCircle).size(), 40u);
  EXPECT_TRUE(LegendHas(poles, "movement of the hanging"));

  const std::vector<FaultSlip> many = KnownSite(static_cast<int>(kDensityFaults) + 1);
  const SiteAnalysis large = Analyse(many, 0);
  const RecordingCanvas dense = Draw(large, PlotKind::Kinematics);
  EXPECT_TRUE(dense.In("fault-axes", Shape::kCircle).empty());
  EXPECT_FALSE(dense.In("density", Shape::kPolyline).empty());
  std::vector<Vector3> p;
  for (const auto& a : large.faultAxes) p.push_back(a.p);
  const std::string interval =
      std::to_string(static_cast<int>(DensityGrid(p, NetProjection::EqualArea).Interval()));
  EXPECT_TRUE(LegendHas(dense, "P density, every " + interval + "\xCF\x83")) << interval;
  const RecordingCanvas densePoles = Draw(large, PlotKind::Hoeppener);
  EXPECT_TRUE(densePoles.In("poles", Shape::kCircle).empty());
  EXPECT_FALSE(densePoles.In("density", Shape::kPolyline).empty());
}

// Where contours stand for a large set's faults, the fault pointed at still shows:
// drawn last on each net, over the contours, along its own plane, with its slip
// arrow, and its point on the Mohr diagram; DrawAnalysisEmphasis alone paints the same,
// for one plot or the grid.
TEST(AnalysisPlots, EmphasisedFaultIsDrawnLastOverTheContours) {
  const std::vector<FaultSlip> many = KnownSite(static_cast<int>(kDensityFaults) + 1);
  const SiteAnalysis large = Analyse(many, 0);
  const FaultSlip& chosen = many[1234];
  PlotOptions options;
  options.emphasisedLine = chosen.line;
  for (const PlotKind kind :
       {PlotKind::Kinematics, PlotKind::Hoeppener, PlotKind::Stress, PlotKind::Dihedra}) {
    const RecordingCanvas canvas = Draw(large, kind, options);
    EXPECT_EQ(canvas.groupsOpened.back(), "emphasis") << PlotKindName(kind);
    if (kind == PlotKind::Kinematics || kind == PlotKind::Hoeppener) {
      EXPECT_FALSE(canvas.In("density", Shape::kPolyline).empty());
    }
    const std::vector<Shape> emphasis = canvas.From("emphasis");
    ASSERT_GE(emphasis.size(), 4u);
    const Shape& circle = emphasis[1];
    EXPECT_EQ(circle.stroke->colour, kEmphasisColour);
    EXPECT_EQ(circle.stroke->width, kEmphasisWidth);
    // Every point of the circle is a direction in the fault's plane.
    const NetPlacement net = PlacementOf(canvas);
    for (const NetXY& q : circle.points) {
      const Vector3 v = DirectionAtPoint(net.FromCanvas(q), NetProjection::EqualArea);
      EXPECT_NEAR(Dot(v, chosen.normal), 0, 1e-6);
    }
    // The lineation's point lies where the slip plots, and the arrow is there.
    const NetXY at = net.ToCanvas(ProjectVector(chosen.slip, NetProjection::EqualArea));
    EXPECT_NEAR(emphasis.back().points[0].x, at.x, 1e-9);
    EXPECT_NEAR(emphasis.back().points[0].y, at.y, 1e-9);
    EXPECT_EQ(std::count_if(emphasis.begin(), emphasis.end(),
                            [](const Shape& s) {
                              return s.kind == Shape::kPolygon && s.fill == kEmphasisColour;
                            }),
              1);

    RecordingCanvas alone;
    DrawAnalysisEmphasis(alone, kArea, large, kind, options);
    ASSERT_EQ(alone.shapes.size(), emphasis.size());
    for (std::size_t i = 0; i < emphasis.size(); ++i) {
      EXPECT_TRUE(testing::SameShape(alone.shapes[i], emphasis[i])) << i;
    }
  }
  // On the Mohr diagram its point, where the diagram draws it, larger and last; nothing
  // on the misfit histogram, nor for a line not analysed.
  const RecordingCanvas mohr = Draw(large, PlotKind::Mohr, options);
  EXPECT_EQ(mohr.groupsOpened.back(), "emphasis");
  const std::vector<Shape> mohrEmphasis = mohr.From("emphasis");
  ASSERT_EQ(mohrEmphasis.size(), 1u);
  const Shape drawnPoint = mohr.In("faults", Shape::kCircle).at(1234);
  EXPECT_EQ(mohrEmphasis[0].points[0].x, drawnPoint.points[0].x);
  EXPECT_EQ(mohrEmphasis[0].points[0].y, drawnPoint.points[0].y);
  EXPECT_EQ(mohrEmphasis[0].fill, kEmphasisColour);
  EXPECT_GT(mohrEmphasis[0].radius, drawnPoint.radius);
  EXPECT_TRUE(Draw(large, PlotKind::Misfit, options).From("emphasis").empty());
  PlotOptions absent;
  absent.emphasisedLine = static_cast<long>(many.size()) + 5;
  EXPECT_TRUE(Draw(large, PlotKind::Kinematics, absent).From("emphasis").empty());
  // The grid: the four nets' emphases, each as its panel draws it.
  RecordingCanvas grid;
  DrawAnalysisPlots(grid, kArea, large, options);
  RecordingCanvas gridAlone;
  DrawAnalysisEmphasis(gridAlone, kArea, large, std::nullopt, options);
  std::vector<Shape> drawn;
  for (const Shape& s : grid.shapes) {
    if (s.group == "emphasis") drawn.push_back(s);
  }
  ASSERT_EQ(gridAlone.shapes.size(), drawn.size());
  EXPECT_EQ(std::count(grid.groupsOpened.begin(), grid.groupsOpened.end(), "emphasis"), 5);
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_TRUE(testing::SameShape(gridAlone.shapes[i], drawn[i])) << i;
  }
}

TEST(DensityGrid, UniformIsThreeSigmaClusterPeaksAtItsAxisAndRimsWrap) {
  // Evenly spread axes: the uniform density everywhere, 3 sigma up to 1,000 axes and
  // sqrt(9 n / 1000) sigma beyond, where the smoothing stops narrowing.
  for (const auto& [count, expected] : {std::pair{600, 3.0}, std::pair{4000, 6.0}}) {
    std::vector<Vector3> spread;
    for (int i = 0; i < count; ++i) {
      const double z = (i + 0.5) / count, r = std::sqrt(1 - z * z);
      const double a = i * 2.399963229728653;
      spread.push_back({r * std::cos(a), r * std::sin(a), z});
    }
    const DensityGrid uniform(spread, NetProjection::EqualArea);
    EXPECT_EQ(uniform.Count(), static_cast<std::size_t>(count));
    EXPECT_NEAR(uniform.Uniform(), expected, 0.01);
    for (int row = 0; row < uniform.Size(); row += 8) {
      for (int column = 0; column < uniform.Size(); column += 8) {
        const NetPoint q = uniform.Node(column, row);
        if (q.x * q.x + q.y * q.y > 1) continue;
        EXPECT_NEAR(uniform.At(column, row), expected, expected * 0.15) << column << " " << row;
      }
    }
    EXPECT_EQ(uniform.Interval(), 2);
  }

  // Axes around 045/30: the peak is at the node nearest it.
  std::vector<Vector3> cluster;
  for (int i = 0; i < 200; ++i) cluster.push_back(DirectionOf(45 + (i % 7 - 3), 30 + (i % 5 - 2)));
  const DensityGrid peak(cluster, NetProjection::EqualArea);
  const NetPoint centre = ProjectDirection(45, 30, NetProjection::EqualArea);
  int best = 0;
  for (int i = 1; i < peak.Size() * peak.Size(); ++i) {
    if (peak.At(i % peak.Size(), i / peak.Size()) > peak.At(best % peak.Size(), best / peak.Size()))
      best = i;
  }
  const NetPoint top = peak.Node(best % peak.Size(), best / peak.Size());
  EXPECT_LT(std::hypot(top.x - centre.x, top.y - centre.y), 2.0 / (peak.Size() - 1) * 1.5);
  EXPECT_EQ(peak.Maximum(), peak.At(best % peak.Size(), best / peak.Size()));

  // Horizontal east-west axes, given either way: the east and west rims alike.
  std::vector<Vector3> horizontal;
  for (int i = 0; i < 300; ++i) horizontal.push_back({0, i % 3 == 0 ? -1.0 : 1.0, 0});
  const DensityGrid rims(horizontal, NetProjection::EqualArea);
  const int middle = rims.Size() / 2;
  EXPECT_GT(rims.At(rims.Size() - 1, middle), 0);
  EXPECT_NEAR(rims.At(0, middle), rims.At(rims.Size() - 1, middle), 1e-9);
  EXPECT_NEAR(rims.At(middle - 3, middle), 0, 1e-3);  // nothing near the centre
}

TEST(AnalysisPlots, SvgIsTheSameForTheSameSiteAndNamesItsParts) {
  const SiteAnalysis site = Analyse(KnownSite(30));
  const std::vector<SitePlots> sites = {{"north <wall>", &site}, {"south", &site}};
  const auto svg = [&](std::optional<PlotKind> kind) {
    std::string out;
    WriteAnalysisPlotsSvg([&out](std::string_view bytes) { out += bytes; }, sites, kind);
    return out;
  };
  const std::string grid = svg(std::nullopt);
  EXPECT_EQ(grid, svg(std::nullopt));
  EXPECT_NE(grid.find("width=\"2400\" height=\"2240\""), std::string::npos);
  EXPECT_NE(grid.find("north &lt;wall&gt;: Mohr diagram"), std::string::npos);
  EXPECT_NE(grid.find("south: Stress axes"), std::string::npos);
  for (const PlotKind kind : kPlotKinds) {
    EXPECT_NE(grid.find("<g class=\"" + std::string(PlotKindName(kind)) + "\">"),
              std::string::npos);
    EXPECT_EQ(PlotKindOf(PlotKindName(kind)), kind);
  }
  EXPECT_EQ(PlotKindOf("Stress"), std::nullopt);
  EXPECT_EQ(PlotKindOf(""), std::nullopt);
  const std::string one = svg(PlotKind::Mohr);
  EXPECT_NE(one.find("width=\"800\" height=\"1120\""), std::string::npos);
  EXPECT_EQ(one.find("Stress axes"), std::string::npos);
}

TEST(AnalysisPlots, AreasTooSmallOrNotFiniteDrawNoPlot) {
  const SiteAnalysis site = Analyse(KnownSite(20), 0);
  const double nan = std::nan("");
  for (const NetArea& area : {NetArea{0, 0, 60, 40}, NetArea{0, 0, 0, 0}, NetArea{nan, 0, 800, 560},
                              NetArea{0, 0, 1e300 * 1e10, 560}}) {
    for (const PlotKind kind : kPlotKinds) {
      RecordingCanvas canvas;
      DrawAnalysisPlot(canvas, area, site, kind);
      EXPECT_EQ(canvas.openGroups, 0);
      for (const std::string& group : canvas.groupsOpened) {
        EXPECT_TRUE(group == "background" || group == "title") << group;
      }
    }
  }
}

}  // namespace
}  // namespace orvane
