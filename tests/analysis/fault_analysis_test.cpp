#include "analysis/fault_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/small_linear_algebra.h"
#include "angles.h"
#include "elementary.h"
#include "rotation.h"

namespace orvane::analysis {
namespace {

Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Angle between two axes, degrees.
double AxialAngle(const Vector3& a, const Vector3& b) {
  return RadToDeg(Atan2(LengthOf(Cross(a, b)), std::fabs(Dot(a, b))));
}

void ExpectAxis(const Vector3& v, double trend, double plunge, double tolerance,
                const std::string& what) {
  EXPECT_LT(AxialAngle(v, DirectionOf(trend, plunge)), tolerance)
      << what << ": " << AxisOf(v).trend << "/" << AxisOf(v).plunge << " expected " << trend << "/"
      << plunge;
}

// A known compression-positive tensor: sigma1 and sigma3 axes (sigma3 made perpendicular
// to sigma1), values 1, phi, 0.
struct KnownTensor {
  Vector3 s1, s2, s3;
  double phi;
  Matrix3 m;
};

KnownTensor MakeTensor(double t1, double p1, double t3, double p3, double phi) {
  KnownTensor k;
  k.s1 = DirectionOf(t1, p1);
  k.s3 = ProjectedOntoPlane(DirectionOf(t3, p3), k.s1);
  k.s2 = Cross(k.s3, k.s1);
  k.phi = phi;
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) k.m[i][j] = k.s1[i] * k.s1[j] + phi * k.s2[i] * k.s2[j];
  return k;
}

// Wallace-Bott: the hanging wall moves along -(sigma n - (n.sigma n) n) (compression
// positive, n into the hanging wall).
Vector3 ShearDirection(const Matrix3& m, const Vector3& n) {
  Vector3 t;
  for (std::size_t i = 0; i < 3; ++i) t[i] = m[i][0] * n[0] + m[i][1] * n[1] + m[i][2] * n[2];
  const double normal = Dot(t, n);
  return {-(t[0] - normal * n[0]), -(t[1] - normal * n[1]), -(t[2] - normal * n[2])};
}

Vector3 RandomUnit(RandomGenerator& random) {
  for (;;) {
    const Vector3 v = {2 * random.Unit() - 1, 2 * random.Unit() - 1, 2 * random.Unit() - 1};
    const double length = LengthOf(v);
    if (length > 0.1 && length <= 1) return UnitOf(v);
  }
}

// `count` faults of random planes whose slip is the tensor's shear direction, turned
// within the plane by a uniform angle of up to `noise` degrees either way. Planes with
// little shear (below a fifth of the greatest) are skipped, as no field geologist would
// measure slip on them.
std::vector<FaultSlip> SyntheticSite(const KnownTensor& k, int count, double noise,
                                     std::uint64_t seed) {
  RandomGenerator random(seed);
  std::vector<FaultSlip> site;
  while (static_cast<int>(site.size()) < count) {
    Vector3 n = RandomUnit(random);
    if (n[2] > 0) n = {-n[0], -n[1], -n[2]};
    const Vector3 tau = ShearDirection(k.m, n);
    if (LengthOf(tau) < 0.1) continue;
    Vector3 s = UnitOf(tau);
    if (noise > 0) {
      const double angle = DegToRad((2 * random.Unit() - 1) * noise);
      const Vector3 b = Cross(n, s);
      const double c = Cos(angle), sn = Sin(angle);
      s = UnitOf({c * s[0] + sn * b[0], c * s[1] + sn * b[1], c * s[2] + sn * b[2]});
    }
    site.push_back({static_cast<long>(site.size()) + 1, n, s});
  }
  return site;
}

// The record a conversion would give for a slip: upward normal, the lineation
// downward, sense N or R, or D or S when `strikeSlipLetters`.
FaultRecord RecordOf(const FaultSlip& f, bool strikeSlipLetters) {
  FaultRecord r;
  r.line = f.line;
  const Vector3& n = f.normal;
  r.dipDirection = WrapAzimuth(RadToDeg(Atan2(n[1], n[0])));
  r.dip = RadToDeg(Atan2(std::sqrt(n[0] * n[0] + n[1] * n[1]), -n[2]));
  const Vector3 l = f.slip[2] >= 0 ? f.slip : Vector3{-f.slip[0], -f.slip[1], -f.slip[2]};
  r.hasLineation = true;
  r.trend = WrapAzimuth(AzimuthOf(l));
  r.plunge = PlungeOf(l);
  if (!strikeSlipLetters) {
    r.sense = f.slip[2] > 0 ? 'N' : 'R';
  } else {
    const double a = DegToRad(r.dipDirection);
    const double side = Cos(a) * f.slip[1] - Sin(a) * f.slip[0];
    r.sense = side > 0 ? 'D' : 'S';
  }
  return r;
}

FaultRecord Record(long line, double dipDirection, double dip, double trend, double plunge,
                   char sense) {
  return {line, dipDirection, dip, true, trend, plunge, sense};
}

// --- The slip vector --------------------------------------------------------------------

TEST(SlipOf, SenseLettersGiveTheHangingWallsMovement) {
  struct Case {
    FaultRecord fault;
    Vector3 slip;
  };
  const double h = std::sqrt(0.5);
  const Case cases[] = {
      // Plane dipping east 45, lineation down the dip: N down it, R up it.
      {Record(1, 90, 45, 90, 45, 'N'), {0, h, h}},
      {Record(2, 90, 45, 90, 45, 'R'), {0, -h, -h}},
      // Vertical plane facing north, horizontal lineation: D east (right of the dip
      // direction 0, seen from above), S west.
      {Record(3, 0, 90, 90, 0, 'D'), {0, 1, 0}},
      {Record(4, 0, 90, 270, 0, 'D'), {0, 1, 0}},
      {Record(5, 0, 90, 90, 0, 'S'), {0, -1, 0}},
      // Oblique lineation on a plane dipping south: 250/30's horizontal part points
      // west-south-west, clockwise of 180, so D keeps it and S turns it up.
      {Record(6, 180, 60, 250, 30, 'D'), DirectionOf(250, 30)},
      {Record(7, 180, 60, 250, 30, 'S'), DirectionOf(70, -30)},
      // A lineation written upward is taken as its line: N still moves down.
      {Record(8, 90, 45, 270, -45, 'N'), {0, h, h}},
  };
  for (const Case& c : cases) {
    const auto slip = SlipOf(c.fault);
    ASSERT_TRUE(std::holds_alternative<FaultSlip>(slip)) << c.fault.line;
    const FaultSlip& f = std::get<FaultSlip>(slip);
    EXPECT_EQ(f.line, c.fault.line);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(f.slip[i], c.slip[i], 1e-15) << c.fault.line;
    EXPECT_LE(f.normal[2], 0) << c.fault.line;  // upward normal
  }
  // A vertical plane's normal is on the side of its dip direction.
  const FaultSlip v = std::get<FaultSlip>(SlipOf(Record(9, 0, 90, 90, 0, 'D')));
  EXPECT_NEAR(v.normal[0], 1, 1e-15);
}

TEST(SlipOf, FaultsWithoutSlipVectorGiveTheirReason) {
  FaultRecord noLineation = Record(1, 90, 45, 0, 0, 'N');
  noLineation.hasLineation = false;
  FaultRecord noPlane = Record(12, 0, 0, 90, 45, 'N');
  noPlane.hasPlane = false;
  // Excluded wins over every other reason, and over a good fault.
  FaultRecord excluded = Record(13, 90, 45, 90, 45, 'N'), excludedNoPlane = noPlane;
  excluded.excluded = excludedNoPlane.excluded = true;
  excludedNoPlane.line = 14;
  const struct {
    FaultRecord fault;
    const char* reason;
  } cases[] = {
      {noLineation, "no lineation"},
      {Record(2, 90, 45, 90, 45, 0), "no sense of slip"},
      {Record(3, 90, 45, 90, 45, 'x'), "unknown sense 'x'"},
      {Record(4, 90, 45, 0, 0, 'N'), "horizontal lineation marked N: neither down nor up"},
      {Record(5, 90, 45, 180, 0, 'R'), "horizontal lineation marked R: neither down nor up"},
      {Record(6, 90, 45, 90, 45, 'D'),
       "lineation along the dip line marked D: neither right nor left"},
      {Record(7, 90, 45, 270, 45, 'S'),
       "lineation along the dip line marked S: neither right nor left"},
      {Record(8, 0, 90, 123, 90, 'S'),
       "lineation along the dip line marked S: neither right nor left"},
      {Record(9, 90, 45, 270, 30, 'N'), "lineation more than 45 degrees off the plane"},
      {Record(10, NAN, 45, 90, 45, 'N'), "numbers not finite"},
      {Record(11, 90, 45, 90, INFINITY, 'N'), "numbers not finite"},
      {noPlane, "no plane"},
      {excluded, "excluded"},
      {excludedNoPlane, "excluded"},
  };
  for (const auto& c : cases) {
    const auto slip = SlipOf(c.fault);
    ASSERT_TRUE(std::holds_alternative<std::string>(slip)) << c.fault.line;
    EXPECT_EQ(std::get<std::string>(slip), c.reason) << c.fault.line;
  }
  // The analysis lists them with their lines and goes on with the rest.
  std::vector<FaultRecord> site;
  for (const auto& c : cases) site.push_back(c.fault);
  site.push_back(Record(20, 90, 45, 90, 45, 'N'));
  const SiteAnalysis a = AnalyseSite(site, {});
  ASSERT_EQ(a.leftOut.size(), std::size(cases));
  for (std::size_t i = 0; i < a.leftOut.size(); ++i) {
    EXPECT_EQ(a.leftOut[i].line, cases[i].fault.line);
    EXPECT_EQ(a.leftOut[i].reason, cases[i].reason);
  }
  ASSERT_EQ(a.faults.size(), 1u);
  EXPECT_EQ(a.faults[0].line, 20);
}

TEST(SlipOf, RoundTripOfRecordsMadeFromSlipVectors) {
  const KnownTensor k = MakeTensor(10, 20, 130, 50, 0.4);
  for (bool strikeSlip : {false, true})
    for (const FaultSlip& f : SyntheticSite(k, 200, 0, 3)) {
      const auto back = SlipOf(RecordOf(f, strikeSlip));
      ASSERT_TRUE(std::holds_alternative<FaultSlip>(back)) << std::get<std::string>(back);
      const FaultSlip& g = std::get<FaultSlip>(back);
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(g.normal[i], f.normal[i], 1e-13);
        EXPECT_NEAR(g.slip[i], f.slip[i], 1e-13);
      }
    }
}

