#include "analysis_plots.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>

#include "angles.h"
#include "text.h"

namespace orvane {

namespace {

using analysis::FaultSlip;
using analysis::SiteAnalysis;
using analysis::StressResult;

constexpr NetColour kBlack{0, 0, 0};
constexpr NetColour kWhite{255, 255, 255};
constexpr NetColour kGrey{120, 120, 120};
constexpr NetColour kFaint{150, 150, 150, 200};
// The stereonet's colours (net_drawing.cpp): reverse for compression, normal for
// extension, dextral for the intermediate axis.
constexpr NetColour kCompression{213, 94, 0};
constexpr NetColour kCompressionDark{164, 72, 0};
constexpr NetColour kExtension{0, 114, 178};
constexpr NetColour kExtensionDark{0, 88, 137};
constexpr NetColour kIntermediate{0, 158, 115};
constexpr NetColour kIntermediateDark{0, 122, 88};

// DejaVu Sans, as the stereonet lays out its texts.
constexpr double kAscent = 0.928;
constexpr double kLineHeight = 1.164;

// ---- Texts -------------------------------------------------------------------

std::string Digits(long long v) {
  char digits[24];
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}

// `v` with `decimals` decimals, rounded half away from zero, written from integers
// so that no locale reaches it; "-" for what is not finite.
std::string Fixed(double v, int decimals) {
  if (!std::isfinite(v) || std::fabs(v) > 1e12) return "-";
  long long scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const long long n = std::llround(std::fabs(v) * static_cast<double>(scale));
  std::string text = (v < 0 && n != 0) ? "-" : "";
  text += Digits(n / scale);
  if (decimals > 0) {
    std::string fraction = Digits(n % scale);
    text += '.';
    text += std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
  }
  return text;
}

// "045/12": trend in three digits and plunge, whole degrees.
std::string AxisText(const Vector3& v) {
  const analysis::Axis a = analysis::AxisOf(v);
  long trend = std::lround(a.trend) % 360;
  const long plunge = std::lround(a.plunge);
  std::string t = Digits(trend);
  return std::string(3 - std::min<std::size_t>(3, t.size()), '0') + t + "/" +
         (plunge < 10 ? "0" : "") + Digits(plunge);
}

const std::string kDegree = "\xC2\xB0";
const std::string kSigma = "\xCF\x83";  // σ
const std::string kPhi = "\xCF\x86";    // φ
const std::string kTau = "\xCF\x84";    // τ

// ---- Symbols -----------------------------------------------------------------

enum class Mark { Square, Triangle, Circle, OpenCircle, OpenSquare, Line, Swatch, Arrow, None };

void DrawMark(NetCanvas& canvas, Mark mark, NetXY p, double size, NetColour fill, NetColour outline,
              double width = 1) {
  const NetStroke stroke{outline, width};
  switch (mark) {
    case Mark::Square:
    case Mark::OpenSquare:
    case Mark::Swatch: {
      const double h = mark == Mark::Swatch ? size : size * 0.82;
      const NetXY square[] = {
          {p.x - h, p.y - h}, {p.x + h, p.y - h}, {p.x + h, p.y + h}, {p.x - h, p.y + h}};
      if (mark == Mark::OpenSquare) {
        const NetXY closed[] = {square[0], square[1], square[2], square[3], square[0]};
        canvas.Polyline(closed, stroke);
      } else {
        canvas.Polygon(square, stroke, fill);
      }
      break;
    }
    case Mark::Triangle: {
      const NetXY triangle[] = {{p.x, p.y - size * 1.1},
                                {p.x + size * 0.95, p.y + size * 0.55},
                                {p.x - size * 0.95, p.y + size * 0.55}};
      canvas.Polygon(triangle, stroke, fill);
      break;
    }
    case Mark::Circle:
      canvas.Circle(p, size * 0.9, stroke, fill);
      break;
    case Mark::OpenCircle:
      canvas.Circle(p, size * 0.9, stroke, std::nullopt);
      break;
    case Mark::Line: {
      const NetXY line[] = {{p.x - size, p.y}, {p.x + size, p.y}};
      canvas.Polyline(line, stroke);
      break;
    }
    case Mark::Arrow: {
      const NetXY shaft[] = {{p.x - size, p.y}, {p.x + size * 0.3, p.y}};
      canvas.Polyline(shaft, stroke);
      const NetXY head[] = {{p.x + size, p.y},
                            {p.x + size * 0.2, p.y - size * 0.45},
                            {p.x + size * 0.2, p.y + size * 0.45}};
      canvas.Polygon(head, stroke, fill);
      break;
    }
    case Mark::None:
      break;
  }
}

struct LegendLine {
  Mark mark = Mark::None;
  NetColour fill;
  NetColour outline;
  std::string text;
  bool bold = false;
  double width = 1;
};

// ---- Layout ------------------------------------------------------------------

// A panel: the title line, the plot's square on the left, the legend column right.
struct Panel {
  NetArea area;
  double fontSize = 12;
  double lineHeight = 14;
  double ascent = 11;
  NetArea plot;  // square
  double legendX = 0;
  double legendY = 0;
  double right = 0;
  bool fits = false;
};

Panel LayOutPanel(const NetArea& area) {
  Panel p;
  p.area = area;
  if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) ||
      !std::isfinite(area.height)) {
    return p;
  }
  p.fontSize = std::trunc(std::clamp(std::min(area.width, area.height) / 38, 10.0, 16.0));
  p.lineHeight = kLineHeight * p.fontSize;
  p.ascent = kAscent * p.fontSize;
  const double top = area.y + p.lineHeight * 2;  // below the title
  const double side =
      std::min(area.height - (top - area.y) - p.lineHeight * 0.5, area.width * 0.58 - p.lineHeight);
  p.fits = side >= 40;
  if (!p.fits) return p;
  p.plot = {area.x + p.lineHeight * 0.5, top, side, side};
  p.legendX = p.plot.x + side + p.fontSize * 1.5;
  p.legendY = top;
  p.right = area.x + area.width;
  return p;
}

void DrawBackground(NetCanvas& canvas, const NetArea& area) {
  canvas.BeginGroup("background", false);
  const NetXY corners[] = {{area.x, area.y},
                           {area.x + area.width, area.y},
                           {area.x + area.width, area.y + area.height},
                           {area.x, area.y + area.height}};
  canvas.Polygon(corners, std::nullopt, kWhite);
  canvas.EndGroup();
}

void DrawTitle(NetCanvas& canvas, const Panel& p, const std::string& title) {
  canvas.BeginGroup("title", true);
  canvas.Text({p.area.x + p.lineHeight * 0.5, p.area.y + p.lineHeight * 0.5 + p.ascent}, title,
              {p.fontSize * 1.15, true, false, kBlack});
  canvas.EndGroup();
}

void DrawLegend(NetCanvas& canvas, const Panel& p, const std::vector<LegendLine>& lines) {
  canvas.BeginGroup("legend", true);
  double y = p.legendY;
  const double indent = p.fontSize * 1.6;
  for (const LegendLine& line : lines) {
    if (line.text.empty()) {
      y += p.lineHeight * 0.6;
      continue;
    }
    const double x = line.mark == Mark::None ? p.legendX : p.legendX + indent;
    DrawMark(canvas, line.mark, {p.legendX + indent * 0.4, y + p.lineHeight * 0.45},
             p.fontSize * 0.4, line.fill, line.outline, line.width);
    canvas.Text({x, y + p.ascent}, line.text, {p.fontSize, line.bold, false, kBlack});
    y += p.lineHeight * 1.25;
  }
  canvas.EndGroup();
}

