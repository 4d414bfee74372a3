// Writes a site of N faults to standard output as a field book ("dipdir dip trend
// plunge SENSE", two decimals) for timing the converter's analysis: random planes
// slipping along the resolved shear of sigma1 030/20, sigma3 130/30 (phi 0.4), the slip
// turned within its plane by up to 10 degrees either way; N or R where the slip pitches
// more than 45 degrees, D or S otherwise. Deterministic. Standard C++ only.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "random.h"

namespace {

constexpr double kPi = 3.141592653589793;

struct V {
  double n, e, d;  // north, east, down
};
V operator*(double k, V v) {
  return {k * v.n, k * v.e, k * v.d};
}
V operator+(V a, V b) {
  return {a.n + b.n, a.e + b.e, a.d + b.d};
}
V operator-(V a, V b) {
  return {a.n - b.n, a.e - b.e, a.d - b.d};
}
double Dot(V a, V b) {
  return a.n * b.n + a.e * b.e + a.d * b.d;
}
V Cross(V a, V b) {
  return {a.e * b.d - a.d * b.e, a.d * b.n - a.n * b.d, a.n * b.e - a.e * b.n};
}
V Unit(V v) {
  return (1 / std::sqrt(Dot(v, v))) * v;
}
V Direction(double trend, double plunge) {
  const double t = trend * kPi / 180, p = plunge * kPi / 180;
  return {std::cos(p) * std::cos(t), std::cos(p) * std::sin(t), std::sin(p)};
}
double Degrees(double radians) {
  return radians * 180 / kPi;
}
double Azimuth(V v) {
  return std::fmod(Degrees(std::atan2(v.e, v.n)) + 360, 360);
}

}  // namespace

int main(int argc, char** argv) {
  const long faults = argc > 1 ? std::atol(argv[1]) : 40;
  const V s1 = Direction(30, 20);
  V s3 = Direction(130, 30);
  s3 = Unit(s3 - Dot(s3, s1) * s1);
  const V s2 = Cross(s3, s1);
  Random rng{20261213};
  std::printf("# %ld faults of one site: sigma1 030/20, sigma3 130/30, phi 0.4\n", faults);
  for (long made = 0; made < faults;) {
    V n = {rng.Uniform(-1, 1), rng.Uniform(-1, 1), rng.Uniform(-1, 1)};
    if (Dot(n, n) < 0.01 || Dot(n, n) > 1) continue;
    n = Unit(n);
    if (n.d > 0) n = -1 * n;   // upward: into the hanging wall
    if (n.d > -0.1) continue;  // no vertical planes: the sense letters stay clear
    // The hanging wall moves along -(t - (t.n) n), t = sigma n (compression positive).
    const V t = Dot(s1, n) * s1 + 0.4 * Dot(s2, n) * s2;
    const V tau = Dot(t, n) * n - t;
    if (Dot(tau, tau) < 0.01) continue;
    V s = Unit(tau);
    const double turn = rng.Uniform(-10, 10) * kPi / 180;
    s = Unit(std::cos(turn) * s + std::sin(turn) * Cross(n, s));
    const double dipDirection = Azimuth(n);
    const double dip = Degrees(std::acos(-n.d));
    // The sense as written: N or R for a steep slip, D or S (the side of the dip
    // direction the slip's horizontal part points to) for a gentle one.
    char sense;
    V lineation = s;
    const double pitch = Degrees(std::asin(std::fabs(s.d) / std::sqrt(1 - n.d * n.d)));
    if (pitch > 45) {
      sense = s.d > 0 ? 'N' : 'R';
    } else {
      const double a = dipDirection * kPi / 180;
      sense = std::cos(a) * s.e - std::sin(a) * s.n > 0 ? 'D' : 'S';
    }
    if (lineation.d < 0) lineation = -1 * lineation;  // written downward
    const double plunge = Degrees(std::asin(std::fmin(1, lineation.d)));
    std::printf("%.2f %.2f %.2f %.2f %c\n", dipDirection, dip, Azimuth(lineation), plunge, sense);
    ++made;
  }
}