// --- P, T, B -----------------------------------------------------------------------------

TEST(FaultAxes, WorkedExamples) {
  // qProf's documentation: plane 90/45 with slip 090/45, normal, gives P vertical and
  // T 090/00.
  const FaultAxes normal = AxesOf(std::get<FaultSlip>(SlipOf(Record(1, 90, 45, 90, 45, 'N'))));
  EXPECT_NEAR(AxisOf(normal.p).plunge, 90, 1e-9);
  EXPECT_NEAR(AxisOf(normal.t).trend, 90, 1e-9);
  EXPECT_NEAR(AxisOf(normal.t).plunge, 0, 1e-9);
  EXPECT_NEAR(AxisOf(normal.b).trend, 0, 1e-9);  // N-S strike, horizontal: trend 0
  EXPECT_NEAR(AxisOf(normal.b).plunge, 0, 1e-9);
  // The same plane reverse: P and T exchange.
  const FaultAxes reverse = AxesOf(std::get<FaultSlip>(SlipOf(Record(2, 90, 45, 90, 45, 'R'))));
  EXPECT_NEAR(AxisOf(reverse.t).plunge, 90, 1e-9);
  EXPECT_NEAR(AxisOf(reverse.p).trend, 90, 1e-9);
  // A dextral fault striking east-west: shortening NW-SE, lengthening NE-SW.
  const FaultAxes dextral = AxesOf(std::get<FaultSlip>(SlipOf(Record(3, 0, 90, 90, 0, 'D'))));
  EXPECT_NEAR(AxisOf(dextral.p).trend, 135, 1e-9);
  EXPECT_NEAR(AxisOf(dextral.t).trend, 45, 1e-9);
  EXPECT_NEAR(AxisOf(dextral.b).plunge, 90, 1e-9);
}