// The net inside the plot square, with room around it for "N" and the SHmax arrows.
NetPlacement PlaceInPlot(const Panel& p) {
  const double radius = p.plot.width / 2 - p.lineHeight * 2.2;
  return {{p.plot.x + p.plot.width / 2, p.plot.y + p.plot.width / 2}, std::max(radius, 1.0)};
}

// ---- Geometry ----------------------------------------------------------------

Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The small circle of half-angle `degrees` around `axis` as polylines on the lower
// hemisphere: where it crosses the horizontal it goes on from the opposite rim.
std::vector<std::vector<NetPoint>> SmallCircle(const Vector3& axis, double degrees,
                                               NetProjection projection) {
  const Vector3 a = UnitOf(axis);
  const Vector3 helper = std::fabs(a[2]) < 0.9 ? Vector3{0, 0, 1} : Vector3{1, 0, 0};
  const Vector3 u = UnitOf(Cross(a, helper));
  const Vector3 w = Cross(a, u);
  const double angle = degrees * kPi / 180;
  const double c = std::cos(angle), s = std::sin(angle);
  constexpr int kSteps = 90;
  std::vector<std::vector<NetPoint>> parts(1);
  Vector3 previous{};
  for (int i = 0; i <= kSteps; ++i) {
    const double t = 2 * kPi * i / kSteps;
    const double ct = std::cos(t), st = std::sin(t);
    Vector3 v;
    for (std::size_t k = 0; k < 3; ++k) v[k] = c * a[k] + s * (ct * u[k] + st * w[k]);
    if (i > 0 && (previous[2] >= 0) != (v[2] >= 0)) {
      const double f = previous[2] / (previous[2] - v[2]);
      Vector3 h;
      for (std::size_t k = 0; k < 3; ++k) h[k] = previous[k] + (v[k] - previous[k]) * f;
      h[2] = 0;
      const bool wasLower = previous[2] >= 0;
      parts.back().push_back(ProjectVector(wasLower ? h : Vector3{-h[0], -h[1], 0}, projection));
      parts.emplace_back();
      parts.back().push_back(ProjectVector(wasLower ? Vector3{-h[0], -h[1], 0} : h, projection));
    }
    parts.back().push_back(ProjectVector(v, projection));
    previous = v;
  }
  return parts;
}

// An arrow from `from` along the unit canvas direction `dir`, `length` long.
void DrawArrow(NetCanvas& canvas, NetXY from, NetXY dir, double length, NetColour fill,
               NetColour outline, double width) {
  const NetXY tip{from.x + dir.x * length, from.y + dir.y * length};
  const NetXY back{-dir.x * length * 0.4, -dir.y * length * 0.4};
  const NetXY side{-dir.y * length * 0.22, dir.x * length * 0.22};
  const NetXY shaft[] = {from, {tip.x + back.x * 0.5, tip.y + back.y * 0.5}};
  canvas.Polyline(shaft, {outline, width});
  const NetXY head[] = {tip,
                        {tip.x + back.x + side.x, tip.y + back.y + side.y},
                        {tip.x + back.x - side.x, tip.y + back.y - side.y}};
  canvas.Polygon(head, NetStroke{outline, width}, fill);
}

// Contour lines of `grid` at every multiple of its interval, as segments of
// marching squares, cut at the primitive circle.
void DrawContours(NetCanvas& canvas, const DensityGrid& grid, const NetPlacement& net,
                  NetColour colour) {
  const double interval = grid.Interval();
  const int n = grid.Size();
  for (int level = 1; level * interval <= grid.Maximum(); ++level) {
    const double value = level * interval;
    // Lines below the uniform density (around sparse parts) thin and light, so that
    // they do not read as peaks.
    const bool low = value < grid.Uniform();
    const NetStroke stroke{low ? NetColour{colour.r, colour.g, colour.b, 110} : colour,
                           low ? 0.7 : 1.3};
    for (int row = 0; row + 1 < n; ++row) {
      for (int column = 0; column + 1 < n; ++column) {
        const double v[4] = {grid.At(column, row), grid.At(column + 1, row),
                             grid.At(column + 1, row + 1), grid.At(column, row + 1)};
        const NetPoint c[4] = {grid.Node(column, row), grid.Node(column + 1, row),
                               grid.Node(column + 1, row + 1), grid.Node(column, row + 1)};
        // Corners far outside the net carry no density.
        bool outside = false;
        for (const NetPoint& q : c) outside |= q.x * q.x + q.y * q.y > 1.1;
        if (outside) continue;
        const int index = (v[0] >= value ? 1 : 0) | (v[1] >= value ? 2 : 0) |
                          (v[2] >= value ? 4 : 0) | (v[3] >= value ? 8 : 0);
        if (index == 0 || index == 15) continue;
        // Edge e: from corner e to corner (e + 1) % 4.
        const auto edge = [&](int e) {
          const int a = e, b = (e + 1) % 4;
          const double f = (value - v[a]) / (v[b] - v[a]);
          return NetPoint{c[a].x + (c[b].x - c[a].x) * f, c[a].y + (c[b].y - c[a].y) * f};
        };
        static constexpr std::array<std::array<int, 4>, 16> kSegments = {{
            {-1, -1, -1, -1},
            {3, 0, -1, -1},
            {0, 1, -1, -1},
            {3, 1, -1, -1},
            {1, 2, -1, -1},
            {3, 0, 1, 2},
            {0, 2, -1, -1},
            {3, 2, -1, -1},
            {2, 3, -1, -1},
            {0, 2, -1, -1},
            {0, 1, 2, 3},
            {1, 2, -1, -1},
            {1, 3, -1, -1},
            {0, 1, -1, -1},
            {0, 3, -1, -1},
            {-1, -1, -1, -1},
        }};
        const auto& s = kSegments[static_cast<std::size_t>(index)];
        for (int k = 0; k < 4 && s[k] >= 0; k += 2) {
          NetPoint a = edge(s[k]), b = edge(s[k + 1]);
          const double ra = std::hypot(a.x, a.y), rb = std::hypot(b.x, b.y);
          if (ra > 1 && rb > 1) continue;
          if (ra > 1) a = {a.x / ra, a.y / ra};
          if (rb > 1) b = {b.x / rb, b.y / rb};
          const NetXY line[] = {net.ToCanvas(a), net.ToCanvas(b)};
          canvas.Polyline(line, stroke);
        }
      }
    }
  }
}

std::string UniformText(const DensityGrid& grid) {
  return Fixed(grid.Uniform(), 0) + kSigma;
}

std::string IntervalText(const DensityGrid& grid) {
  return "every " + Fixed(grid.Interval(), 0) + kSigma;
}

// ---- The plots -----------------------------------------------------------------

std::string Title(const PlotOptions& options, const std::string& what) {
  return options.site.empty() ? what : options.site + ": " + what;
}

struct SigmaStyle {
  Mark mark;
  NetColour fill;
  NetColour outline;
};
constexpr SigmaStyle kSigmaStyles[3] = {{Mark::Square, kCompression, kBlack},
                                        {Mark::Triangle, kIntermediate, kBlack},
                                        {Mark::Circle, kExtension, kBlack}};

