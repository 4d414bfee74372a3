// Times drawing the stereonet of 10,000 faults into an image the size of the
// window's page, and writing it as SVG; finding the fault under the mouse among
// 100,000 (preparing once per drawing, then the slowest of a row of points); and
// painting one of them emphasised over the drawing of all.
//
// `net_draw_bench N FILE` instead exports the net of N faults to FILE (.svg or
// .png), for measuring time and peak memory of big nets:
//   /usr/bin/time -f %M net_draw_bench 1000000 net.svg
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include "net_hit_test.h"
#include "stereonet_drawing.h"

namespace {

orvane::NetData RandomFaults(long count) {
  orvane::NetData data;
  std::mt19937 rng(3);
  const char senses[] = {'N', 'R', 'D', 'S'};
  for (long i = 0; i < count; ++i) {
    orvane::NetFault f;
    f.dipDirection = rng() % 360;
    f.dip = 5 + rng() % 85;
    f.hasLineation = true;
    f.trend = rng() % 360;
    f.plunge = rng() % 90;
    f.sense = senses[rng() % 4];
    data.faults.push_back(f);
  }
  return data;
}

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Timing {
  double wall = 1e9;
  double cpu = 1e9;  // on a machine shared with other work, the steadier figure
};

template <typename Draw>
Timing BestOf5(Draw draw) {
  Timing best;
  for (int round = 0; round < 5; ++round) {
    QElapsedTimer timer;
    timer.start();
    const double cpu = CpuSeconds();
    draw();
    best.wall = std::min(best.wall, timer.nsecsElapsed() / 1e9);
    best.cpu = std::min(best.cpu, CpuSeconds() - cpu);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc == 3) {
    const long count = std::atol(argv[1]);
    const orvane::NetData data = RandomFaults(count);
    QElapsedTimer timer;
    timer.start();
    std::string error;
    if (!orvane::ExportStereonet(std::filesystem::path(argv[2]), data, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    std::printf("net of %ld faults exported to %s in %.2f s\n", count, argv[2],
                timer.nsecsElapsed() / 1e9);
    return 0;
  }

  const orvane::NetData data = RandomFaults(10000);
  QImage image(1000, 800, QImage::Format_ARGB32_Premultiplied);
  const Timing pixels = BestOf5([&] {
    QPainter painter(&image);
    orvane::DrawStereonet(painter, QRectF(0, 0, 1000, 800), data);
    painter.end();
  });
  std::printf(
      "stereonet of 10,000 faults drawn in %.3f s, %.3f s of CPU (best of 5; goal under 0.2 s)\n",
      pixels.wall, pixels.cpu);
  std::size_t bytes = 0;
  const Timing svg = BestOf5([&] {
    bytes = 0;
    orvane::WriteStereonetSvg([&bytes](std::string_view piece) { bytes += piece.size(); }, data);
  });
  std::printf("the same as SVG written in %.3f s, %.3f s of CPU (best of 5), %.1f MB\n", svg.wall,
              svg.cpu, static_cast<double>(bytes) / 1e6);

  const orvane::NetData many = RandomFaults(100000);
  const orvane::NetArea area{0, 0, 1000, 800};
  orvane::NetHitTest hits;
  const Timing prepared = BestOf5([&] { hits = orvane::NetHitTest(many, {}, area); });
  // Across the net through its centre, where most circles pass; each point best of 3.
  double slowest = 0;
  int found = 0;
  for (int x = 20; x < 800; x += 20) {
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
      QElapsedTimer timer;
      timer.start();
      const bool hit = hits.FaultAt({static_cast<double>(x), 400.5}, 4).has_value();
      best = std::min(best, timer.nsecsElapsed() / 1e9);
      found += round == 0 && hit;
    }
    slowest = std::max(slowest, best);
  }
  std::printf(
      "fault under the mouse among 100,000: prepared in %.3f s, found in at most %.4f s "
      "(%d of 39 points on a fault; goal under 0.01 s)\n",
      prepared.wall, slowest, found);

  // Pointing at one of them: the window paints the drawing it keeps and the emphasis
  // over it, rather than drawing the net again.
  QImage kept(1000, 800, QImage::Format_ARGB32_Premultiplied);
  kept.fill(Qt::white);
  QElapsedTimer whole;
  whole.start();
  {
    QPainter painter(&kept);
    orvane::DrawStereonet(painter, QRectF(0, 0, 1000, 800), many);
  }
  const double drawn = whole.nsecsElapsed() / 1e9;
  orvane::NetStyle style;
  style.emphasised = 12345;
  QImage shown(1000, 800, QImage::Format_ARGB32_Premultiplied);
  const Timing pointed = BestOf5([&] {
    QPainter painter(&shown);
    painter.drawImage(0, 0, kept);
    orvane::PaintDrawing(painter, QRectF(0, 0, 1000, 800),
                         [&](orvane::NetCanvas& canvas, const orvane::NetArea& netArea) {
                           orvane::DrawNetEmphasis(canvas, netArea, many, style);
                         });
  });
  std::printf(
      "a fault of 100,000 emphasised over the drawing kept in %.4f s, %.4f s of CPU (best of 5; "
      "drawing the net again takes %.2f s)\n",
      pointed.wall, pointed.cpu, drawn);
  return 0;
}