TEST(FaultAxes, StructrFaultPtExample) {
  // structr's reference page for Fault_PT (R package by T. Stephan), its example:
  // Fault(c(120, 120, 100), c(60, 60, 50), c(110, 25, 30), c(58, 9, 23), c(1, -1, 1)),
  // i.e. dip direction/dip and lineation trend/plunge, sense 1 the lineation's own
  // (downward) direction, -1 its opposite; the page prints P and T to 4-5 decimals.
  // structr first turns plane and lineation each by half their misfit to make them
  // perpendicular; that keeps the bisectors of s and -n (P) and of s and n (T) that we
  // take, so faults 1 and 3 agree to the printed rounding. Fault 2's lineation lies 8.8
  // degrees off its plane and its sense is reversed after the correction; there the
  // page's axes are 0.05 degrees from ours.
  struct Case {
    FaultRecord fault;
    Axis p, t;
    double tolerance;
  };
  const Case cases[] = {
      // sense 1 on a dip-slip lineation: normal.
      {Record(1, 120, 60, 110, 58, 'N'), {314.9690, 75.19665}, {116.2067, 14.04868}, 0.001},
      // sense -1: the hanging wall moves up 025/09, i.e. along 205, clockwise of 120.
      {Record(2, 120, 60, 25, 9, 'D'), {248.4545, 15.32834}, {345.9919, 25.60102}, 0.06},
      // sense 1: down 030/23, counter-clockwise of 100.
      {Record(3, 100, 50, 30, 23, 'S'), {342.4517, 46.65113}, {241.3308, 10.31893}, 0.001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault.line);
    const auto slip = SlipOf(c.fault);
    ASSERT_TRUE(std::holds_alternative<FaultSlip>(slip));
    const FaultAxes axes = AxesOf(std::get<FaultSlip>(slip));
    EXPECT_NEAR(AxisOf(axes.p).trend, c.p.trend, c.tolerance);
    EXPECT_NEAR(AxisOf(axes.p).plunge, c.p.plunge, c.tolerance);
    EXPECT_NEAR(AxisOf(axes.t).trend, c.t.trend, c.tolerance);
    EXPECT_NEAR(AxisOf(axes.t).plunge, c.t.plunge, c.tolerance);
  }
}

TEST(AxisOf, LowerHemisphereAndHorizontalTrendsBelow180) {
  EXPECT_EQ(AxisOf({0, 0, -1}).plunge, 90);
  EXPECT_NEAR(AxisOf({0, -1, 0}).trend, 90, 1e-12);
  EXPECT_NEAR(AxisOf({-1, 0, 0}).trend, 0, 1e-12);
  EXPECT_NEAR(AxisOf({-1, -1, -1}).trend, 45, 1e-12);
  EXPECT_NEAR(AxisOf({-1, -1, -std::sqrt(2.0)}).plunge, 45, 1e-12);
  EXPECT_NEAR(AxisOf({1, -1, 0}).trend, 135, 1e-12);
  // No negative zero: a report would print "-0".
  EXPECT_FALSE(std::signbit(AxisOf({-1, 0, 0}).trend));
  EXPECT_FALSE(std::signbit(AxisOf({1, 0, -0.0}).plunge));
}

// --- Kinematic axes and right dihedra ------------------------------------------------------