void DrawStress(NetCanvas& canvas, const Panel& p, const SiteAnalysis& site,
                const PlotOptions& options) {
  const StressResult& r = StressOf(site, options.method);
  const NetPlacement net = PlaceInPlot(p);
  DrawNetFrame(canvas, net, p.fontSize);
  const double size = p.fontSize * 0.55;
  std::vector<LegendLine> legend;
  legend.push_back({Mark::None,
                    {},
                    {},
                    std::string(StressMethodName(options.method)) + " inversion, " +
                        Digits(static_cast<long long>(site.faults.size())) + " faults",
                    true});
  if (!r.computed) {
    legend.push_back({Mark::None, {}, {}, "not computed:"});
    legend.push_back({Mark::None, {}, {}, r.reason});
    DrawLegend(canvas, p, legend);
    return;
  }
  // The other methods first, faint, so that the chosen one stays on top.
  canvas.BeginGroup("other-methods", true);
  std::string others;
  for (const StressMethod m :
       {StressMethod::Michael, StressMethod::Angelier, StressMethod::Iterative}) {
    const StressResult& o = StressOf(site, m);
    if (m == options.method || !o.computed) continue;
    const std::string initial(1, StressMethodName(m)[0]);
    for (const auto& [axis, mark] :
         {std::pair{o.sigma1, Mark::OpenSquare}, std::pair{o.sigma3, Mark::OpenCircle}}) {
      const NetXY at = net.ToCanvas(ProjectVector(axis, options.projection));
      DrawMark(canvas, mark, at, size * 0.75, kWhite, kFaint, 1.2);
      canvas.Text({at.x + size, at.y - size * 0.6}, initial,
                  {p.fontSize * 0.8, false, false, kFaint});
    }
    others +=
        (others.empty() ? "" : ", ") + std::string(StressMethodName(m)) + " (" + initial + ")";
  }
  canvas.EndGroup();
  const Vector3 axes[3] = {r.sigma1, r.sigma2, r.sigma3};
  const double cones[3] = {r.confidence.sigma1, r.confidence.sigma2, r.confidence.sigma3};
  if (r.hasConfidence) {
    canvas.BeginGroup("confidence", true);
    for (int i = 0; i < 3; ++i) {
      for (const auto& part : SmallCircle(axes[i], cones[i], options.projection)) {
        std::vector<NetXY> line;
        for (const NetPoint& q : part) line.push_back(net.ToCanvas(q));
        canvas.Polyline(line, {kSigmaStyles[i].fill, 1.3});
      }
    }
    canvas.EndGroup();
  }
  if (r.shmaxDefined) {
    canvas.BeginGroup("shmax", true);
    for (const double azimuth : {r.shmax, r.shmax + 180}) {
      const double a = azimuth * kPi / 180;
      const NetXY out = net.ToCanvas({std::sin(a) * 1.2, std::cos(a) * 1.2});
      const NetXY dir{-std::sin(a), std::cos(a)};  // inward, canvas y down
      DrawArrow(canvas, out, dir, net.radius * 0.13, kBlack, kBlack, 1.6);
    }
    canvas.EndGroup();
  }
  canvas.BeginGroup("axes", true);
  for (int i = 2; i >= 0; --i) {
    const NetXY at = net.ToCanvas(ProjectVector(axes[i], options.projection));
    DrawMark(canvas, kSigmaStyles[i].mark, at, size, kSigmaStyles[i].fill, kBlack, 1.2);
  }
  canvas.EndGroup();
  for (int i = 0; i < 3; ++i) {
    std::string text = kSigma + Digits(i + 1) + "  " + AxisText(axes[i]);
    if (r.hasConfidence) text += "  \xC2\xB1" + Fixed(cones[i], 0) + kDegree;
    legend.push_back({kSigmaStyles[i].mark, kSigmaStyles[i].fill, kBlack, text, false, 1.2});
  }
  std::string phi = kPhi + " " + Fixed(r.phi, 2);
  if (r.hasConfidence)
    phi += "  (" + Fixed(r.confidence.phiLow, 2) + "\xE2\x80\x93" + Fixed(r.confidence.phiHigh, 2) +
           ")";
  legend.push_back({Mark::None, {}, {}, phi});
  legend.push_back(
      {Mark::None, {}, {}, std::string(r.regime) + ", R\xE2\x80\xB2 " + Fixed(r.rPrime, 2)});
  legend.push_back({r.shmaxDefined ? Mark::Arrow : Mark::None, kBlack, kBlack,
                    r.shmaxDefined ? "SHmax " + Fixed(r.shmax, 0) + kDegree : "SHmax undefined",
                    false, 1.4});
  legend.push_back({Mark::None, {}, {}, "mean misfit " + Fixed(r.meanMisfit, 1) + kDegree});
  if (r.hasConfidence) {
    legend.push_back({});
    legend.push_back({Mark::OpenCircle, {}, kGrey, "95 % cones, bootstrap of", false, 1.3});
    legend.push_back({Mark::None, {}, {}, Digits(r.confidence.used) + " resamples"});
  }
  if (!others.empty()) {
    legend.push_back({});
    legend.push_back(
        {Mark::OpenSquare, kWhite, kFaint, "faint " + kSigma + "1, " + kSigma + "3:", false, 1.2});
    legend.push_back({Mark::None, {}, {}, others});
  }
  DrawLegend(canvas, p, legend);
}

std::vector<Vector3> AxesOfFaults(const SiteAnalysis& site, bool p) {
  std::vector<Vector3> axes;
  axes.reserve(site.faultAxes.size());
  for (const auto& a : site.faultAxes) axes.push_back(p ? a.p : a.t);
  return axes;
}

