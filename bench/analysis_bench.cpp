// Times the analysis of one site: all three inversions (michael with 1,000 bootstrap
// resamples), the kinematic axes and the right dihedra on a 10,000-direction grid, for
// a site of 40 faults (goal: under 10 ms, so that the window can redo it while the
// untilting slider moves), one of 1,000 faults (goal: under 100 ms, the largest site
// whose Analysis page could follow the slider live) and one of 10,000 faults (goal:
// under 0.5 s). Prints the best
// of several runs and a checksum of the results, which must not change between runs.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "analysis/fault_analysis.h"
#include "analysis/small_linear_algebra.h"

namespace {

using namespace orvane;
using namespace orvane::analysis;

// Faults of random planes slipping along the shear of sigma1 030/20, sigma3 130/30
// (phi 0.4), turned by up to 10 degrees within their planes.
std::vector<FaultSlip> Site(int count) {
  const Vector3 s1 = DirectionOf(30, 20);
  const Vector3 s3 = ProjectedOntoPlane(DirectionOf(130, 30), s1);
  const Vector3 s2 = {s3[1] * s1[2] - s3[2] * s1[1], s3[2] * s1[0] - s3[0] * s1[2],
                      s3[0] * s1[1] - s3[1] * s1[0]};
  RandomGenerator random(1);
  std::vector<FaultSlip> site;
  while (static_cast<int>(site.size()) < count) {
    Vector3 n = {2 * random.Unit() - 1, 2 * random.Unit() - 1, 2 * random.Unit() - 1};
    const double length = LengthOf(n);
    if (length < 0.1 || length > 1) continue;
    n = UnitOf(n);
    Vector3 t;
    for (std::size_t i = 0; i < 3; ++i) t[i] = s1[i] * Dot(s1, n) + 0.4 * s2[i] * Dot(s2, n);
    const double normal = Dot(t, n);
    const Vector3 tau = {normal * n[0] - t[0], normal * n[1] - t[1], normal * n[2] - t[2]};
    if (LengthOf(tau) < 0.1) continue;
    const Vector3 s = UnitOf(tau);
    const Vector3 b = {n[1] * s[2] - n[2] * s[1], n[2] * s[0] - n[0] * s[2],
                       n[0] * s[1] - n[1] * s[0]};
    const double turn = (2 * random.Unit() - 1) * 0.17;  // up to about 10 degrees
    site.push_back({static_cast<long>(site.size()) + 1, n,
                    UnitOf({s[0] + turn * b[0], s[1] + turn * b[1], s[2] + turn * b[2]})});
  }
  return site;
}

std::uint64_t Checksum(const SiteAnalysis& a) {
  std::uint64_t sum = 0;
  auto add = [&](double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    sum = sum * 1099511628211ULL ^ bits;
  };
  for (const StressResult* r : {&a.michael, &a.angelier, &a.iterative}) {
    for (double x : r->sigma1) add(x);
    add(r->phi);
    add(r->meanRup);
  }
  add(a.michael.confidence.sigma1);
  add(a.michael.confidence.phiLow);
  for (double x : a.rightDihedra.compression) add(x);
  for (double x : a.kinematic.p) add(x);
  return sum;
}

void Time(int faults, int runs, double goalMs) {
  const std::vector<FaultSlip> site = Site(faults);
  double best = 1e300, bestCpu = 1e300;
  std::uint64_t first = 0;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    const SiteAnalysis a = AnalyseSlips(site, {});
    const std::clock_t cpuEnd = std::clock();
    const auto end = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
    bestCpu = std::min(bestCpu, 1000.0 * static_cast<double>(cpuEnd - cpuStart) / CLOCKS_PER_SEC);
    const std::uint64_t sum = Checksum(a);
    if (run == 0) first = sum;
    if (sum != first) std::printf("results differ between runs!\n");
    if (run == 0)
      std::printf("%6d faults: michael phi %.3f (%d of %d resamples), iterative %d rounds\n",
                  faults, a.michael.phi, a.michael.confidence.used, a.michael.confidence.resamples,
                  a.iterative.rounds);
  }
  // Processor time beside wall time: on a shared machine the wall time also counts the
  // others' work.
  std::printf(
      "%6d faults, all methods, 1000 resamples, 10,000 directions: %8.2f ms "
      "(processor %.2f ms; goal %g ms), checksum %016llx\n",
      faults, best, bestCpu, goalMs, static_cast<unsigned long long>(first));
}

}  // namespace

int main() {
  Time(40, 50, 10);
  Time(1000, 10, 100);
  Time(10000, 3, 500);
}