TEST(KinematicAxes, ConjugateNormalFaults) {
  // Marrett and Allmendinger (1990): the summed moment tensor of conjugate normal faults
  // striking N-S has P vertical, T east-west, B north-south; each unit fault adds
  // eigenvalues -1/2, 0, 1/2 along its own P, B, T.
  const std::vector<FaultRecord> faults = {Record(1, 90, 60, 90, 60, 'N'),
                                           Record(2, 270, 60, 270, 60, 'N')};
  const SiteAnalysis a = AnalyseSite(faults, {.bootstrap = 0});
  ASSERT_TRUE(a.kinematic.computed);
  ExpectAxis(a.kinematic.p, 0, 90, 1e-9, "P");
  ExpectAxis(a.kinematic.t, 90, 0, 1e-9, "T");
  ExpectAxis(a.kinematic.b, 0, 0, 1e-9, "B");
  EXPECT_LT(a.kinematic.eigenvalues[0], 0);
  EXPECT_NEAR(a.kinematic.eigenvalues[1], 0, 1e-12);
  EXPECT_NEAR(a.kinematic.eigenvalues[0], -a.kinematic.eigenvalues[2], 1e-12);
  // One fault: its own P, B, T and -1/2, 0, 1/2.
  const KinematicAxes one = KinematicAxesOf(std::span<const FaultSlip>(a.faults).first(1));
  ASSERT_TRUE(one.computed);
  EXPECT_LT(AxialAngle(one.p, a.faultAxes[0].p), 1e-9);
  EXPECT_LT(AxialAngle(one.t, a.faultAxes[0].t), 1e-9);
  EXPECT_NEAR(one.eigenvalues[0], -0.5, 1e-14);
  EXPECT_NEAR(one.eigenvalues[2], 0.5, 1e-14);
  // No fault, and two faults that cancel (the same plane, opposite slips).
  EXPECT_EQ(KinematicAxesOf({}).reason, "no fault with a slip vector");
  const std::vector<FaultRecord> cancel = {Record(1, 90, 45, 90, 45, 'N'),
                                           Record(2, 90, 45, 90, 45, 'R')};
  EXPECT_EQ(AnalyseSite(cancel, {}).kinematic.reason, "the faults' moment tensors cancel");
}

TEST(RightDihedra, OneFaultAndConjugateSet) {
  // Angelier and Mechler (1977): a direction is compressional for a fault in the two
  // quadrants between its plane and the auxiliary plane that hold P.
  // A single normal fault 90/45: its P (vertical) is in its compressional dihedron and
  // its T (090/00) in its extensional one, both at 100 %.
  const std::vector<FaultRecord> one = {Record(1, 90, 45, 90, 45, 'N')};
  const SiteAnalysis a = AnalyseSite(one, {.bootstrap = 0});
  ASSERT_TRUE(a.rightDihedra.computed);
  EXPECT_GE(a.rightDihedra.grid.size(), 10000u);
  EXPECT_EQ(a.rightDihedra.compressionPercent, 100);
  EXPECT_EQ(a.rightDihedra.extensionPercent, 100);
  // The plateaus are quadrants of the sphere, centred on P and T.
  ExpectAxis(a.rightDihedra.compression, 0, 90, 1.0, "compression");
  ExpectAxis(a.rightDihedra.extension, 90, 0, 1.0, "extension");
  // Every node lies in the lower hemisphere; the percentages are 0 or 100.
  int inside = 0;
  for (const DihedraNode& node : a.rightDihedra.grid) {
    EXPECT_GT(node.direction[2], 0);
    EXPECT_NEAR(LengthOf(node.direction), 1, 1e-15);
    EXPECT_TRUE(node.percent == 0 || node.percent == 100);
    inside += node.percent == 100;
  }
  // Half the sphere is compressional; the grid is even, so half the nodes are.
  EXPECT_NEAR(inside, 5000, 60);

  // Conjugate vertical strike-slip faults, dextral N150 and sinistral N030 (Anderson's
  // pair for sigma1 north-south): compression N-S where both agree (100 %), extension E-W.
  const std::vector<FaultRecord> conjugate = {Record(1, 60, 90, 150, 0, 'D'),
                                              Record(2, 120, 90, 30, 0, 'S')};
  const SiteAnalysis c = AnalyseSite(conjugate, {.bootstrap = 0});
  EXPECT_EQ(c.rightDihedra.compressionPercent, 100);
  EXPECT_EQ(c.rightDihedra.extensionPercent, 100);
  ExpectAxis(c.rightDihedra.compression, 0, 0, 1.0, "compression");
  ExpectAxis(c.rightDihedra.extension, 90, 0, 1.0, "extension");
}

// --- Stress inversion ------------------------------------------------------------------------

const struct TensorCase {
  const char* name;
  double t1, p1, t3, p3, phi;
} kTensors[] = {
    {"normal", 10, 80, 100, 0, 0.3},   {"strike-slip", 40, 5, 130, 10, 0.5},
    {"thrust", 160, 10, 250, 75, 0.7}, {"oblique", 300, 45, 60, 25, 0.15},
    {"axial", 200, 30, 330, 48, 0.92},
};

TEST(StressInversion, IterativeRecoversNoiseFreeTensors) {
  // Slip exactly along each plane's resolved shear: the iteration must find the tensor
  // (axes to 0.01 degrees, phi to 0.001), which the linear methods, assuming equal
  // shear magnitudes, miss by degrees (Beauce et al. 2022, ILSI).
  for (const TensorCase& t : kTensors) {
    const KnownTensor k = MakeTensor(t.t1, t.p1, t.t3, t.p3, t.phi);
    const std::vector<FaultSlip> site = SyntheticSite(k, 40, 0, 11);
    const StressResult r = IterativeInversion(site);
    ASSERT_TRUE(r.computed) << t.name << ": " << r.reason;
    EXPECT_TRUE(r.converged) << t.name << " " << r.rounds;
    EXPECT_LT(AxialAngle(r.sigma1, k.s1), 0.01) << t.name;
    EXPECT_LT(AxialAngle(r.sigma2, k.s2), 0.01) << t.name;
    EXPECT_LT(AxialAngle(r.sigma3, k.s3), 0.01) << t.name;
    EXPECT_NEAR(r.phi, t.phi, 0.001) << t.name;
    EXPECT_LT(r.meanMisfit, 0.01) << t.name;
    // Michael's method lands within a few degrees of it.
    const StressResult m = MichaelInversion(site, 0, kDefaultSeed);
    ASSERT_TRUE(m.computed) << t.name;
    EXPECT_LT(AxialAngle(m.sigma1, k.s1), 5) << t.name;
    EXPECT_LT(AxialAngle(m.sigma3, k.s3), 5) << t.name;
    EXPECT_NEAR(m.phi, t.phi, 0.1) << t.name;
  }
}