void DrawKinematics(NetCanvas& canvas, const Panel& p, const SiteAnalysis& site,
                    const PlotOptions& options) {
  const NetPlacement net = PlaceInPlot(p);
  DrawNetFrame(canvas, net, p.fontSize);
  const std::size_t n = site.faults.size();
  std::vector<LegendLine> legend;
  legend.push_back(
      {Mark::None,
       {},
       {},
       "P and T axes of " + Digits(static_cast<long long>(n)) + (n == 1 ? " fault" : " faults"),
       true});
  if (n > 0) {
    const DensityGrid pGrid(AxesOfFaults(site, true), options.projection);
    const DensityGrid tGrid(AxesOfFaults(site, false), options.projection);
    canvas.BeginGroup("density", true);
    DrawContours(canvas, tGrid, net, kExtension);
    DrawContours(canvas, pGrid, net, kCompression);
    canvas.EndGroup();
    if (n <= kDensityFaults) {
      canvas.BeginGroup("fault-axes", n <= 500);
      const double r = std::max(1.5, p.fontSize * 0.2);
      for (const auto& a : site.faultAxes) {
        DrawMark(canvas, Mark::OpenCircle, net.ToCanvas(ProjectVector(a.t, options.projection)), r,
                 kWhite, kExtension, 1.2);
      }
      for (const auto& a : site.faultAxes) {
        DrawMark(canvas, Mark::Circle, net.ToCanvas(ProjectVector(a.p, options.projection)), r,
                 kCompression, kCompressionDark, 0.8);
      }
      canvas.EndGroup();
      legend.push_back(
          {Mark::Circle, kCompression, kCompressionDark, "P (shortening)", false, 0.8});
      legend.push_back({Mark::OpenCircle, kWhite, kExtension, "T (lengthening)", false, 1.2});
    } else {
      legend.push_back({Mark::None, {}, {}, "over " + Digits(kDensityFaults) + ": contours only"});
    }
    legend.push_back(
        {Mark::Line, kCompression, kCompression, "P density, " + IntervalText(pGrid), false, 1.3});
    legend.push_back(
        {Mark::Line, kExtension, kExtension, "T density, " + IntervalText(tGrid), false, 1.3});
    legend.push_back({Mark::None, {}, {}, "Kamb, exponential smoothing;"});
    legend.push_back({Mark::None, {}, {}, "uniform density is " + UniformText(pGrid) + ","});
    legend.push_back({Mark::None, {}, {}, "light lines below it"});
  }
  const auto& k = site.kinematic;
  if (k.computed) {
    canvas.BeginGroup("site-axes", true);
    const double size = p.fontSize * 0.6;
    const std::pair<Vector3, SigmaStyle> axes[] = {{k.t, {Mark::OpenCircle, kWhite, kBlack}},
                                                   {k.b, {Mark::Triangle, kIntermediate, kBlack}},
                                                   {k.p, {Mark::Circle, kCompression, kBlack}}};
    const char* labels[] = {"T", "B", "P"};
    for (int i = 0; i < 3; ++i) {
      const NetXY at = net.ToCanvas(ProjectVector(axes[i].first, options.projection));
      if (axes[i].second.mark == Mark::OpenCircle) {
        canvas.Circle(at, size * 1.1, NetStroke{kWhite, 4}, std::nullopt);
        canvas.Circle(at, size * 1.1, NetStroke{kBlack, 2}, std::nullopt);
      } else {
        DrawMark(canvas, axes[i].second.mark, at, size * 1.2, axes[i].second.fill, kBlack, 1.5);
      }
      canvas.Text({at.x + size * 1.3, at.y - size * 1.1}, labels[i],
                  {p.fontSize, true, false, kBlack});
    }
    canvas.EndGroup();
    legend.push_back({});
    legend.push_back({Mark::None, {}, {}, "site axes (summed moment tensor):", true});
    legend.push_back({Mark::Circle, kCompression, kBlack, "P  " + AxisText(k.p), false, 1.5});
    legend.push_back({Mark::Triangle, kIntermediate, kBlack, "B  " + AxisText(k.b), false, 1.5});
    legend.push_back({Mark::OpenCircle, kWhite, kBlack, "T  " + AxisText(k.t), false, 2});
  }
  DrawLegend(canvas, p, legend);
}

// Looks up the right dihedra grid: the percentage of the node nearest a direction
// (axially), through buckets of the nodes' net points.
class DihedraLookup {
 public:
  DihedraLookup(const analysis::RightDihedra& rd, NetProjection projection)
      : grid_(rd.grid), buckets_(kBuckets * kBuckets) {
    for (std::size_t i = 0; i < grid_.size(); ++i) {
      buckets_[Bucket(ProjectVector(grid_[i].direction, projection))].push_back(i);
    }
  }

  double At(NetPoint point, const Vector3& g) const {
    double best = -1, percent = 0;
    const auto search = [&](NetPoint q) {
      const int bx = Coordinate(q.x), by = Coordinate(q.y);
      for (int y = std::max(0, by - 1); y <= std::min(kBuckets - 1, by + 1); ++y) {
        for (int x = std::max(0, bx - 1); x <= std::min(kBuckets - 1, bx + 1); ++x) {
          for (const std::size_t i : buckets_[static_cast<std::size_t>(y * kBuckets + x)]) {
            const double d = std::fabs(Dot(grid_[i].direction, g));
            if (d > best) {
              best = d;
              percent = grid_[i].percent;
            }
          }
        }
      }
    };
    search(point);
    if (point.x * point.x + point.y * point.y > 0.8) search({-point.x, -point.y});
    if (best < 0) {  // a sparse grid: every node
      for (const auto& node : grid_) {
        const double d = std::fabs(Dot(node.direction, g));
        if (d > best) {
          best = d;
          percent = node.percent;
        }
      }
    }
    return percent;
  }

 private:
  static constexpr int kBuckets = 32;
  static int Coordinate(double v) {
    return std::clamp(static_cast<int>(std::floor((v + 1) / 2 * kBuckets)), 0, kBuckets - 1);
  }
  static std::size_t Bucket(NetPoint p) {
    return static_cast<std::size_t>(Coordinate(p.y) * kBuckets + Coordinate(p.x));
  }
  const std::vector<analysis::DihedraNode>& grid_;
  std::vector<std::vector<std::size_t>> buckets_;
};

NetColour BandGrey(int band) {
  const auto v = static_cast<std::uint8_t>(255 - band * 255 / 9);
  return {v, v, v};
}

