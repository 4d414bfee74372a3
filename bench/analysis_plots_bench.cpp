// Times the analysis plots of a site of 100,000 faults, where density contours take
// the place of the faults' symbols: the P/T plot (two density grids) and the
// Hoeppener plot (one), each painted into a PNG-sized image and written as SVG
// (goal: each under 1 s). Prints the best of five and the SVG's size, which must
// not change between runs.
//
// `analysis_plots_bench FOLDER` instead writes both plots as PNG into FOLDER, for
// looking at them.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "analysis/fault_analysis.h"
#include "analysis/small_linear_algebra.h"
#include "analysis_plots.h"
#include "analysis_plots_file.h"
#include "stereonet_drawing.h"

namespace {

using namespace orvane;
using namespace orvane::analysis;

// Random planes slipping along the shear of sigma1 030/20, sigma3 130/30, phi 0.4,
// turned by up to 20 degrees within their planes: the faults' kinematic part only.
SiteAnalysis Site(int count) {
  const Vector3 s1 = DirectionOf(30, 20);
  const Vector3 s3 = UnitOf(ProjectedOntoPlane(DirectionOf(130, 30), s1));
  const Vector3 s2 = {s3[1] * s1[2] - s3[2] * s1[1], s3[2] * s1[0] - s3[0] * s1[2],
                      s3[0] * s1[1] - s3[1] * s1[0]};
  RandomGenerator random(1);
  SiteAnalysis site;
  while (static_cast<int>(site.faults.size()) < count) {
    Vector3 n = {2 * random.Unit() - 1, 2 * random.Unit() - 1, 2 * random.Unit() - 1};
    const double length = LengthOf(n);
    if (length < 0.1 || length > 1) continue;
    n = UnitOf(n);
    if (n[2] > 0) n = {-n[0], -n[1], -n[2]};
    Vector3 t;
    for (std::size_t i = 0; i < 3; ++i) t[i] = s1[i] * Dot(s1, n) + 0.4 * s2[i] * Dot(s2, n);
    const double normal = Dot(t, n);
    Vector3 s = {normal * n[0] - t[0], normal * n[1] - t[1], normal * n[2] - t[2]};
    if (LengthOf(s) < 0.1) continue;
    s = UnitOf(s);
    const Vector3 side = {n[1] * s[2] - n[2] * s[1], n[2] * s[0] - n[0] * s[2],
                          n[0] * s[1] - n[1] * s[0]};
    const double turn = (2 * random.Unit() - 1) * 0.35;  // radians, about 20 degrees
    for (std::size_t i = 0; i < 3; ++i) s[i] = s[i] + turn * side[i];
    s = UnitOf(s);
    site.faults.push_back({static_cast<long>(site.faults.size()) + 1, n, s});
  }
  for (const FaultSlip& f : site.faults) site.faultAxes.push_back(AxesOf(f));
  site.kinematic = KinematicAxesOf(site.faults);
  return site;
}

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

template <typename Draw>
void BestOf5(const char* what, Draw draw) {
  double wall = 1e9, cpu = 1e9;
  for (int round = 0; round < 5; ++round) {
    QElapsedTimer timer;
    timer.start();
    const double start = CpuSeconds();
    draw();
    wall = std::min(wall, static_cast<double>(timer.nsecsElapsed()) / 1e9);
    cpu = std::min(cpu, CpuSeconds() - start);
  }
  std::printf("%-48s %6.3f s wall, %6.3f s CPU (goal < 1 s)\n", what, wall, cpu);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  constexpr int kFaults = 100000;
  const SiteAnalysis site = Site(kFaults);
  const SitePlots sites[] = {{"bench", &site}};
  if (argc == 2) {
    for (const PlotKind kind : {PlotKind::Kinematics, PlotKind::Hoeppener}) {
      const std::string file =
          std::string(argv[1]) + "/" + std::string(PlotKindName(kind)) + "-100000.png";
      std::string error;
      if (!ExportAnalysisPlots(file, sites, kind, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
      }
    }
    return 0;
  }
  for (const PlotKind kind : {PlotKind::Kinematics, PlotKind::Hoeppener}) {
    const PlotSize size = AnalysisPlotSize(kind);
    const std::string name(PlotKindName(kind));
    // Paints `draw` into an image of the plot's size, as the window does.
    const auto paint = [&size](const auto& draw) {
      QImage image(size.width, size.height, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::white);
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing, true);
      PaintDrawing(painter, QRectF(0, 0, size.width, size.height), draw);
    };
    BestOf5(("plot " + name + ", 100,000 faults, image").c_str(), [&] {
      paint([&](NetCanvas& canvas, const NetArea& area) {
        DrawAnalysisPlot(canvas, area, site, kind);
      });
    });
    std::size_t bytes = 0;
    BestOf5(("plot " + name + ", 100,000 faults, SVG").c_str(), [&] {
      bytes = 0;
      WriteAnalysisPlotsSvg([&bytes](std::string_view piece) { bytes += piece.size(); }, sites,
                            kind);
    });
    std::printf("  SVG of the %s plot: %zu bytes\n", name.c_str(), bytes);
    // A fault pointed at: painted over the plot kept, its contours not counted again.
    PlotOptions pointed;
    pointed.emphasisedLine = site.faults[kFaults / 2].line;
    BestOf5(("  " + name + ": a fault emphasised over the plot").c_str(), [&] {
      paint([&](NetCanvas& canvas, const NetArea& area) {
        DrawAnalysisEmphasis(canvas, area, site, kind, pointed);
      });
    });
  }
}