TEST(StressInversion, RecordsGiveTheAnalysisOfTheirSlipVectors) {
  // The whole road from field-book numbers: records made from the slips of a known
  // tensor, with N/R and with D/S letters, give iterative's tensor again.
  const TensorCase& t = kTensors[3];
  const KnownTensor k = MakeTensor(t.t1, t.p1, t.t3, t.p3, t.phi);
  const std::vector<FaultSlip> site = SyntheticSite(k, 40, 0, 17);
  for (bool strikeSlip : {false, true}) {
    std::vector<FaultRecord> records;
    for (const FaultSlip& f : site) records.push_back(RecordOf(f, strikeSlip));
    const SiteAnalysis a = AnalyseSite(records, {.bootstrap = 0, .gridSize = 100});
    EXPECT_TRUE(a.leftOut.empty());
    ASSERT_TRUE(a.iterative.computed);
    EXPECT_LT(AxialAngle(a.iterative.sigma1, k.s1), 0.01);
    EXPECT_LT(AxialAngle(a.iterative.sigma3, k.s3), 0.01);
    EXPECT_NEAR(a.iterative.phi, t.phi, 0.001);
    EXPECT_EQ(a.faults.size(), site.size());
    EXPECT_EQ(a.faultAxes.size(), site.size());
    EXPECT_EQ(a.iterative.misfit.size(), site.size());
  }
}

// Angelier's objective sum |tau_i(T) - lambda s_i|^2 for a tension-positive tensor T,
// first scaled to the parametrisation's sum of squared diagonal terms 3/2.
double AngelierObjective(Matrix3 t, const std::vector<FaultSlip>& site) {
  const double diagonal = t[0][0] * t[0][0] + t[1][1] * t[1][1] + t[2][2] * t[2][2];
  const double scale = std::sqrt(1.5 / diagonal);
  for (auto& row : t)
    for (double& x : row) x *= scale;
  const double lambda = std::sqrt(3.0) / 2;
  double sum = 0;
  for (const FaultSlip& f : site) {
    const Vector3 tau = ShearDirection(t, f.normal);  // -(shear of t): t is tension positive
    for (std::size_t i = 0; i < 3; ++i) {
      const double d = -tau[i] - lambda * f.slip[i];
      sum += d * d;
    }
  }
  return sum;
}

Matrix3 TensionTensorOf(const StressResult& r) {
  const Vector3* axes[3] = {&r.sigma1, &r.sigma2, &r.sigma3};
  Matrix3 m{};
  for (std::size_t k = 0; k < 3; ++k)
    for (std::size_t i = 0; i < 3; ++i)
      for (std::size_t j = 0; j < 3; ++j) m[i][j] -= r.values[k] * (*axes[k])[i] * (*axes[k])[j];
  return m;
}

TEST(StressInversion, AngelierFindsTheMinimumOfItsObjective) {
  // Angelier (1990) fixes the diagonal of the tensor ([[cos psi, a, g], [a, cos(psi +
  // 120), b], [g, b, cos(psi + 240)]]) and asks every shear traction to be lambda along
  // its slip. Its answer must beat every other tensor of that form: the true one and
  // small turns and reshapings of its own. (Its bias where the true tensor's diagonal
  // is small in geographic axes is the method's: up to tens of degrees on the
  // noise-free sites above, which is why it is not held to them.)
  RandomGenerator random(4);
  for (const TensorCase& t : kTensors) {
    const KnownTensor k = MakeTensor(t.t1, t.p1, t.t3, t.p3, t.phi);
    const std::vector<FaultSlip> site = SyntheticSite(k, 40, 10, 12);
    const StressResult a = AngelierInversion(site);
    ASSERT_TRUE(a.computed) << t.name;
    const Matrix3 found = TensionTensorOf(a);
    const double best = AngelierObjective(found, site);
    Matrix3 truth;
    for (std::size_t i = 0; i < 3; ++i)
      for (std::size_t j = 0; j < 3; ++j)
        truth[i][j] = -(k.m[i][j] - (i == j ? (1 + t.phi) / 3 : 0));
    EXPECT_LE(best, AngelierObjective(truth, site) + 1e-12) << t.name;
    for (int trial = 0; trial < 200; ++trial) {
      Matrix3 other = found;
      const double size = trial < 100 ? 1e-3 : 1e-1;
      for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = i; j < 3; ++j) {
          const double d = (2 * random.Unit() - 1) * size;
          other[i][j] += d;
          if (i != j) other[j][i] += d;
        }
      const double trace = (other[0][0] + other[1][1] + other[2][2]) / 3;
      for (std::size_t i = 0; i < 3; ++i) other[i][i] -= trace;
      EXPECT_LE(best, AngelierObjective(other, site) + 1e-12) << t.name << " " << trial;
    }
  }
}