void DrawDihedra(NetCanvas& canvas, const Panel& p, const SiteAnalysis& site,
                 const PlotOptions& options) {
  const NetPlacement net = PlaceInPlot(p);
  const auto& rd = site.rightDihedra;
  std::vector<LegendLine> legend;
  legend.push_back(
      {Mark::None,
       {},
       {},
       "Right dihedra of " + Digits(static_cast<long long>(site.faults.size())) + " faults",
       true});
  if (rd.computed && !rd.grid.empty()) {
    canvas.BeginGroup("shading", false);
    const DihedraLookup lookup(rd, options.projection);
    constexpr int kRows = 120;
    for (int row = 0; row < kRows; ++row) {
      const double y0 = 1 - 2.0 * row / kRows, y1 = 1 - 2.0 * (row + 1) / kRows;
      const double yc = (y0 + y1) / 2;
      const double half = std::sqrt(std::max(0.0, 1 - yc * yc));
      const auto edge = [](double y) { return std::sqrt(std::max(0.0, 1 - y * y)); };
      int runBand = -1;
      double runStart = 0;
      bool runAtEdge = false;
      const auto flush = [&](double end, bool endAtEdge) {
        if (runBand > 0) {
          const NetPoint corners[] = {{runAtEdge ? -edge(y0) : runStart, y0},
                                      {endAtEdge ? edge(y0) : end, y0},
                                      {endAtEdge ? edge(y1) : end, y1},
                                      {runAtEdge ? -edge(y1) : runStart, y1}};
          NetXY polygon[4];
          for (int k = 0; k < 4; ++k) polygon[k] = net.ToCanvas(corners[k]);
          canvas.Polygon(polygon, std::nullopt, BandGrey(runBand));
        }
      };
      for (int column = 0; column < kRows; ++column) {
        const double x0 = -1 + 2.0 * column / kRows, x1 = x0 + 2.0 / kRows;
        const double xc = (x0 + x1) / 2;
        if (std::fabs(xc) > half) continue;
        const NetPoint centre{xc, yc};
        const double percent = lookup.At(centre, DirectionAtPoint(centre, options.projection));
        const int band = std::clamp(static_cast<int>(percent / 10), 0, 9);
        if (runBand < 0) {
          runBand = band;
          runStart = x0;
          runAtEdge = true;
        } else if (band != runBand) {
          flush(x0, false);
          runBand = band;
          runStart = x0;
          runAtEdge = false;
        }
      }
      flush(0, true);
    }
    canvas.EndGroup();
  }
  DrawNetFrame(canvas, net, p.fontSize);
  if (!rd.computed) {
    legend.push_back({Mark::None, {}, {}, rd.reason});
    DrawLegend(canvas, p, legend);
    return;
  }
  canvas.BeginGroup("maxima", true);
  const double size = p.fontSize * 0.6;
  const NetXY c = net.ToCanvas(ProjectVector(rd.compression, options.projection));
  const NetXY e = net.ToCanvas(ProjectVector(rd.extension, options.projection));
  DrawMark(canvas, Mark::Square, c, size * 1.1, kWhite, kBlack, 2);
  DrawMark(canvas, Mark::Circle, e, size * 1.1, kWhite, kBlack, 2);
  const NetTextStyle label{p.fontSize, true, false, kBlack};
  canvas.Text({c.x + size * 1.4, c.y - size * 1.1}, "P", label);
  canvas.Text({e.x + size * 1.4, e.y - size * 1.1}, "T", label);
  canvas.EndGroup();
  legend.push_back({Mark::None, {}, {}, "% of faults whose compressional"});
  legend.push_back({Mark::None, {}, {}, "dihedron holds the direction:"});
  DrawLegend(canvas, p, legend);
  // The scale: ten bands of 10 %, white to black.
  canvas.BeginGroup("scale", true);
  const double top = p.legendY + p.lineHeight * 1.25 * 3 + p.lineHeight * 0.2;
  const double width = std::min(p.fontSize * 1.6, (p.right - p.legendX - p.fontSize) / 10);
  for (int band = 0; band < 10; ++band) {
    const double x = p.legendX + band * width;
    const NetXY box[] = {
        {x, top}, {x + width, top}, {x + width, top + p.lineHeight}, {x, top + p.lineHeight}};
    canvas.Polygon(box, NetStroke{kBlack, 0.6}, BandGrey(band));
  }
  const NetTextStyle small{p.fontSize * 0.85, false, true, kBlack};
  for (int tick = 0; tick <= 100; tick += 50) {
    canvas.Text({p.legendX + tick / 10 * width, top + p.lineHeight + p.ascent * 0.95},
                Digits(tick) + (tick == 100 ? " %" : ""), small);
  }
  canvas.EndGroup();
  Panel below = p;
  below.legendY = top + p.lineHeight * 2.6;
  DrawLegend(
      canvas, below,
      {{Mark::Square, kWhite, kBlack, "P: max. compression", false, 2},
       {Mark::None,
        {},
        {},
        AxisText(rd.compression) + ", " + Fixed(rd.compressionPercent, 0) + " %"},
       {Mark::Circle, kWhite, kBlack, "T: max. extension", false, 2},
       {Mark::None, {}, {}, AxisText(rd.extension) + ", " + Fixed(rd.extensionPercent, 0) + " %"},
       {Mark::None,
        {},
        {},
        "grid of " + Digits(static_cast<long long>(rd.grid.size())) + " directions"}});
}

void DrawHoeppener(NetCanvas& canvas, const Panel& p, const SiteAnalysis& site,
                   const PlotOptions& options) {
  const NetPlacement net = PlaceInPlot(p);
  DrawNetFrame(canvas, net, p.fontSize);
  const std::size_t n = site.faults.size();
  std::vector<LegendLine> legend;
  legend.push_back(
      {Mark::None,
       {},
       {},
       "Poles of " + Digits(static_cast<long long>(n)) + (n == 1 ? " plane" : " planes"),
       true});
  if (n > kDensityFaults) {
    std::vector<Vector3> poles;
    poles.reserve(n);
    for (const auto& f : site.faults) poles.push_back(f.normal);
    const DensityGrid grid(poles, options.projection);
    canvas.BeginGroup("density", true);
    DrawContours(canvas, grid, net, kBlack);
    canvas.EndGroup();
    legend.push_back(
        {Mark::Line, kBlack, kBlack, "pole density, " + IntervalText(grid), false, 1.3});
    legend.push_back({Mark::None, {}, {}, "Kamb, exponential smoothing;"});
    legend.push_back({Mark::None, {}, {}, "uniform density is " + UniformText(grid) + ","});
    legend.push_back({Mark::None, {}, {}, "light lines below it"});
    legend.push_back({Mark::None, {}, {}, "over " + Digits(kDensityFaults) + " faults: no arrows"});
  } else {
    canvas.BeginGroup("poles", n <= 500);
    const double length = std::max(6.0, net.radius * 0.09);
    for (const auto& f : site.faults) {
      const NetXY at = net.ToCanvas(ProjectVector(f.normal, options.projection));
      const double h = std::hypot(f.slip[0], f.slip[1]);
      if (h > 1e-9) {
        DrawArrow(canvas, at, {f.slip[1] / h, -f.slip[0] / h}, length, kBlack, kBlack, 1.1);
      }
      canvas.Circle(at, 2.4, NetStroke{kBlack, 0.8}, kExtension);
    }
    canvas.EndGroup();
    legend.push_back({Mark::Circle, kExtension, kBlack, "pole of the plane", false, 0.8});
    legend.push_back({Mark::Arrow, kBlack, kBlack, "movement of the hanging", false, 1.1});
    legend.push_back({Mark::None, {}, {}, "wall (horizontal part of", false});
    legend.push_back({Mark::None, {}, {}, "the slip), drawn from the pole"});
  }
  DrawLegend(canvas, p, legend);
}

// Axes of a chart: a frame with ticks along x and y; returns the mapping.
struct Chart {
  NetArea box;
  double x0, x1, y0, y1;
  NetXY At(double x, double y) const {
    return {box.x + (x - x0) / (x1 - x0) * box.width,
            box.y + box.height - (y - y0) / (y1 - y0) * box.height};
  }
};

void DrawChartFrame(NetCanvas& canvas, const Chart& c, const Panel& p,
                    const std::vector<std::pair<double, std::string>>& xTicks,
                    const std::vector<std::pair<double, std::string>>& yTicks,
                    const std::string& xLabel, const std::string& yLabel) {
  canvas.BeginGroup("frame", true);
  const NetStroke line{kBlack, 1};
  const NetXY corners[] = {{c.box.x, c.box.y},
                           {c.box.x, c.box.y + c.box.height},
                           {c.box.x + c.box.width, c.box.y + c.box.height}};
  canvas.Polyline(corners, line);
  const NetTextStyle centred{p.fontSize * 0.9, false, true, kBlack};
  for (const auto& [x, text] : xTicks) {
    const NetXY at = c.At(x, c.y0);
    const NetXY tick[] = {at, {at.x, at.y + 5}};
    canvas.Polyline(tick, line);
    canvas.Text({at.x, at.y + 6 + p.ascent}, text, centred);
  }
  for (const auto& [y, text] : yTicks) {
    const NetXY at = c.At(c.x0, y);
    const NetXY tick[] = {{at.x - 5, at.y}, at};
    canvas.Polyline(tick, line);
    const double width = EstimateTextWidth(text, p.fontSize * 0.9, false);
    canvas.Text({at.x - 8 - width, at.y + p.ascent * 0.35}, text,
                {p.fontSize * 0.9, false, false, kBlack});
  }
  canvas.Text({c.box.x + c.box.width / 2, c.box.y + c.box.height + 8 + p.lineHeight + p.ascent},
              xLabel, centred);
  canvas.Text({c.box.x, c.box.y - p.lineHeight * 0.5}, yLabel, centred);
  canvas.EndGroup();
}

