// The analysis' own numerics: a symmetric 3x3 eigen solver, a small linear solver and
// a seeded random generator, written out so that every platform gives the same bits
// (no library routine whose order of operations or algorithm could differ).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "vector3.h"

namespace orvane::analysis {

using Matrix3 = std::array<std::array<double, 3>, 3>;

// Eigenvalues of a symmetric matrix, descending, with unit eigenvectors (orthonormal,
// right-handed: vectors[2] = vectors[0] x vectors[1]). Cyclic Jacobi with the fixed
// pivot order (0,1), (0,2), (1,2); stops when the off-diagonal part is below 1e-30 of
// the matrix or after 64 sweeps. Finite input gives finite output.
struct SymmetricEigen {
  double values[3];
  Vector3 vectors[3];
};
SymmetricEigen EigenOf(const Matrix3& a);

// Solves a x = b in place (a is n x n row-major, n <= 6) by Gaussian elimination with
// partial pivoting (first largest pivot). False, with b unspecified, when a pivot is
// below `relativeTolerance` times the largest diagonal magnitude of a (or a is zero).
bool SolveInPlace(double* a, double* b, std::size_t n, double relativeTolerance);

// xoshiro256** (Blackman and Vigna), seeded through splitmix64.
class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint64_t seed);
  std::uint64_t Next();
  // Uniform in [0, bound) for bound > 0, unbiased (rejection of the low remainder).
  std::uint64_t Below(std::uint64_t bound);
  // Uniform in [0, 1), 53 bits.
  double Unit();

 private:
  std::uint64_t s_[4];
};

}  // namespace orvane::analysis