TEST(StressInversion, NoisySitesLieWithinTheBootstrapConfidence) {
  // 20 sites of 40 faults, slips turned by up to 15 degrees: the 95 % cones of
  // michael's bootstrap (Michael 1987) hold the true axes, and its phi interval the
  // true phi, missing rarely (one in 20 expected); iterative's axes lie within the same
  // cones of the truth. Angelier's do not, by up to 50 degrees on these sites: its fixed
  // diagonal (see AngelierFindsTheMinimumOfItsObjective) biases it wherever the
  // deviator's diagonal is small in geographic axes; it is held to its own objective.
  int misses[3] = {0, 0, 0}, phiMisses = 0, iterativeMisses = 0;
  const int sites = 20;
  for (int i = 0; i < sites; ++i) {
    const TensorCase& t = kTensors[static_cast<std::size_t>(i) % std::size(kTensors)];
    const KnownTensor k = MakeTensor(t.t1, t.p1, t.t3, t.p3, t.phi);
    const std::vector<FaultSlip> site =
        SyntheticSite(k, 40, 15, 100 + static_cast<std::uint64_t>(i));
    const SiteAnalysis a = AnalyseSlips(site, {.bootstrap = 500, .gridSize = 100});
    const StressResult& m = a.michael;
    ASSERT_TRUE(m.computed && m.hasConfidence);
    EXPECT_EQ(m.confidence.used, 500);
    const Confidence& c = m.confidence;
    misses[0] += AxialAngle(m.sigma1, k.s1) > c.sigma1;
    misses[1] += AxialAngle(m.sigma2, k.s2) > c.sigma2;
    misses[2] += AxialAngle(m.sigma3, k.s3) > c.sigma3;
    phiMisses += t.phi < c.phiLow || t.phi > c.phiHigh;
    ASSERT_TRUE(a.iterative.computed && a.angelier.computed);
    iterativeMisses += AxialAngle(a.iterative.sigma1, k.s1) > c.sigma1 ||
                       AxialAngle(a.iterative.sigma3, k.s3) > c.sigma3;
  }
  for (int miss : misses) EXPECT_LE(miss, 3);
  EXPECT_LE(phiMisses, 3);
  EXPECT_LE(iterativeMisses, 3);
}

TEST(StressInversion, RotatingTheDataRotatesMichaelAndIterative) {
  // Both are frame-independent: turning every normal and slip turns the axes alike and
  // keeps phi (the trap of a library whose inversion changed with the frame).
  const KnownTensor k = MakeTensor(30, 60, 170, 20, 0.35);
  const std::vector<FaultSlip> site = SyntheticSite(k, 30, 20, 5);
  const AxisRotation turn(73, 215, 38);
  std::vector<FaultSlip> turned = site;
  for (FaultSlip& f : turned) {
    f.normal = turn.Apply(f.normal);
    f.slip = turn.Apply(f.slip);
  }
  const StressResult before[2] = {MichaelInversion(site, 200, 9), IterativeInversion(site)};
  const StressResult after[2] = {MichaelInversion(turned, 200, 9), IterativeInversion(turned)};
  for (std::size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(before[i].computed && after[i].computed);
    EXPECT_LT(AxialAngle(turn.Apply(before[i].sigma1), after[i].sigma1), 1e-7);
    EXPECT_LT(AxialAngle(turn.Apply(before[i].sigma2), after[i].sigma2), 1e-7);
    EXPECT_LT(AxialAngle(turn.Apply(before[i].sigma3), after[i].sigma3), 1e-7);
    EXPECT_NEAR(before[i].phi, after[i].phi, 1e-10);
    EXPECT_NEAR(before[i].meanMisfit, after[i].meanMisfit, 1e-8);
    EXPECT_NEAR(before[i].meanRup, after[i].meanRup, 1e-8);
  }
  // The same resamples, so the same cones.
  EXPECT_NEAR(before[0].confidence.sigma1, after[0].confidence.sigma1, 1e-6);
  EXPECT_NEAR(before[0].confidence.phiHigh, after[0].confidence.phiHigh, 1e-9);
  // The kinematic axes turn too.
  const KinematicAxes kb = KinematicAxesOf(site), ka = KinematicAxesOf(turned);
  EXPECT_LT(AxialAngle(turn.Apply(kb.p), ka.p), 1e-7);
  // Turning the normal to the other side with its slip changes nothing (a fault's
  // "hanging wall" is a convention).
  std::vector<FaultSlip> flipped = site;
  for (FaultSlip& f : flipped) {
    f.normal = {-f.normal[0], -f.normal[1], -f.normal[2]};
    f.slip = {-f.slip[0], -f.slip[1], -f.slip[2]};
  }
  EXPECT_LT(AxialAngle(IterativeInversion(flipped).sigma1, before[1].sigma1), 1e-7);
}

TEST(StressInversion, MisfitAndRupOfAPerfectAndAWrongFault) {
  // Sigma1 vertical, sigma3 east-west, phi 0.5. A 60-degree normal fault striking N-S
  // slips straight down the dip: misfit 0; marked reverse, 180. With Angelier's scaling
  // the deviatoric values (1/2, 0, -1/2) become sqrt(3)/2 (1, 0, -1), whose shear on a
  // plane 60 degrees from sigma1 is (sqrt 3/2) sin 120 = 3/4: RUP = 100 |3/4 -+ lambda| /
  // lambda (Angelier 1990).
  const KnownTensor k = MakeTensor(0, 90, 90, 0, 0.5);
  std::vector<FaultSlip> site = SyntheticSite(k, 30, 0, 21);
  site.push_back(std::get<FaultSlip>(SlipOf(Record(99, 90, 60, 90, 60, 'N'))));
  const StressResult r = IterativeInversion(site);
  ASSERT_TRUE(r.computed);
  ASSERT_EQ(r.misfit.size(), site.size());
  EXPECT_NEAR(r.misfit.back(), 0, 0.01);
  const double lambda = std::sqrt(3.0) / 2;
  EXPECT_NEAR(r.rup.back(), 100 * (lambda - 0.75) / lambda, 0.01);
  double misfit, rup;
  FitOf(r, std::get<FaultSlip>(SlipOf(Record(100, 90, 60, 90, 60, 'R'))), misfit, rup);
  EXPECT_NEAR(misfit, 180, 0.01);
  EXPECT_NEAR(rup, 100 * (lambda + 0.75) / lambda, 0.01);
  // A plane of no shear (perpendicular to sigma1): misfit 90 by definition.
  FitOf(r, std::get<FaultSlip>(SlipOf(Record(101, 0, 0, 90, 0, 'D'))), misfit, rup);
  EXPECT_EQ(misfit, 90);
  double squares = 0;
  for (double v : r.values) squares += v * v;
  EXPECT_NEAR(squares, 1.5, 1e-12);
  EXPECT_NEAR(r.values[0] + r.values[1] + r.values[2], 0, 1e-12);
}