// The step of 1, 2 or 5 times a power of ten that cuts `top` into at most six.
double NiceStep(double top) {
  double step = 1;
  for (;;) {
    for (const double f : {1.0, 2.0, 5.0}) {
      if (top / (step * f) <= 6) return step * f;
    }
    step *= 10;
  }
}

void DrawMisfit(NetCanvas& canvas, const Panel& p, const SiteAnalysis& site,
                const PlotOptions& options) {
  const StressResult& r = StressOf(site, options.method);
  std::vector<LegendLine> legend;
  legend.push_back(
      {Mark::None, {}, {}, "Misfit, " + std::string(StressMethodName(options.method)), true});
  if (!r.computed) {
    legend.push_back({Mark::None, {}, {}, r.reason});
    DrawLegend(canvas, p, legend);
    return;
  }
  std::array<long long, 18> counts{};
  long long poor = 0;
  for (const double m : r.misfit) {
    // Misfits lie in [0, 180] (180 in the last bin); the clamp comes before the
    // conversion so that no value can overflow it.
    const int bin = static_cast<int>(std::clamp(std::floor(m / 10), 0.0, 17.0));
    ++counts[static_cast<std::size_t>(bin)];
    if (m > 45) ++poor;
  }
  const long long most = std::max<long long>(1, *std::max_element(counts.begin(), counts.end()));
  const double step = NiceStep(static_cast<double>(most));
  const double top = std::ceil(static_cast<double>(most) / step) * step;
  const double inset = p.fontSize * 3.2;
  Chart chart{{p.plot.x + inset, p.plot.y + p.lineHeight, p.plot.width - inset - p.fontSize,
               p.plot.height - p.lineHeight - p.fontSize * 3.6},
              0,
              180,
              0,
              top};
  canvas.BeginGroup("bars", true);
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] == 0) continue;
    const double x = static_cast<double>(i) * 10;
    const NetXY a = chart.At(x, 0), b = chart.At(x + 10, static_cast<double>(counts[i]));
    const NetXY bar[] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    canvas.Polygon(bar, NetStroke{kExtensionDark, 1}, x >= 45 ? kCompression : kExtension);
  }
  canvas.EndGroup();
  canvas.BeginGroup("poor-limit", true);
  const NetXY limit[] = {chart.At(45, 0), chart.At(45, top)};
  canvas.Polyline(limit, {kBlack, 1});
  canvas.EndGroup();
  std::vector<std::pair<double, std::string>> xTicks, yTicks;
  for (int x = 0; x <= 180; x += 45) xTicks.emplace_back(x, Digits(x));
  for (double y = 0; y <= top + step / 2; y += step)
    yTicks.emplace_back(y, Digits(std::llround(y)));
  DrawChartFrame(canvas, chart, p, xTicks, yTicks, "misfit (" + kDegree + ")", "faults");
  const auto n = static_cast<long long>(r.misfit.size());
  legend.push_back({Mark::None, {}, {}, Digits(n) + " faults, bins of 10" + kDegree});
  legend.push_back({Mark::None, {}, {}, "mean " + Fixed(r.meanMisfit, 1) + kDegree});
  legend.push_back(
      {Mark::Swatch, kExtension, kExtensionDark, "up to 45" + kDegree + ": " + Digits(n - poor)});
  legend.push_back({Mark::Swatch, kCompression, kExtensionDark,
                    "over 45" + kDegree + " (poor): " + Digits(poor)});
  legend.push_back({Mark::None, {}, {}, "misfit: angle between the slip"});
  legend.push_back({Mark::None, {}, {}, "and the resolved shear stress"});
  DrawLegend(canvas, p, legend);
}

// The Mohr diagram's axes in a panel.
Chart MohrChart(const Panel& p) {
  const double inset = p.fontSize * 3.2;
  const double width = p.plot.width - inset - p.fontSize;
  return {{p.plot.x + inset, p.plot.y + p.lineHeight, width, width * 0.55}, -0.05, 1.05, 0, 0.605};
}

// Where a fault's plane lies on the Mohr diagram of a computed result: its normal and
// shear stress under the tensor scaled to sigma1 = 1, sigma3 = 0.
NetXY MohrPoint(const Chart& chart, const StressResult& r, const analysis::FaultSlip& f) {
  const Vector3 axes[3] = {r.sigma1, r.sigma2, r.sigma3};
  const double values[3] = {1, r.phi, 0};
  double normal = 0, squared = 0;
  for (int i = 0; i < 3; ++i) {
    const double c = Dot(axes[i], f.normal);
    normal += values[i] * c * c;
    squared += values[i] * values[i] * c * c;
  }
  return chart.At(normal, std::sqrt(std::max(0.0, squared - normal * normal)));
}

void DrawMohr(NetCanvas& canvas, const Panel& p, const SiteAnalysis& site,
              const PlotOptions& options) {
  const StressResult& r = StressOf(site, options.method);
  std::vector<LegendLine> legend;
  legend.push_back(
      {Mark::None, {}, {}, "Mohr diagram, " + std::string(StressMethodName(options.method)), true});
  if (!r.computed) {
    legend.push_back({Mark::None, {}, {}, r.reason});
    DrawLegend(canvas, p, legend);
    return;
  }
  const double phi = r.phi;
  const Chart chart = MohrChart(p);
  canvas.BeginGroup("circles", true);
  const std::pair<double, double> circles[] = {{0, 1}, {phi, 1}, {0, phi}};
  for (const auto& [low, high] : circles) {
    std::vector<NetXY> arc;
    const double centre = (low + high) / 2, radius = (high - low) / 2;
    for (int i = 0; i <= 90; ++i) {
      const double t = kPi * i / 90;
      arc.push_back(chart.At(centre + radius * std::cos(t), radius * std::sin(t)));
    }
    canvas.Polyline(arc, {kBlack, low == 0 && high == 1 ? 1.5 : 1});
  }
  canvas.EndGroup();
  canvas.BeginGroup("faults", site.faults.size() <= 500);
  for (const auto& f : site.faults) {
    canvas.Circle(MohrPoint(chart, r, f), 2.6, NetStroke{kExtensionDark, 0.8}, kExtension);
  }
  canvas.EndGroup();
  std::vector<std::pair<double, std::string>> xTicks = {{0, kSigma + "3"}, {1, kSigma + "1"}};
  if (phi > 0.12 && phi < 0.88) xTicks.emplace_back(phi, kSigma + "2");
  DrawChartFrame(canvas, chart, p, xTicks, {{0, "0"}, {0.5, "0.5"}},
                 "normal stress " + kSigma + "n", "shear " + kTau);
  legend.push_back({Mark::None, {}, {}, "scaled: " + kSigma + "1 = 1, " + kSigma + "3 = 0,"});
  legend.push_back({Mark::None, {}, {}, kSigma + "2 = " + kPhi + " = " + Fixed(phi, 2)});
  legend.push_back({Mark::Circle, kExtension, kExtensionDark,
                    Digits(static_cast<long long>(site.faults.size())) + " faults", false, 0.8});
  DrawLegend(canvas, p, legend);
}

