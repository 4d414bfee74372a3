#include "analysis/small_linear_algebra.h"

#include <cmath>

namespace orvane::analysis {

SymmetricEigen EigenOf(const Matrix3& input) {
  // Scaled by a power of two (exactly) so that the largest entry is near 1: the squares
  // below neither underflow nor overflow for any finite matrix.
  double largest = 0;
  for (const auto& row : input)
    for (double x : row) largest = std::fmax(largest, std::fabs(x));
  int exponent = 0;
  if (largest > 0 && std::isfinite(largest)) std::frexp(largest, &exponent);
  Matrix3 a;
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) a[i][j] = std::ldexp(input[i][j], -exponent);
  Matrix3 v = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  double scale = 0;
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) scale += a[i][j] * a[i][j];
  const double limit = scale * 1e-60;  // squared: off-diagonal part below 1e-30 of the matrix
  static constexpr std::size_t kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  for (int sweep = 0; sweep < 64; ++sweep) {
    const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
    if (!(off > limit)) break;
    for (const auto& pair : kPairs) {
      const std::size_t p = pair[0], q = pair[1];
      const double apq = a[p][q];
      if (apq == 0) continue;
      // The rotation that zeroes a[p][q], with the smaller of the two angles: t = tan of
      // it from theta = cot 2 angle (Rutishauser's formulas, as in Numerical Recipes).
      const double theta = (a[q][q] - a[p][p]) / (2 * apq);
      double t;
      if (std::fabs(theta) > 1e150) {
        t = 1 / (2 * theta);
      } else {
        t = 1 / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        if (theta < 0) t = -t;
      }
      const double c = 1 / std::sqrt(t * t + 1);
      const double s = t * c;
      for (std::size_t k = 0; k < 3; ++k) {  // columns p, q
        const double akp = a[k][p], akq = a[k][q];
        a[k][p] = c * akp - s * akq;
        a[k][q] = s * akp + c * akq;
      }
      for (std::size_t k = 0; k < 3; ++k) {  // rows p, q
        const double apk = a[p][k], aqk = a[q][k];
        a[p][k] = c * apk - s * aqk;
        a[q][k] = s * apk + c * aqk;
      }
      a[p][q] = 0;
      a[q][p] = 0;
      for (std::size_t k = 0; k < 3; ++k) {
        const double vkp = v[k][p], vkq = v[k][q];
        v[k][p] = c * vkp - s * vkq;
        v[k][q] = s * vkp + c * vkq;
      }
    }
  }
  std::size_t order[3] = {0, 1, 2};
  for (std::size_t i = 0; i < 3; ++i)  // descending; ties keep the earlier column first
    for (std::size_t j = i + 1; j < 3; ++j)
      if (a[order[j]][order[j]] > a[order[i]][order[i]]) {
        const std::size_t swap = order[i];
        order[i] = order[j];
        order[j] = swap;
      }
  SymmetricEigen e;
  for (std::size_t i = 0; i < 3; ++i) {
    e.values[i] = std::ldexp(a[order[i]][order[i]], exponent);
    e.vectors[i] = {v[0][order[i]], v[1][order[i]], v[2][order[i]]};
  }
  const Vector3& x = e.vectors[0];
  const Vector3& y = e.vectors[1];
  e.vectors[2] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
  return e;
}

bool SolveInPlace(double* a, double* b, std::size_t n, double relativeTolerance) {
  double largest = 0;
  for (std::size_t i = 0; i < n; ++i) largest = std::fmax(largest, std::fabs(a[i * n + i]));
  if (!(largest > 0)) return false;
  const double tiny = largest * relativeTolerance;
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t pivot = k;
    for (std::size_t i = k + 1; i < n; ++i)
      if (std::fabs(a[i * n + k]) > std::fabs(a[pivot * n + k])) pivot = i;
    if (!(std::fabs(a[pivot * n + k]) > tiny)) return false;
    if (pivot != k) {
      for (std::size_t j = 0; j < n; ++j) {
        const double swap = a[k * n + j];
        a[k * n + j] = a[pivot * n + j];
        a[pivot * n + j] = swap;
      }
      const double swap = b[k];
      b[k] = b[pivot];
      b[pivot] = swap;
    }
    for (std::size_t i = k + 1; i < n; ++i) {
      const double f = a[i * n + k] / a[k * n + k];
      for (std::size_t j = k; j < n; ++j) a[i * n + j] = a[i * n + j] - f * a[k * n + j];
      b[i] = b[i] - f * b[k];
    }
  }
  for (std::size_t k = n; k-- > 0;) {
    double sum = b[k];
    for (std::size_t j = k + 1; j < n; ++j) sum = sum - a[k * n + j] * b[j];
    b[k] = sum / a[k * n + k];
  }
  return true;
}

namespace {
std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
std::uint64_t RotateLeft(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

RandomGenerator::RandomGenerator(std::uint64_t seed) {
  std::uint64_t state = seed;
  for (std::uint64_t& word : s_) word = SplitMix64(state);
}

std::uint64_t RandomGenerator::Next() {
  const std::uint64_t result = RotateLeft(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = RotateLeft(s_[3], 45);
  return result;
}

std::uint64_t RandomGenerator::Below(std::uint64_t bound) {
  if (bound <= 0xffffffffULL) {
    // Lemire's multiply-and-shift on 32 random bits: the high half of x * bound is
    // uniform once the low halves below 2^32 mod bound are drawn again; the division
    // that finds that remainder is needed only when the low half is small.
    std::uint64_t product = (Next() >> 32) * bound;
    std::uint64_t low = product & 0xffffffffULL;
    if (low < bound) {
      const std::uint64_t threshold = (0x100000000ULL - bound) % bound;
      while (low < threshold) {
        product = (Next() >> 32) * bound;
        low = product & 0xffffffffULL;
      }
    }
    return product >> 32;
  }
  // 2^64 mod bound values at the bottom would be drawn once more often than the rest.
  const std::uint64_t threshold = (0 - bound) % bound;
  for (;;) {
    const std::uint64_t x = Next();
    if (x >= threshold) return x % bound;
  }
}

double RandomGenerator::Unit() {
  return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

}  // namespace orvane::analysis
