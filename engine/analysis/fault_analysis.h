// Kinematic and stress analysis of a set of faults (a site): per fault the slip vector
// and the P, T and B axes; for the site the summed moment tensor (Marrett and
// Allmendinger 1990), the right dihedra (Angelier and Mechler 1977) and three stress
// inversions (Michael 1984 with the bootstrap of Michael 1987, Angelier 1990, and an
// iterative linear inversion). Pure computation: no input or output, no state.
//
// Frame and units. Vectors are (north, east, down) components; every angle given or
// returned is in degrees. An axis is reported in the lower hemisphere as a trend in
// [0, 360) and a plunge in [0, 90]; a horizontal axis gets the trend in [0, 180).
//
// A fault's two vectors.
//   n, the unit normal into the hanging wall: the upward normal of the plane (for a
//      vertical plane, the side of its dip direction);
//   s, the unit slip of the hanging wall relative to the footwall, taken from the
//      lineation as given (not projected into the plane here) and its sense letter:
//      N, the lineation's downward direction; R, its upward direction; D, the one of
//      its two directions whose horizontal part points to the right of (clockwise from)
//      the dip direction; S, to the left.
//   Example: dip direction 90, dip 45, lineation 090/45, N: n = (0, .707, -.707),
//   s = (0, .707, .707); P vertical, T 090/00.
// A fault gives no slip vector, and is listed as left out with its line and one of the
// texts of SlipOf, when: it is marked excluded (the user left it out); it has no plane;
// its numbers are not finite; it has no lineation; it has no
// sense; the sense letter is none of N, R, D, S; its lineation is horizontal (within
// 1e-9 of the down component) and marked N or R; its lineation's horizontal part is
// along the dip line (within 1e-9) and marked D or S (a lineation straight down the
// dip, or a vertical one); its lineation lies more than 45 degrees off the plane
// (P and T would say nothing about the fault).
//
// Stress. Tensors are reduced and compression positive: sigma1 >= sigma2 >= sigma3,
// phi = (sigma2 - sigma3) / (sigma1 - sigma3) in [0, 1] (R = 1 - phi in Gephart and
// Forsyth, ILSI and others). Slip follows the resolved shear traction (Wallace-Bott):
// with the compression-positive sigma the hanging wall moves along
// -(sigma n - (n.sigma n) n). Per fault:
//   misfit: the angle in [0, 180] between s and that shear direction, 90 where the
//           plane carries no shear (a principal plane);
//   RUP (Angelier 1990): 100 |tau - lambda s| / lambda, lambda = sqrt(3)/2, tau the
//           shear traction of the deviatoric tensor scaled to a sum of squared principal
//           values of 3/2 (whose greatest shear is at most lambda), for every method; in
//           [0, 200] (Angelier: up to 50 good, 50-75 acceptable, above poor).
// Methods and what they need (faults counted as distinct planes, 1e-6 apart):
//   michael   at least 4 planes (5 unknowns); least squares of unit shear tractions,
//             frame-independent; bootstrap of `bootstrap` resamples drawn with the
//             engine's own generator from `seed`: 95 % cone half-angles (the 95th
//             percentile, nearest rank, of each axis' angle to the solution's axis)
//             and the 2.5-97.5 % nearest-rank interval of phi. A resample whose
//             system is singular is skipped and not counted as used.
//   angelier  at least 3 planes (4 unknowns); the tensor
//             [[cos psi, a, g], [a, cos(psi + 120), b], [g, b, cos(psi + 240)]] minimising
//             sum |tau_i - lambda s_i|^2 (psi on a half-degree grid, then refined by
//             80 steps of golden section). The diagonal is tied to the geographic axes:
//             the result is not frame-independent (as in Angelier's program), and where
//             the deviator's diagonal is small in those axes it lies far from the
//             other methods' (tens of degrees on synthetic sites; see the tests).
//   iterative at least 4 planes; michael's system with each fault's target scaled by
//             its shear magnitude under the previous tensor (normalised to mean 1),
//             from michael's solution, until the magnitudes change by less than 1e-13
//             or after 500 rounds (`converged` says which). Frame-independent; on slip
//             exactly along a tensor's shear it recovers that tensor.
// A method whose needs are not met, whose system is singular, or which gives no
// deviatoric stress has `computed` false and one of the reasons
// "needs at least 4 faults on distinct planes" (3 for angelier),
// "the planes do not determine the tensor (e.g. all parallel)",
// "the fit gives no deviatoric stress".
// Regime: Delvaux et al. (1997) R' from the steepest principal axis (sigma1: phi;
// sigma2: 2 - phi; sigma3: 2 + phi) and its class. SHmax: Lund and Townend (2007), the
// azimuth in [0, 180) of the greatest horizontal compression; undefined where every
// horizontal direction is alike (e.g. sigma1 vertical and phi 0).
//
// Right dihedra: a direction g is in a fault's compressional dihedron when
// (g.n)(g.s) < 0. On a Fibonacci grid of `gridSize` lower-hemisphere directions each
// node keeps the percentage of faults whose compressional dihedron holds it. The
// direction of maximum compression is the mean axis (principal axis of the orientation
// tensor) of the nodes of the highest percentage; that of maximum extension, of the
// nodes of the lowest, reported with 100 minus that percentage.
//
// Determinism: only +, -, *, / and sqrt in a fixed order and the engine's own
// elementary functions; same input and options give the same bits everywhere.
// Every input of finite numbers gives finite results; no input makes it fail.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vector3.h"