// Each kind's name (as --plot-kind takes it) and title, in PlotKind order.
struct KindRow {
  std::string_view name;
  const char* title;
};
constexpr KindRow kKindRows[] = {
    {"stress", "Stress axes"},       {"kinematics", "P and T axes"}, {"dihedra", "Right dihedra"},
    {"hoeppener", "Hoeppener plot"}, {"misfit", "Misfit"},           {"mohr", "Mohr diagram"},
};
static_assert(std::size(kKindRows) == std::size(kPlotKinds));

const char* KindTitle(PlotKind kind) {
  return kKindRows[static_cast<std::size_t>(kind)].title;
}

}  // namespace

std::string_view PlotKindName(PlotKind kind) {
  return kKindRows[static_cast<std::size_t>(kind)].name;
}

std::optional<PlotKind> PlotKindOf(std::string_view name) {
  for (const PlotKind kind : kPlotKinds) {
    if (PlotKindName(kind) == name) return kind;
  }
  return std::nullopt;
}

std::string_view StressMethodName(StressMethod method) {
  switch (method) {
    case StressMethod::Michael:
      return "michael";
    case StressMethod::Angelier:
      return "angelier";
    case StressMethod::Iterative:
      return "iterative";
  }
  return "";
}

const StressResult& StressOf(const SiteAnalysis& site, StressMethod method) {
  switch (method) {
    case StressMethod::Angelier:
      return site.angelier;
    case StressMethod::Iterative:
      return site.iterative;
    case StressMethod::Michael:
      break;
  }
  return site.michael;
}

namespace {

// The emphasis of options.emphasisedLine on a plot laid out in `panel`.
void DrawPlotEmphasis(NetCanvas& canvas, const Panel& panel, const SiteAnalysis& site,
                      PlotKind kind, const PlotOptions& options) {
  if (!options.emphasisedLine || !panel.fits || kind == PlotKind::Misfit) return;
  const auto f = std::find_if(site.faults.begin(), site.faults.end(), [&](const FaultSlip& s) {
    return s.line == *options.emphasisedLine;
  });
  if (f == site.faults.end()) return;
  if (kind == PlotKind::Mohr) {
    // The fault's point on the diagram.
    const StressResult& r = StressOf(site, options.method);
    if (!r.computed) return;
    canvas.BeginGroup("emphasis", true);
    canvas.Circle(MohrPoint(MohrChart(panel), r, *f), 5, NetStroke{kWhite, 2}, kEmphasisColour);
    canvas.EndGroup();
    return;
  }
  // The plane's lower-hemisphere pole lies opposite its dip direction.
  const Vector3 pole =
      f->normal[2] >= 0 ? f->normal : Vector3{-f->normal[0], -f->normal[1], -f->normal[2]};
  EmphasisedFault e;
  e.dip = std::acos(std::clamp(pole[2], -1.0, 1.0)) * 180 / kPi;
  e.dipDirection = std::atan2(-pole[1], -pole[0]) * 180 / kPi;
  e.lineation = f->slip;
  const double h = std::hypot(f->slip[0], f->slip[1]);
  if (h > 1e-9) e.arrow = NetPoint{f->slip[1] / h, f->slip[0] / h};
  DrawEmphasis(canvas, PlaceInPlot(panel), options.projection, e);
}

// The panel of kind i of DrawAnalysisPlots' grid.
NetArea GridCell(const NetArea& area, std::size_t i) {
  const double w = area.width / 3, h = area.height / 2;
  return {area.x + w * static_cast<double>(i % 3), area.y + h * static_cast<double>(i / 3), w, h};
}

}  // namespace

void DrawAnalysisPlot(NetCanvas& canvas, const NetArea& area, const SiteAnalysis& site,
                      PlotKind kind, const PlotOptions& options) {
  DrawBackground(canvas, area);
  const Panel panel = LayOutPanel(area);
  if (!std::isfinite(area.x + area.y + area.width + area.height)) return;
  DrawTitle(canvas, panel, Title(options, KindTitle(kind)));
  if (!panel.fits) return;
  if (kind != PlotKind::Misfit && kind != PlotKind::Mohr) {
    // The net's projection, in the corner below it and left of it.
    canvas.BeginGroup("projection", true);
    canvas.Text({panel.plot.x, panel.plot.y + panel.plot.height},
                options.projection == NetProjection::EqualArea ? "equal area, lower hemisphere"
                                                               : "equal angle, lower hemisphere",
                {panel.fontSize * 0.85, false, false, kGrey});
    canvas.EndGroup();
  }
  switch (kind) {
    case PlotKind::Stress:
      DrawStress(canvas, panel, site, options);
      break;
    case PlotKind::Kinematics:
      DrawKinematics(canvas, panel, site, options);
      break;
    case PlotKind::Dihedra:
      DrawDihedra(canvas, panel, site, options);
      break;
    case PlotKind::Hoeppener:
      DrawHoeppener(canvas, panel, site, options);
      break;
    case PlotKind::Misfit:
      DrawMisfit(canvas, panel, site, options);
      break;
    case PlotKind::Mohr:
      DrawMohr(canvas, panel, site, options);
      break;
  }
  DrawPlotEmphasis(canvas, panel, site, kind, options);
}

void DrawAnalysisPlots(NetCanvas& canvas, const NetArea& area, const SiteAnalysis& site,
                       const PlotOptions& options) {
  for (std::size_t i = 0; i < std::size(kPlotKinds); ++i) {
    canvas.BeginGroup(PlotKindName(kPlotKinds[i]), true);
    DrawAnalysisPlot(canvas, GridCell(area, i), site, kPlotKinds[i], options);
    canvas.EndGroup();
  }
}

void DrawAnalysisEmphasis(NetCanvas& canvas, const NetArea& area, const SiteAnalysis& site,
                          std::optional<PlotKind> kind, const PlotOptions& options) {
  if (kind) {
    DrawPlotEmphasis(canvas, LayOutPanel(area), site, *kind, options);
    return;
  }
  for (std::size_t i = 0; i < std::size(kPlotKinds); ++i) {
    DrawPlotEmphasis(canvas, LayOutPanel(GridCell(area, i)), site, kPlotKinds[i], options);
  }
}

PlotSize AnalysisPlotSize(std::optional<PlotKind> kind) {
  return kind ? PlotSize{800, 560} : PlotSize{2400, 1120};
}

PlotSize SitesPlotSize(std::size_t siteCount, std::optional<PlotKind> kind) {
  PlotSize size = AnalysisPlotSize(kind);
  const std::size_t count = std::clamp<std::size_t>(siteCount, 1, 100000);
  size.height *= static_cast<int>(count);
  return size;
}

void DrawSitesPlots(NetCanvas& canvas, const NetArea& area, std::span<const SitePlots> sites,
                    std::optional<PlotKind> kind, const PlotOptions& options) {
  if (sites.empty()) {
    DrawBackground(canvas, area);
    return;
  }
  const double height = area.height / static_cast<double>(sites.size());
  for (std::size_t i = 0; i < sites.size(); ++i) {
    if (!sites[i].analysis) continue;
    PlotOptions siteOptions = options;
    siteOptions.site = sites[i].name;
    const NetArea panel{area.x, area.y + height * static_cast<double>(i), area.width, height};
    canvas.BeginGroup("site", true);
    if (kind) {
      DrawAnalysisPlot(canvas, panel, *sites[i].analysis, *kind, siteOptions);
    } else {
      DrawAnalysisPlots(canvas, panel, *sites[i].analysis, siteOptions);
    }
    canvas.EndGroup();
  }
}

