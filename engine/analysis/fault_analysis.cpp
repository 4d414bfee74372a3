#include "analysis/fault_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "analysis/small_linear_algebra.h"
#include "angles.h"
#include "elementary.h"

namespace orvane::analysis {

namespace {

Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vector3 Sum(const Vector3& a, const Vector3& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
Vector3 Difference(const Vector3& a, const Vector3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vector3 Negated(const Vector3& a) {
  return {-a[0], -a[1], -a[2]};
}

// The lineation's direction counts as horizontal, or as along the dip line, within this
// of a unit component: far below any measurement, above the rounding of 0 and 90.
constexpr double kStraightLimit = 1e-9;
// Sine of 45 degrees: a lineation further off its plane than this is refused.
constexpr double kOffPlaneLimit = 0.70710678118654752;

}  // namespace

std::variant<FaultSlip, std::string> SlipOf(const FaultRecord& f) {
  if (f.excluded) return std::string("excluded");
  if (!f.hasPlane) return std::string("no plane");
  if (!std::isfinite(f.dipDirection) || !std::isfinite(f.dip) ||
      (f.hasLineation && (!std::isfinite(f.trend) || !std::isfinite(f.plunge))))
    return std::string("numbers not finite");
  if (!f.hasLineation) return std::string("no lineation");
  if (f.sense == 0) return std::string("no sense of slip");
  if (f.sense != 'N' && f.sense != 'R' && f.sense != 'D' && f.sense != 'S')
    return std::string("unknown sense '") + f.sense + "'";
  FaultSlip slip;
  slip.line = f.line;
  slip.normal = DirectionOf(f.dipDirection, f.dip - 90);  // upward: plunge dip - 90
  const Vector3 l = DirectionOf(f.trend, f.plunge);
  bool flip;
  if (f.sense == 'N' || f.sense == 'R') {
    if (std::fabs(l[2]) < kStraightLimit)
      return std::string("horizontal lineation marked ") + f.sense + ": neither down nor up";
    flip = (l[2] > 0) != (f.sense == 'N');
  } else {
    // The horizontal part's side of the dip direction d: d x h, down component, is
    // positive when h lies clockwise of d (north, east, down is right-handed).
    double sd, cd;
    SinCosDegrees(f.dipDirection, sd, cd);
    const double side = cd * l[1] - sd * l[0];
    if (std::fabs(side) < kStraightLimit)
      return std::string("lineation along the dip line marked ") + f.sense +
             ": neither right nor left";
    flip = (side > 0) != (f.sense == 'D');
  }
  slip.slip = flip ? Negated(l) : l;
  if (std::fabs(Dot(slip.normal, slip.slip)) > kOffPlaneLimit)
    return std::string("lineation more than 45 degrees off the plane");
  return slip;
}

Axis AxisOf(const Vector3& input) {
  const Vector3 u = UnitOf(input);
  const bool up = u[2] < 0 || (u[2] == 0 && (u[1] < 0 || (u[1] == 0 && u[0] < 0)));
  const Vector3 v = up ? Negated(u) : u;
  Axis a;
  // + 0.0: a zero component gives -0 degrees, written as "-0"; +0 instead.
  a.trend = WrapAzimuth(AzimuthOf(v)) + 0.0;
  a.plunge = PlungeOf(v) + 0.0;
  // A horizontal axis whose trend rounds to 180 (west with a tiny north component).
  if (a.plunge == 0 && a.trend >= 180) a.trend -= 180;
  return a;
}

FaultAxes AxesOf(const FaultSlip& f) {
  FaultAxes a;
  a.p = UnitOf(Difference(f.slip, f.normal));
  a.t = UnitOf(Sum(f.slip, f.normal));
  a.b = UnitOf(Cross(f.normal, f.slip));
  return a;
}

KinematicAxes KinematicAxesOf(std::span<const FaultSlip> faults) {
  KinematicAxes k;
  if (faults.empty()) {
    k.reason = "no fault with a slip vector";
    return k;
  }
  Matrix3 m{};
  for (const FaultSlip& f : faults)
    for (std::size_t i = 0; i < 3; ++i)
      for (std::size_t j = 0; j < 3; ++j)
        m[i][j] += (f.normal[i] * f.slip[j] + f.slip[i] * f.normal[j]) * 0.5;
  const SymmetricEigen e = EigenOf(m);
  if (!(e.values[0] - e.values[2] > 1e-9 * static_cast<double>(faults.size()))) {
    k.reason = "the faults' moment tensors cancel";
    return k;
  }
  k.computed = true;
  k.t = e.vectors[0];
  k.b = e.vectors[1];
  k.p = e.vectors[2];
  k.eigenvalues[0] = e.values[2];
  k.eigenvalues[1] = e.values[1];
  k.eigenvalues[2] = e.values[0];
  return k;
}

namespace {

// The principal axis of the largest eigenvalue of sum g g^T over the nodes whose count
// is `count`: the centre of a plateau of the grid.
Vector3 PlateauAxis(const std::vector<DihedraNode>& grid, const std::vector<int>& counts,
                    int count) {
  Matrix3 m{};
  for (std::size_t k = 0; k < grid.size(); ++k) {
    if (counts[k] != count) continue;
    const Vector3& g = grid[k].direction;
    for (std::size_t i = 0; i < 3; ++i)
      for (std::size_t j = 0; j < 3; ++j) m[i][j] += g[i] * g[j];
  }
  const Vector3 v = EigenOf(m).vectors[0];
  return v[2] < 0 ? Negated(v) : v;
}

}  // namespace

RightDihedra RightDihedraOf(std::span<const FaultSlip> faults, int gridSize) {
  RightDihedra r;
  if (faults.empty()) {
    r.reason = "no fault with a slip vector";
    return r;
  }
  const std::size_t size = static_cast<std::size_t>(std::clamp(gridSize, 100, 1000000));
  // Fibonacci lattice on the lower hemisphere: equal-area rings in the down component,
  // turned by the golden angle from node to node.
  const double goldenAngle = kPi * (3 - std::sqrt(5.0));
  r.grid.resize(size);
  std::vector<double> gx(size), gy(size), gz(size);
  for (std::size_t k = 0; k < size; ++k) {
    const double z = (static_cast<double>(k) + 0.5) / static_cast<double>(size);
    const double radius = std::sqrt(1 - z * z);
    double s, c;
    SinCos(static_cast<double>(k) * goldenAngle, s, c);
    r.grid[k].direction = {radius * c, radius * s, z};
    gx[k] = radius * c;
    gy[k] = radius * s;
    gz[k] = z;
  }
  // Counted in blocks of nodes that stay in the first-level cache while every fault
  // passes over them (fault after fault over the whole grid would stream it from memory
  // once per fault); counts as doubles, exact below 2^53, so that the loop vectorises.
  std::vector<double> tally(size, 0.0);
  constexpr std::size_t kBlock = 512;
  for (std::size_t start = 0; start < size; start += kBlock) {
    const std::size_t end = std::min(size, start + kBlock);
    for (const FaultSlip& f : faults) {
      const double n0 = f.normal[0], n1 = f.normal[1], n2 = f.normal[2];
      const double s0 = f.slip[0], s1 = f.slip[1], s2 = f.slip[2];
      for (std::size_t k = start; k < end; ++k) {
        const double gn = gx[k] * n0 + gy[k] * n1 + gz[k] * n2;
        const double gs = gx[k] * s0 + gy[k] * s1 + gz[k] * s2;
        tally[k] += gn * gs < 0 ? 1.0 : 0.0;
      }
    }
  }
  std::vector<int> counts(size);
  for (std::size_t k = 0; k < size; ++k) counts[k] = static_cast<int>(tally[k]);
  const double total = static_cast<double>(faults.size());
  int most = counts[0], least = counts[0];
  for (std::size_t k = 0; k < size; ++k) {
    r.grid[k].percent = 100 * static_cast<double>(counts[k]) / total;
    most = std::max(most, counts[k]);
    least = std::min(least, counts[k]);
  }
  r.computed = true;
  r.compression = PlateauAxis(r.grid, counts, most);
  r.compressionPercent = 100 * static_cast<double>(most) / total;
  r.extension = PlateauAxis(r.grid, counts, least);
  r.extensionPercent = 100 - 100 * static_cast<double>(least) / total;
  return r;
}

// ---------------------------------------------------------------------------------------
// Stress inversion.
//
// The unknown is a trace-free tensor x = (x11, x12, x13, x22, x23), x33 = -(x11 + x22),
// tension positive, so that its shear traction on n points along the slip (Michael
// 1984). Its shear traction on the plane of unit normal n is A(n) x with the rows of
// Michael's paper; each fault adds A^T A and A^T s to normal equations.

namespace {

using Row5 = std::array<double, 5>;

struct ShearOperator {
  Row5 rows[3];
};

ShearOperator ShearOperatorOf(const Vector3& n) {
  const double n1 = n[0], n2 = n[1], n3 = n[2];
  ShearOperator a;
  a.rows[0] = {n1 - n1 * n1 * n1 + n1 * n3 * n3, n2 - 2 * n1 * n1 * n2, n3 - 2 * n1 * n1 * n3,
               -n1 * n2 * n2 + n1 * n3 * n3, -2 * n1 * n2 * n3};
  a.rows[1] = {-n2 * n1 * n1 + n2 * n3 * n3, n1 - 2 * n1 * n2 * n2, -2 * n1 * n2 * n3,
               n2 - n2 * n2 * n2 + n2 * n3 * n3, n3 - 2 * n2 * n2 * n3};
  a.rows[2] = {-n3 * n1 * n1 - n3 + n3 * n3 * n3, -2 * n1 * n2 * n3, n1 - 2 * n1 * n3 * n3,
               -n3 * n2 * n2 - n3 + n3 * n3 * n3, n2 - 2 * n2 * n3 * n3};
  return a;
}

// A fault's share of the normal equations: the 15 entries of A^T A (upper triangle, row
// by row) and A^T s.
struct NormalTerms {
  double g[15];
  double h[5];
};

NormalTerms NormalTermsOf(const FaultSlip& f) {
  const ShearOperator a = ShearOperatorOf(f.normal);
  NormalTerms t;
  std::size_t k = 0;
  for (std::size_t i = 0; i < 5; ++i)
    for (std::size_t j = i; j < 5; ++j) {
      double sum = 0;
      for (std::size_t r = 0; r < 3; ++r) sum += a.rows[r][i] * a.rows[r][j];
      t.g[k++] = sum;
    }
  for (std::size_t i = 0; i < 5; ++i) {
    double sum = 0;
    for (std::size_t r = 0; r < 3; ++r) sum += a.rows[r][i] * f.slip[r];
    t.h[i] = sum;
  }
  return t;
}

void ExpandSymmetric(const double* upper, double* full) {
  std::size_t k = 0;
  for (std::size_t i = 0; i < 5; ++i)
    for (std::size_t j = i; j < 5; ++j) {
      full[i * 5 + j] = upper[k];
      full[j * 5 + i] = upper[k];
      ++k;
    }
}

constexpr double kSingularTolerance = 1e-10;

// Solves the summed system; false if singular.
bool SolveNormal(const double* gUpper, const double* h, Row5& x) {
  double a[25];
  ExpandSymmetric(gUpper, a);
  double b[5] = {h[0], h[1], h[2], h[3], h[4]};
  if (!SolveInPlace(a, b, 5, kSingularTolerance)) return false;
  for (std::size_t i = 0; i < 5; ++i) x[i] = b[i];
  return true;
}

Matrix3 TensorOf(const Row5& x) {
  return {{{x[0], x[1], x[2]}, {x[1], x[3], x[4]}, {x[2], x[4], -(x[0] + x[3])}}};
}

Vector3 Apply(const Matrix3& m, const Vector3& v) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
          m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// The shear traction of a (tension-positive) tensor on the plane of unit normal n.
Vector3 ShearTraction(const Matrix3& m, const Vector3& n) {
  const Vector3 t = Apply(m, n);
  const double normal = Dot(t, n);
  return {t[0] - normal * n[0], t[1] - normal * n[1], t[2] - normal * n[2]};
}

// Angle in degrees between two vectors, from the arc tangent of |a x b| over a.b.
double AngleBetween(const Vector3& a, const Vector3& b) {
  return RadToDeg(Atan2(LengthOf(Cross(a, b)), Dot(a, b)));
}
// The same between two axes, in [0, 90].
double AxialAngle(const Vector3& a, const Vector3& b) {
  return RadToDeg(Atan2(LengthOf(Cross(a, b)), std::fabs(Dot(a, b))));
}

// At least `needed` planes whose normals differ by more than 1e-6 (as axes)?
bool HasDistinctPlanes(std::span<const FaultSlip> faults, std::size_t needed) {
  std::vector<Vector3> found;
  for (const FaultSlip& f : faults) {
    bool fresh = true;
    for (const Vector3& n : found)
      if (LengthOf(Cross(n, f.normal)) <= 1e-6) fresh = false;
    if (fresh) found.push_back(f.normal);
    if (found.size() >= needed) return true;
  }
  return false;
}

std::string NeedsText(std::size_t needed) {
  return "needs at least " + std::to_string(needed) + " faults on distinct planes";
}

// Fills the principal axes, phi, regime, SHmax, misfits and RUPs of `result` from the
// trace-free tension-positive tensor m; false (with the reason set) if m has no
// deviatoric stress.
bool Describe(const Matrix3& tension, std::span<const FaultSlip> faults, StressResult& result) {
  Matrix3 sigma;
  double squares = 0;
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) {
      sigma[i][j] = -tension[i][j];
      squares += sigma[i][j] * sigma[i][j];
    }
  const SymmetricEigen e = EigenOf(sigma);
  if (!(e.values[0] - e.values[2] > 1e-12 * std::sqrt(squares)) || !(squares > 0)) {
    result.reason = "the fit gives no deviatoric stress";
    return false;
  }
  // Scaled so that the squared principal values sum to 3/2 (Angelier's scaling: the
  // RUP's lambda = sqrt(3)/2 is the greatest shear such a tensor can have).
  const double scale = std::sqrt(1.5 / squares);
  result.computed = true;
  result.reason.clear();
  result.sigma1 = e.vectors[0];
  result.sigma2 = e.vectors[1];
  result.sigma3 = e.vectors[2];
  for (std::size_t i = 0; i < 3; ++i) result.values[i] = e.values[i] * scale;
  result.phi = (e.values[1] - e.values[2]) / (e.values[0] - e.values[2]);
  result.phi = std::clamp(result.phi, 0.0, 1.0);
  result.rPrime = RegimeIndex(result.sigma1, result.sigma2, result.sigma3, result.phi);
  result.regime = RegimeClass(result.rPrime);
  result.shmaxDefined = ShmaxOf(result.sigma1, result.sigma2, result.phi, result.shmax);
  result.misfit.resize(faults.size());
  result.rup.resize(faults.size());
  double misfitSum = 0, rupSum = 0;
  for (std::size_t i = 0; i < faults.size(); ++i) {
    FitOf(result, faults[i], result.misfit[i], result.rup[i]);
    misfitSum += result.misfit[i];
    rupSum += result.rup[i];
  }
  const double count = static_cast<double>(faults.size());
  result.meanMisfit = faults.empty() ? 0 : misfitSum / count;
  result.meanRup = faults.empty() ? 0 : rupSum / count;
  return true;
}

// Sums of the terms of the faults with the given indices (or all of them).
void SumTerms(const std::vector<NormalTerms>& terms, double* g, double* h) {
  for (std::size_t k = 0; k < 15; ++k) g[k] = 0;
  for (std::size_t k = 0; k < 5; ++k) h[k] = 0;
  for (const NormalTerms& t : terms) {
    for (std::size_t k = 0; k < 15; ++k) g[k] += t.g[k];
    for (std::size_t k = 0; k < 5; ++k) h[k] += t.h[k];
  }
}

// Nearest-rank percentile (per mille) of sorted values.
double NearestRank(const std::vector<double>& sorted, std::size_t perMille) {
  const std::size_t m = sorted.size();
  std::size_t rank = (m * perMille + 999) / 1000;
  if (rank == 0) rank = 1;
  return sorted[rank - 1];
}

}  // namespace

void FitOf(const StressResult& r, const FaultSlip& f, double& misfit, double& rup) {
  // The tension-positive tensor of the result's (scaled) principal values and axes.
  const Vector3* axes[3] = {&r.sigma1, &r.sigma2, &r.sigma3};
  Matrix3 m{};
  for (std::size_t k = 0; k < 3; ++k)
    for (std::size_t i = 0; i < 3; ++i)
      for (std::size_t j = 0; j < 3; ++j) m[i][j] -= r.values[k] * (*axes[k])[i] * (*axes[k])[j];
  const Vector3 tau = ShearTraction(m, f.normal);
  const double lambda = std::sqrt(3.0) / 2;
  misfit = LengthOf(tau) > 1e-12 ? AngleBetween(f.slip, tau) : 90.0;
  const Vector3 d = {tau[0] - lambda * f.slip[0], tau[1] - lambda * f.slip[1],
                     tau[2] - lambda * f.slip[2]};
  rup = 100 * LengthOf(d) / lambda;
}

StressResult MichaelInversion(std::span<const FaultSlip> faults, int bootstrap,
                              std::uint64_t seed) {
  StressResult r;
  if (!HasDistinctPlanes(faults, 4)) {
    r.reason = NeedsText(4);
    return r;
  }
  std::vector<NormalTerms> terms(faults.size());
  for (std::size_t i = 0; i < faults.size(); ++i) terms[i] = NormalTermsOf(faults[i]);
  double g[15], h[5];
  SumTerms(terms, g, h);
  Row5 x;
  if (!SolveNormal(g, h, x)) {
    r.reason = "the planes do not determine the tensor (e.g. all parallel)";
    return r;
  }
  if (!Describe(TensorOf(x), faults, r)) return r;
  if (bootstrap <= 0) return r;

  r.hasConfidence = true;
  r.confidence.resamples = bootstrap;
  r.confidence.seed = seed;
  RandomGenerator random(seed);
  const std::uint64_t count = faults.size();
  std::vector<double> angles[3], phis;
  for (auto& a : angles) a.reserve(static_cast<std::size_t>(bootstrap));
  phis.reserve(static_cast<std::size_t>(bootstrap));
  const Vector3 axes[3] = {r.sigma1, r.sigma2, r.sigma3};
  // A resample is the number of times each fault is drawn; its sums are then taken in
  // fault order (the terms read in sequence, not at random places of memory).
  std::vector<double> drawn(faults.size());
  for (int b = 0; b < bootstrap; ++b) {
    std::fill(drawn.begin(), drawn.end(), 0.0);
    for (std::uint64_t i = 0; i < count; ++i)
      drawn[static_cast<std::size_t>(random.Below(count))] += 1;
    double gb[15] = {}, hb[5] = {};
    for (std::size_t i = 0; i < faults.size(); ++i) {
      const double w = drawn[i];
      if (w == 0) continue;
      const NormalTerms& t = terms[i];
      for (std::size_t k = 0; k < 15; ++k) gb[k] += w * t.g[k];
      for (std::size_t k = 0; k < 5; ++k) hb[k] += w * t.h[k];
    }
    Row5 xb;
    if (!SolveNormal(gb, hb, xb)) continue;
    const Matrix3 tb = TensorOf(xb);
    Matrix3 sb;
    for (std::size_t i = 0; i < 3; ++i)
      for (std::size_t j = 0; j < 3; ++j) sb[i][j] = -tb[i][j];
    const SymmetricEigen e = EigenOf(sb);
    const double spread = e.values[0] - e.values[2];
    if (!(spread > 0)) continue;
    for (std::size_t k = 0; k < 3; ++k) angles[k].push_back(AxialAngle(e.vectors[k], axes[k]));
    phis.push_back(std::clamp((e.values[1] - e.values[2]) / spread, 0.0, 1.0));
  }
  r.confidence.used = static_cast<int>(phis.size());
  if (phis.empty()) return r;
  for (auto& a : angles) std::sort(a.begin(), a.end());
  std::sort(phis.begin(), phis.end());
  r.confidence.sigma1 = NearestRank(angles[0], 950);
  r.confidence.sigma2 = NearestRank(angles[1], 950);
  r.confidence.sigma3 = NearestRank(angles[2], 950);
  r.confidence.phiLow = NearestRank(phis, 25);
  r.confidence.phiHigh = NearestRank(phis, 975);
  return r;
}

// ILSI (Beauce et al. 2022) stops after a few hundred rounds; noise-free sites take a
// few dozen (measured: 20-170 on random sites, one in 40 without convergence).
constexpr int kMostRounds = 500;

StressResult IterativeInversion(std::span<const FaultSlip> faults) {
  StressResult r;
  if (!HasDistinctPlanes(faults, 4)) {
    r.reason = NeedsText(4);
    return r;
  }
  const std::size_t count = faults.size();
  std::vector<NormalTerms> terms(count);
  for (std::size_t i = 0; i < count; ++i) terms[i] = NormalTermsOf(faults[i]);
  double g[15], h[5];
  SumTerms(terms, g, h);
  // The matrix stays the same from round to round (only the targets change): factor
  // it once by solving for the five unit right-hand sides.
  double inverse[25];
  for (std::size_t c = 0; c < 5; ++c) {
    double a[25];
    ExpandSymmetric(g, a);
    double e[5] = {0, 0, 0, 0, 0};
    e[c] = 1;
    if (!SolveInPlace(a, e, 5, kSingularTolerance)) {
      r.reason = "the planes do not determine the tensor (e.g. all parallel)";
      return r;
    }
    for (std::size_t i = 0; i < 5; ++i) inverse[i * 5 + c] = e[i];
  }
  auto solve = [&](const double* rhs, Row5& x) {
    for (std::size_t i = 0; i < 5; ++i) {
      double sum = 0;
      for (std::size_t j = 0; j < 5; ++j) sum += inverse[i * 5 + j] * rhs[j];
      x[i] = sum;
    }
  };
  Row5 x;
  solve(h, x);
  std::vector<double> magnitude(count, 1.0), next(count);
  int rounds = 0;
  bool converged = false;
  while (rounds < kMostRounds) {
    const Matrix3 m = TensorOf(x);
    double total = 0;
    for (std::size_t i = 0; i < count; ++i) {
      next[i] = LengthOf(ShearTraction(m, faults[i].normal));
      total += next[i];
    }
    if (!(total > 0)) break;  // no shear anywhere: Describe says so
    const double mean = total / static_cast<double>(count);
    double change = 0;
    for (std::size_t i = 0; i < count; ++i) {
      next[i] = next[i] / mean;
      change = std::fmax(change, std::fabs(next[i] - magnitude[i]));
      magnitude[i] = next[i];
    }
    ++rounds;
    if (change < 1e-13) {
      converged = true;
      break;
    }
    double hw[5] = {0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < count; ++i)
      for (std::size_t k = 0; k < 5; ++k) hw[k] += terms[i].h[k] * magnitude[i];
    solve(hw, x);
  }
  r.rounds = rounds;
  r.converged = converged;
  Describe(TensorOf(x), faults, r);
  return r;
}

// Angelier (1990): T = c D0 + d D1 + a E12 + b E23 + g E13, c = cos psi, d = sin psi,
// D0 = diag(1, -1/2, -1/2), D1 = diag(0, -sqrt 3/2, sqrt 3/2), so that T's diagonal is
// (cos psi, cos(psi + 120), cos(psi + 240)). In Michael's unknowns x = M p with
// p = (c, d, a, b, g): x11 = c, x12 = a, x13 = g, x22 = -c/2 - (sqrt 3/2) d, x23 = b; so
// the normal equations of p are M^T G M and lambda M^T h. For a fixed psi the optimum
// (a, b, g) solves a 3x3 system; what remains is a function of psi alone,
// f = u^T Q u - 2 q^T u with u = (c, d), minimised over a grid of half degrees and then
// by golden section between the best node's neighbours.
StressResult AngelierInversion(std::span<const FaultSlip> faults) {
  StressResult r;
  if (!HasDistinctPlanes(faults, 3)) {
    r.reason = NeedsText(3);
    return r;
  }
  double gUpper[15], h[5];
  {
    std::vector<NormalTerms> terms(faults.size());
    for (std::size_t i = 0; i < faults.size(); ++i) terms[i] = NormalTermsOf(faults[i]);
    SumTerms(terms, gUpper, h);
  }
  double g[25];
  ExpandSymmetric(gUpper, g);
  const double half3 = std::sqrt(3.0) / 2;
  const double lambda = half3;
  // M: 5 x 5, rows x, columns p.
  double m[25] = {};
  m[0 * 5 + 0] = 1;     // x11 = c
  m[1 * 5 + 2] = 1;     // x12 = a
  m[2 * 5 + 4] = 1;     // x13 = g
  m[3 * 5 + 0] = -0.5;  // x22 = -c/2 - (sqrt 3/2) d
  m[3 * 5 + 1] = -half3;
  m[4 * 5 + 3] = 1;  // x23 = b
  double gm[25], gp[25], hp[5];
  for (std::size_t i = 0; i < 5; ++i)
    for (std::size_t j = 0; j < 5; ++j) {
      double sum = 0;
      for (std::size_t k = 0; k < 5; ++k) sum += g[i * 5 + k] * m[k * 5 + j];
      gm[i * 5 + j] = sum;
    }
  for (std::size_t i = 0; i < 5; ++i) {
    for (std::size_t j = 0; j < 5; ++j) {
      double sum = 0;
      for (std::size_t k = 0; k < 5; ++k) sum += m[k * 5 + i] * gm[k * 5 + j];
      gp[i * 5 + j] = sum;
    }
    double sum = 0;
    for (std::size_t k = 0; k < 5; ++k) sum += m[k * 5 + i] * h[k];
    hp[i] = lambda * sum;
  }
  // Gyy^-1 applied to [Gyu | hy]: three right-hand sides.
  double columns[3][3];  // Gyy^-1 Gyu(:, 0), Gyy^-1 Gyu(:, 1), Gyy^-1 hy
  for (std::size_t c = 0; c < 3; ++c) {
    double a[9], b[3];
    for (std::size_t i = 0; i < 3; ++i) {
      for (std::size_t j = 0; j < 3; ++j) a[i * 3 + j] = gp[(i + 2) * 5 + (j + 2)];
      b[i] = c < 2 ? gp[(i + 2) * 5 + c] : hp[i + 2];
    }
    if (!SolveInPlace(a, b, 3, kSingularTolerance)) {
      r.reason = "the planes do not determine the tensor (e.g. all parallel)";
      return r;
    }
    for (std::size_t i = 0; i < 3; ++i) columns[c][i] = b[i];
  }
  double q[2][2], lin[2];
  for (std::size_t i = 0; i < 2; ++i) {
    for (std::size_t j = 0; j < 2; ++j) {
      double sum = 0;
      for (std::size_t k = 0; k < 3; ++k) sum += gp[i * 5 + (k + 2)] * columns[j][k];
      q[i][j] = gp[i * 5 + j] - sum;
    }
    double sum = 0;
    for (std::size_t k = 0; k < 3; ++k) sum += gp[i * 5 + (k + 2)] * columns[2][k];
    lin[i] = hp[i] - sum;
  }
  auto f = [&](double psi) {
    double s, c;
    SinCos(psi, s, c);
    return q[0][0] * c * c + 2 * q[0][1] * c * s + q[1][1] * s * s - 2 * (lin[0] * c + lin[1] * s);
  };
  constexpr int kNodes = 720;
  const double step = 2 * kPi / kNodes;
  int best = 0;
  double bestValue = f(0);
  for (int k = 1; k < kNodes; ++k) {
    const double v = f(k * step);
    if (v < bestValue) {
      bestValue = v;
      best = k;
    }
  }
  double lo = (best - 1) * step, hi = (best + 1) * step;
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  double x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
  double f1 = f(x1), f2 = f(x2);
  for (int i = 0; i < 80; ++i) {
    if (f1 <= f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - ratio * (hi - lo);
      f1 = f(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + ratio * (hi - lo);
      f2 = f(x2);
    }
  }
  double psi = (lo + hi) / 2;
  if (!(f(psi) <= bestValue)) psi = best * step;
  double s, c;
  SinCos(psi, s, c);
  double y[3];
  for (std::size_t i = 0; i < 3; ++i)
    y[i] = columns[2][i] - (columns[0][i] * c + columns[1][i] * s);
  const double p[5] = {c, s, y[0], y[1], y[2]};
  Row5 x;
  for (std::size_t i = 0; i < 5; ++i) {
    double sum = 0;
    for (std::size_t k = 0; k < 5; ++k) sum += m[i * 5 + k] * p[k];
    x[i] = sum;
  }
  Describe(TensorOf(x), faults, r);
  return r;
}

double RegimeIndex(const Vector3& sigma1, const Vector3& sigma2, const Vector3& sigma3,
                   double phi) {
  const double d1 = std::fabs(sigma1[2]), d2 = std::fabs(sigma2[2]), d3 = std::fabs(sigma3[2]);
  if (d1 >= d2 && d1 >= d3) return phi;
  if (d2 >= d3) return 2 - phi;
  return 2 + phi;
}

std::string_view RegimeClass(double rPrime) {
  if (rPrime <= 0.25) return "radial extensive";
  if (rPrime <= 0.75) return "pure extensive";
  if (rPrime <= 1.25) return "transtensive";
  if (rPrime <= 1.75) return "pure strike-slip";
  if (rPrime <= 2.25) return "transpressive";
  if (rPrime <= 2.75) return "pure compressive";
  return "radial compressive";
}

bool ShmaxOf(const Vector3& sigma1, const Vector3& sigma2, double phi, double& shmax) {
  // The horizontal normal stress along azimuth a is, up to a constant and a positive
  // factor, (u.s1)^2 + phi (u.s2)^2 = const + (X cos 2a + Y sin 2a)/2 with Lund and
  // Townend's X and Y (their 1 - R is phi): greatest at 2a = atan2(Y, X). (Their test of
  // the second derivative never turns this maximum into a minimum.)
  const double x = sigma1[0] * sigma1[0] - sigma1[1] * sigma1[1] +
                   phi * (sigma2[0] * sigma2[0] - sigma2[1] * sigma2[1]);
  const double y = 2 * (sigma1[0] * sigma1[1] + phi * sigma2[0] * sigma2[1]);
  if (!(std::sqrt(x * x + y * y) > 1e-12)) {
    shmax = 0;
    return false;
  }
  double a = RadToDeg(Atan2(y, x)) / 2;  // (-90, 90]
  if (a < 0) a += 180;
  if (a >= 180) a -= 180;
  shmax = a;
  return true;
}

SiteAnalysis AnalyseSlips(std::span<const FaultSlip> faults, const AnalysisOptions& options) {
  SiteAnalysis site;
  site.faults.assign(faults.begin(), faults.end());
  site.faultAxes.reserve(faults.size());
  for (const FaultSlip& f : faults) site.faultAxes.push_back(AxesOf(f));
  site.kinematic = KinematicAxesOf(faults);
  site.rightDihedra = RightDihedraOf(faults, options.gridSize);
  site.michael = MichaelInversion(faults, std::max(options.bootstrap, 0), options.seed);
  site.angelier = AngelierInversion(faults);
  site.iterative = IterativeInversion(faults);
  return site;
}

SiteAnalysis AnalyseSite(std::span<const FaultRecord> faults, const AnalysisOptions& options) {
  std::vector<FaultSlip> slips;
  std::vector<LeftOut> leftOut;
  slips.reserve(faults.size());
  for (const FaultRecord& f : faults) {
    auto slip = SlipOf(f);
    if (auto* s = std::get_if<FaultSlip>(&slip))
      slips.push_back(*s);
    else
      leftOut.push_back({f.line, std::move(std::get<std::string>(slip))});
  }
  SiteAnalysis site = AnalyseSlips(slips, options);
  site.leftOut = std::move(leftOut);
  return site;
}

}  // namespace orvane::analysis