TEST(StressInversion, RupOfPerfectFitsIsTheShearShortOfTheGreatest) {
  // Slip exactly along the shear of a known tensor: every misfit is 0, yet RUP is not,
  // for |tau - lambda s| = lambda - |tau| when tau is along s: RUP tells how far each
  // plane's shear falls short of lambda (the greatest, reached at phi 0.5), so a well-fitting site
  // of randomly oriented planes has a mean RUP of tens of percent (the README says so).
  const KnownTensor k = MakeTensor(150, 0, 60, 0, 0.55);
  const std::vector<FaultSlip> site = SyntheticSite(k, 40, 0, 31);
  const StressResult r = IterativeInversion(site);
  ASSERT_TRUE(r.computed);
  // k.m has values 1, phi, 0: its deviator scaled to squared values summing to 3/2.
  const double mean = (1 + k.phi) / 3;
  const double squares = (1 - mean) * (1 - mean) + (k.phi - mean) * (k.phi - mean) + mean * mean;
  const double scale = std::sqrt(1.5 / squares);
  const double lambda = std::sqrt(3.0) / 2;
  for (std::size_t i = 0; i < site.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(r.misfit[i], 0.01);
    const double shear = scale * LengthOf(ShearDirection(k.m, site[i].normal));
    EXPECT_NEAR(r.rup[i], 100 * (lambda - shear) / lambda, 0.01);
  }
  EXPECT_LT(r.meanMisfit, 0.01);
  EXPECT_GT(r.meanRup, 15);
}

TEST(StressInversion, TooFewOrParallelFaultsGiveReasons) {
  const KnownTensor k = MakeTensor(0, 90, 90, 0, 0.5);
  const std::vector<FaultSlip> site = SyntheticSite(k, 12, 0, 8);
  // Three planes: angelier only.
  SiteAnalysis a = AnalyseSlips(std::span(site).first(3), {});
  EXPECT_EQ(a.michael.reason, "needs at least 4 faults on distinct planes");
  EXPECT_EQ(a.iterative.reason, "needs at least 4 faults on distinct planes");
  EXPECT_FALSE(a.michael.computed);
  EXPECT_TRUE(a.angelier.computed) << a.angelier.reason;
  // Many faults on two planes count as two.
  std::vector<FaultSlip> twoPlanes;
  for (int i = 0; i < 10; ++i) twoPlanes.push_back(site[static_cast<std::size_t>(i % 2)]);
  a = AnalyseSlips(twoPlanes, {});
  EXPECT_EQ(a.michael.reason, "needs at least 4 faults on distinct planes");
  EXPECT_EQ(a.angelier.reason, "needs at least 3 faults on distinct planes");
  // Nothing at all.
  a = AnalyseSlips({}, {});
  EXPECT_EQ(a.michael.reason, "needs at least 4 faults on distinct planes");
  EXPECT_EQ(a.rightDihedra.reason, "no fault with a slip vector");
  // Faults of one zone (all normals in one plane: planes of every strike, all vertical)
  // with horizontal slip cannot fix the tensor.
  std::vector<FaultRecord> zone;
  for (int i = 0; i < 8; ++i) zone.push_back(Record(i + 1, 20.0 * i, 90, 20.0 * i + 90, 0, 'D'));
  a = AnalyseSite(zone, {});
  EXPECT_EQ(a.michael.reason, "the planes do not determine the tensor (e.g. all parallel)");
}

TEST(StressInversion, NeverNanOnStrangeSites) {
  // Random records of every kind, whole and fractional degrees, huge angles, exactly
  // horizontal and vertical planes and lineations: every number finite.
  RandomGenerator random(77);
  const double special[] = {0, 90, 180, 270, 360, -90, 45, 1e6, -1e-300, 89.999999999, 1e300};
  auto angle = [&]() {
    return random.Below(3) == 0 ? special[random.Below(std::size(special))]
                                : 720 * random.Unit() - 360;
  };
  for (int trial = 0; trial < 60; ++trial) {
    std::vector<FaultRecord> faults;
    const int count = static_cast<int>(random.Below(9));
    for (int i = 0; i < count; ++i)
      faults.push_back(Record(i + 1, angle(), angle(), angle(), angle(), "NRDS"[random.Below(4)]));
    if (trial % 3 == 0 && !faults.empty())  // the same fault repeated
      faults.assign(6, faults[0]);
    const SiteAnalysis a = AnalyseSite(faults, {.bootstrap = 20, .gridSize = 100});
    auto finite = [&](const Vector3& v) {
      EXPECT_TRUE(std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2])) << trial;
    };
    for (const FaultAxes& x : a.faultAxes) finite(x.p), finite(x.t), finite(x.b);
    finite(a.kinematic.p);
    finite(a.rightDihedra.compression);
    for (const StressResult* r : {&a.michael, &a.angelier, &a.iterative}) {
      EXPECT_TRUE(r->computed || !r->reason.empty());
      finite(r->sigma1), finite(r->sigma2), finite(r->sigma3);
      EXPECT_TRUE(std::isfinite(r->phi) && std::isfinite(r->meanRup) &&
                  std::isfinite(r->meanMisfit) && std::isfinite(r->shmax) &&
                  std::isfinite(r->confidence.sigma1) && std::isfinite(r->confidence.phiLow))
          << trial;
      for (double m : r->misfit) EXPECT_TRUE(std::isfinite(m));
    }
  }
}