void WriteAnalysisPlotsSvg(const ByteSink& sink, std::span<const SitePlots> sites,
                           std::optional<PlotKind> kind, const PlotOptions& options) {
  const PlotSize size = SitesPlotSize(sites.size(), kind);
  const std::string title = kind ? KindTitle(*kind) : "Fault analysis";
  WriteSvgDrawing(sink, size.width, size.height, title,
                  [&](NetCanvas& canvas, const NetArea& area) {
                    DrawSitesPlots(canvas, area, sites, kind, options);
                  });
}

PlotFileFormat PlotFileFormatOf(std::string_view fileName) {
  const std::string suffix = LowerExtension(fileName);
  if (suffix == ".svg") return PlotFileFormat::Svg;
  if (suffix == ".png") return PlotFileFormat::Png;
  if (suffix == ".pdf") return PlotFileFormat::Pdf;
  return PlotFileFormat::Unknown;
}

// ---- Density -------------------------------------------------------------------

namespace {
constexpr int kGridSize = 81;
// Where the smoothing weight exp(f (|cos| - 1)) falls below e^-12 (6e-6 of a
// point's weight at its own node), a point is not counted.
constexpr double kKernelCut = 12;
constexpr std::size_t kSmoothingFaults = 1000;
}  // namespace

NetPoint DensityGrid::Node(int column, int row) const {
  const double step = 2.0 / (size_ - 1);
  return {-1 + column * step, 1 - row * step};
}

DensityGrid::DensityGrid(const std::vector<Vector3>& directions, NetProjection projection)
    : size_(kGridSize), density_(static_cast<std::size_t>(kGridSize * kGridSize), 0.0) {
  const double step = 2.0 / (size_ - 1);
  // Nodes just outside the disc count for their point on the circle, so that the
  // contours reach it; nodes further out stay empty.
  const double reach = 1 + 1.5 * step;
  std::vector<Vector3> nodes(density_.size());
  std::vector<char> used(density_.size(), 0);
  for (int row = 0; row < size_; ++row) {
    for (int column = 0; column < size_; ++column) {
      const NetPoint q = Node(column, row);
      const auto i = static_cast<std::size_t>(row * size_ + column);
      used[i] = std::hypot(q.x, q.y) <= reach;
      nodes[i] = DirectionAtPoint(q, projection);
    }
  }
  std::vector<Vector3> units;
  units.reserve(directions.size());
  for (const Vector3& d : directions) {
    const double length = LengthOf(d);
    if (!(length > 0) || !std::isfinite(length)) continue;
    Vector3 v = {d[0] / length, d[1] / length, d[2] / length};
    if (v[2] < 0) v = {-v[0], -v[1], -v[2]};
    units.push_back(v);
  }
  count_ = units.size();
  if (units.empty()) return;
  // Vollmer (1995): the weight of a point at angle a from a node is exp(f (cos a - 1)),
  // f = 2 (1 + n / 9), whose sum has the mean and standard deviation of Kamb's
  // count with an expected 3 sigma. Kamb's counting area holds about nine points
  // whatever n is, which for thousands of points draws noise; from kSmoothingFaults
  // on f stays that of kSmoothingFaults, and the uniform density rises above 3 sigma.
  const double n = static_cast<double>(units.size());
  const double f = 2 * (1 + std::min(n, static_cast<double>(kSmoothingFaults)) / 9);
  const double sigma = std::sqrt(n * (f / 2 - 1) / (f * f));
  // The angle beyond which the weight is cut; in either projection a cone of it
  // spans at most that many radians of the unit disc, so a box of nodes holds it.
  const double cut = std::max(0.0, 1 - kKernelCut / f);
  const double reachAngle = std::acos(cut);
  const int box = static_cast<int>(std::ceil((reachAngle * 1.2 + 1.5 * step) / step));
  // Boxes around a point and its opposite overlap from this size on.
  const bool everyNode = (2 * box + 1) * step >= 1;
  // The axes are gathered by the grid node nearest their point first, each node's
  // axes counted at their mean direction: the work no longer grows with their
  // number, and the mean stays within half a node's spacing of each of them.
  std::vector<Vector3> gathered(density_.size(), Vector3{0, 0, 0});
  std::vector<double> weights(density_.size(), 0.0);
  const auto nodeOf = [&](NetPoint q) {
    const int column = std::clamp(static_cast<int>(std::lround((q.x + 1) / step)), 0, size_ - 1);
    const int row = std::clamp(static_cast<int>(std::lround((1 - q.y) / step)), 0, size_ - 1);
    return std::pair{column, row};
  };
  for (const Vector3& v : units) {
    const NetPoint q = ProjectVector(v, projection);
    const auto [column, row] = nodeOf(q);
    const auto i = static_cast<std::size_t>(row * size_ + column);
    for (std::size_t k = 0; k < 3; ++k) gathered[i][k] += v[k];
    weights[i] += 1;
  }
  std::vector<double> sums(density_.size(), 0.0);
  const auto add = [&](std::size_t i, const Vector3& v, double weight) {
    if (!used[i]) return;
    const double c = std::fabs(Dot(nodes[i], v));
    if (c >= cut) sums[i] += weight * std::exp(f * (c - 1));
  };
  const auto addAround = [&](NetPoint q, const Vector3& v, double weight) {
    const auto [cc, cr] = nodeOf(q);
    for (int row = std::max(0, cr - box); row <= std::min(size_ - 1, cr + box); ++row) {
      for (int column = std::max(0, cc - box); column <= std::min(size_ - 1, cc + box); ++column) {
        add(static_cast<std::size_t>(row * size_ + column), v, weight);
      }
    }
  };
  for (std::size_t j = 0; j < gathered.size(); ++j) {
    if (weights[j] == 0) continue;
    const Vector3 v = UnitOf(gathered[j]);
    if (everyNode) {
      for (std::size_t i = 0; i < sums.size(); ++i) add(i, v, weights[j]);
      continue;
    }
    const NetPoint q = ProjectVector(v, projection);
    addAround(q, v, weights[j]);
    // Near the rim the weight reaches over to the opposite side (axes have no sense).
    const double r = std::hypot(q.x, q.y);
    if (r > 1 - (box + 1) * step) addAround({-q.x, -q.y}, v, weights[j]);
  }
  // The mean weight of a uniform set is (1 - e^-f) / f.
  uniform_ = n * (1 - std::exp(-f)) / f / sigma;
  for (std::size_t i = 0; i < density_.size(); ++i) {
    density_[i] = sums[i] / sigma;
    const NetPoint q = Node(static_cast<int>(i) % size_, static_cast<int>(i) / size_);
    if (q.x * q.x + q.y * q.y <= 1) maximum_ = std::max(maximum_, density_[i]);
  }
}

double DensityGrid::Interval() const {
  // 2 sigma, Kamb's own step, unless that gives more than nine lines.
  if (maximum_ <= 18) return 2;
  double step = 2;
  for (;;) {
    for (const double k : {2.5, 2.0, 2.0}) {
      step *= k;
      if (maximum_ / step <= 9) return step;
    }
  }
}

}  // namespace orvane