namespace orvane::analysis {

// One fault as the conversion gave it, at full precision.
struct FaultRecord {
  long line = 0;  // 1-based line of the source file
  double dipDirection = 0;
  double dip = 0;
  bool hasLineation = false;
  double trend = 0;
  double plunge = 0;
  char sense = 0;  // 'N', 'R', 'D', 'S', or 0 for none
  bool hasPlane = true;
  bool excluded = false;  // left out by the user
};

struct FaultSlip {
  long line = 0;
  Vector3 normal{};  // unit, into the hanging wall
  Vector3 slip{};    // unit, the hanging wall's movement
};

struct LeftOut {
  long line = 0;
  std::string reason;
};

// The slip vector of a fault, or the reason why it has none, one of:
// "excluded", "no plane", "numbers not finite", "no lineation", "no sense of slip", "unknown sense
// 'X'", "horizontal lineation marked N: neither down nor up", "horizontal lineation marked R:
// neither down nor up", "lineation along the dip line marked D: neither right nor left", "lineation
// along the dip line marked S: neither right nor left", "lineation more than 45 degrees off the
// plane".
std::variant<FaultSlip, std::string> SlipOf(const FaultRecord& fault);

// Lower-hemisphere trend and plunge of an axis, in degrees.
struct Axis {
  double trend = 0;
  double plunge = 0;
};
// The axis of the nonzero vector v (lower hemisphere; horizontal: trend in [0, 180)).
Axis AxisOf(const Vector3& v);

// P = (s - n)/|s - n|, T = (s + n)/|s + n|, B = n x s.
struct FaultAxes {
  Vector3 p{}, t{}, b{};
};
FaultAxes AxesOf(const FaultSlip& fault);

struct KinematicAxes {
  bool computed = false;
  std::string reason;
  Vector3 p{}, b{}, t{};    // shortening, intermediate, lengthening
  double eigenvalues[3]{};  // of p, b, t: ascending
};

struct DihedraNode {
  Vector3 direction{};  // unit, lower hemisphere
  double percent = 0;   // of faults whose compressional dihedron holds it
};
struct RightDihedra {
  bool computed = false;
  std::string reason;
  Vector3 compression{};
  double compressionPercent = 0;
  Vector3 extension{};
  double extensionPercent = 0;
  std::vector<DihedraNode> grid;
};

struct Confidence {
  int resamples = 0;  // asked for
  int used = 0;       // with a regular system
  std::uint64_t seed = 0;
  double sigma1 = 0, sigma2 = 0, sigma3 = 0;  // cone half-angles, degrees
  double phiLow = 0, phiHigh = 0;
};

struct StressResult {
  bool computed = false;
  std::string reason;
  Vector3 sigma1{}, sigma2{}, sigma3{};  // unit principal axes
  double values[3]{};                    // sigma1 >= sigma2 >= sigma3, trace 0, sum of squares 3/2
  double phi = 0;
  double rPrime = 0;
  std::string_view regime;
  bool shmaxDefined = false;
  double shmax = 0;
  std::vector<double> misfit;  // per analysed fault, degrees
  std::vector<double> rup;     // per analysed fault, percent
  double meanMisfit = 0;
  double meanRup = 0;
  bool hasConfidence = false;  // michael with bootstrap > 0
  Confidence confidence;
  int rounds = 0;  // iterative: rounds taken
  bool converged = false;
};

inline constexpr std::uint64_t kDefaultSeed = 20260113;

struct AnalysisOptions {
  int bootstrap = 1000;  // michael's resamples; 0 for none, negative taken as 0
  std::uint64_t seed = kDefaultSeed;
  int gridSize = 10000;  // right dihedra directions, taken into [100, 1000000]
};

struct SiteAnalysis {
  std::vector<FaultSlip> faults;     // those with a slip vector, in input order
  std::vector<FaultAxes> faultAxes;  // parallel to faults
  std::vector<LeftOut> leftOut;      // in input order
  KinematicAxes kinematic;
  RightDihedra rightDihedra;
  StressResult michael, angelier, iterative;
};

// The whole analysis of a site's faults (the input order is kept).
SiteAnalysis AnalyseSite(std::span<const FaultRecord> faults, const AnalysisOptions& options);
// The same from slip vectors (unit n and s, n.s within 45 degrees of 0 as SlipOf makes
// them); n may point either way if s is turned with it.
SiteAnalysis AnalyseSlips(std::span<const FaultSlip> faults, const AnalysisOptions& options);

// The parts, for callers that need one of them.
KinematicAxes KinematicAxesOf(std::span<const FaultSlip> faults);
RightDihedra RightDihedraOf(std::span<const FaultSlip> faults, int gridSize);
StressResult MichaelInversion(std::span<const FaultSlip> faults, int bootstrap, std::uint64_t seed);
StressResult AngelierInversion(std::span<const FaultSlip> faults);
StressResult IterativeInversion(std::span<const FaultSlip> faults);

// The misfit and RUP of a fault under a computed result's tensor (as in its lists).
void FitOf(const StressResult& result, const FaultSlip& fault, double& misfit, double& rup);

// Delvaux's R' from the principal axes and phi, and its class: "radial extensive"
// [0, 0.25], "pure extensive" (0.25, 0.75], "transtensive" (0.75, 1.25],
// "pure strike-slip" (1.25, 1.75], "transpressive" (1.75, 2.25], "pure compressive"
// (2.25, 2.75], "radial compressive" above. Ties of steepness go to the lower index.
double RegimeIndex(const Vector3& sigma1, const Vector3& sigma2, const Vector3& sigma3, double phi);
std::string_view RegimeClass(double rPrime);

// Lund and Townend's SHmax azimuth in [0, 180) from the sigma1 and sigma2 axes and phi;
// false where it is undefined (every horizontal direction alike within 1e-12).
bool ShmaxOf(const Vector3& sigma1, const Vector3& sigma2, double phi, double& shmax);

}  // namespace orvane::analysis