TEST(StressInversion, SameInputSameBits) {
  const KnownTensor k = MakeTensor(120, 30, 250, 45, 0.6);
  const std::vector<FaultSlip> site = SyntheticSite(k, 40, 10, 31);
  const SiteAnalysis a = AnalyseSlips(site, {});
  const SiteAnalysis b = AnalyseSlips(site, {});
  const SiteAnalysis c = AnalyseSlips(site, {.seed = 1});
  EXPECT_EQ(std::memcmp(&a.michael.confidence, &b.michael.confidence, sizeof(Confidence)), 0);
  EXPECT_EQ(a.michael.confidence.seed, kDefaultSeed);
  EXPECT_EQ(a.michael.confidence.resamples, 1000);
  EXPECT_NE(a.michael.confidence.sigma1, c.michael.confidence.sigma1);
  EXPECT_EQ(std::memcmp(a.angelier.sigma1.data(), b.angelier.sigma1.data(), sizeof(Vector3)), 0);
  EXPECT_EQ(std::memcmp(a.iterative.values, b.iterative.values, sizeof a.iterative.values), 0);
  EXPECT_EQ(a.rightDihedra.grid.size(), b.rightDihedra.grid.size());
}

// --- Regime and SHmax -------------------------------------------------------------------------

TEST(Regime, DelvauxIndexAndClasses) {
  // Delvaux et al. (1997): the steepest axis picks the formula, R' the class.
  const struct {
    double t1, p1, t3, p3, phi;
    double rPrime;
    const char* regime;
  } cases[] = {
      {0, 90, 90, 0, 0.1, 0.1, "radial extensive"},   {0, 90, 90, 0, 0.5, 0.5, "pure extensive"},
      {0, 80, 90, 0, 0.9, 0.9, "transtensive"},       {0, 0, 90, 0, 0.6, 1.4, "pure strike-slip"},
      {0, 0, 90, 10, 0.1, 1.9, "transpressive"},      {0, 0, 90, 90, 0.5, 2.5, "pure compressive"},
      {0, 0, 90, 90, 0.9, 2.9, "radial compressive"}, {0, 0, 90, 0, 0.0, 2.0, "transpressive"},
  };
  for (const auto& c : cases) {
    const KnownTensor k = MakeTensor(c.t1, c.p1, c.t3, c.p3, c.phi);
    const double r = RegimeIndex(k.s1, k.s2, k.s3, c.phi);
    EXPECT_NEAR(r, c.rPrime, 1e-12);
    EXPECT_EQ(RegimeClass(r), c.regime) << r;
  }
  // The class bounds belong to the lower class.
  const struct {
    double rPrime;
    const char* regime;
  } bounds[] = {
      {0, "radial extensive"},  {0.25, "radial extensive"}, {0.2500001, "pure extensive"},
      {0.75, "pure extensive"}, {1.25, "transtensive"},     {1.75, "pure strike-slip"},
      {2.25, "transpressive"},  {2.75, "pure compressive"}, {2.7500001, "radial compressive"},
      {3, "radial compressive"}};
  for (const auto& b : bounds) EXPECT_EQ(RegimeClass(b.rPrime), b.regime) << b.rPrime;
}

TEST(Regime, ShmaxOfLundAndTownend) {
  // Lund and Townend (2007), their benchmark: sigma1 250.89/70.07, sigma3 103.01/17.07
  // gives SHmax 13.01 for R = 0 (phi 1) and 70.89 for R = 1 (phi 0); their values are
  // rounded to hundredths, as are the axes.
  const KnownTensor k = MakeTensor(250.89, 70.07, 103.01, 17.07, 0.5);
  double shmax = 0;
  ASSERT_TRUE(ShmaxOf(k.s1, k.s2, 1.0, shmax));
  EXPECT_NEAR(shmax, 13.01, 0.01);
  ASSERT_TRUE(ShmaxOf(k.s1, k.s2, 0.0, shmax));
  EXPECT_NEAR(shmax, 70.89, 0.01);
  // Hand-made tensors: horizontal sigma1 gives its own trend; with sigma1 vertical the
  // greater horizontal stress is sigma2; radial extension has none.
  const struct {
    double t1, p1, t3, p3, phi;
    bool defined;
    double shmax;
  } cases[] = {
      {45, 0, 135, 0, 0.5, true, 45},  {200, 0, 290, 0, 0.5, true, 20},
      {0, 90, 90, 0, 0.5, true, 0},    {0, 90, 30, 0, 0.5, true, 120},
      {300, 0, 0, 90, 0.3, true, 120}, {0, 90, 90, 0, 0.0, false, 0},
  };
  for (const auto& c : cases) {
    const KnownTensor t = MakeTensor(c.t1, c.p1, c.t3, c.p3, c.phi);
    EXPECT_EQ(ShmaxOf(t.s1, t.s2, c.phi, shmax), c.defined) << c.t1 << " " << c.t3;
    if (c.defined) {
      EXPECT_NEAR(shmax, c.shmax, 1e-9) << c.t1 << " " << c.t3;
      EXPECT_GE(shmax, 0);
      EXPECT_LT(shmax, 180);
    }
  }
}

}  // namespace
}  // namespace orvane::analysis
