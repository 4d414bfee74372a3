#include "analysis/small_linear_algebra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace orvane::analysis {
namespace {

Matrix3 RandomSymmetric(RandomGenerator& random, double scale) {
  Matrix3 a;
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = i; j < 3; ++j) a[i][j] = a[j][i] = (2 * random.Unit() - 1) * scale;
  return a;
}

// A v = lambda v, orthonormal and right-handed vectors, values descending.
void ExpectEigenSystem(const Matrix3& a, const SymmetricEigen& e, double tolerance) {
  for (std::size_t k = 0; k < 3; ++k) {
    const Vector3& v = e.vectors[k];
    for (std::size_t i = 0; i < 3; ++i) {
      const double av = a[i][0] * v[0] + a[i][1] * v[1] + a[i][2] * v[2];
      EXPECT_NEAR(av, e.values[k] * v[i], tolerance);
    }
    for (std::size_t l = 0; l < 3; ++l)
      EXPECT_NEAR(Dot(v, e.vectors[l]), k == l ? 1.0 : 0.0, 1e-14);
  }
  EXPECT_GE(e.values[0], e.values[1]);
  EXPECT_GE(e.values[1], e.values[2]);
  const Vector3& x = e.vectors[0];
  const Vector3& y = e.vectors[1];
  const Vector3 z = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2],
                     x[0] * y[1] - x[1] * y[0]};
  EXPECT_NEAR(Dot(z, e.vectors[2]), 1.0, 1e-14);
}

TEST(SymmetricEigen, RandomMatricesOfEveryScale) {
  RandomGenerator random(7);
  for (double scale : {1e-200, 1e-8, 1.0, 1e8, 1e200})
    for (int k = 0; k < 200; ++k) {
      const Matrix3 a = RandomSymmetric(random, scale);
      ExpectEigenSystem(a, EigenOf(a), 1e-14 * scale);
    }
}

TEST(SymmetricEigen, RepeatedAndZeroValues) {
  const Matrix3 cases[] = {
      {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},           {{{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}},
      {{{1, 1, 0}, {1, 1, 0}, {0, 0, 2}}},   // values 2, 2, 0
      {{{0, 0, 0}, {0, -3, 0}, {0, 0, 5}}},  // already diagonal, unordered
      {{{1, 1e-300, 0}, {1e-300, 1, 0}, {0, 0, 1}}},
  };
  for (const Matrix3& a : cases) {
    const SymmetricEigen e = EigenOf(a);
    ExpectEigenSystem(a, e, 1e-14);
  }
  EXPECT_EQ(EigenOf(cases[3]).values[0], 5);
  EXPECT_EQ(EigenOf(cases[3]).values[2], -3);
}

TEST(SolveInPlace, SolvesAndRefusesSingularSystems) {
  double a[9] = {0, 2, 1, 1, 1, 1, 4, 0, 3};  // needs a row exchange
  double b[3] = {7, 6, 13};                   // x = (1, 2, 3)
  ASSERT_TRUE(SolveInPlace(a, b, 3, 1e-12));
  EXPECT_NEAR(b[0], 1, 1e-14);
  EXPECT_NEAR(b[1], 2, 1e-14);
  EXPECT_NEAR(b[2], 3, 1e-14);
  double singular[9] = {1, 2, 3, 2, 4, 6, 1, 0, 1};
  double c[3] = {1, 2, 3};
  EXPECT_FALSE(SolveInPlace(singular, c, 3, 1e-12));
  double zero[4] = {0, 0, 0, 0};
  double d[2] = {1, 1};
  EXPECT_FALSE(SolveInPlace(zero, d, 2, 1e-12));
}

TEST(RandomGenerator, SameSeedSameDrawsAndBoundedDrawsCoverTheRange) {
  RandomGenerator a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const std::uint64_t x = a.Next();
    EXPECT_EQ(x, b.Next());
    differs = differs || x != c.Next();
  }
  EXPECT_TRUE(differs);
  // Each of 7 values drawn about 10,000 times in 70,000 draws (within 5 sigma).
  std::vector<int> counts(7, 0);
  for (int i = 0; i < 70000; ++i) ++counts[static_cast<std::size_t>(a.Below(7))];
  for (int n : counts) EXPECT_NEAR(n, 10000, 5 * std::sqrt(10000.0 * 6 / 7)) << n;
  for (int i = 0; i < 1000; ++i) {
    const double u = a.Unit();
    EXPECT_GE(u, 0);
    EXPECT_LT(u, 1);
  }
  EXPECT_EQ(a.Below(1), 0u);
}

}  // namespace
}  // namespace orvane::analysis
