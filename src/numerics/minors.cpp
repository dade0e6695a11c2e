/*
 * Computes leading and first minors of a square matrix, the cofactor sign, norms from singular
 * values, and a matrix of modal assurance values between the eigenvectors of two symmetric
 * matrices. Each minor copies its rows and columns into a work array and takes LUFactDeterminant
 * of it, so a singular minor gives 0 with that routine's record. An index out of range records and
 * gives 0. The three norms share a local helper that runs the full decomposition once and reads
 * the diagonal of its s matrix.
 */
#include "numerics/minors.hpp"

#include <algorithm>
#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "numerics/arithmetic_norms.hpp"
#include "numerics/linalg.hpp"
#include "numerics/linalg_work.hpp"

namespace qw {

Real GetPrincipleMinor(const Real* sm, const Int* i, const Int* k) {
  const Int order = *i, kk = *k;
  if (order < 1 || order > kk) {
    record_error(kError, "Minor index out of range!", {}, {order, kk});
    return 0.0;
  }
  const auto S = mat(sm, kk, kk);
  if (order == 1) return S(1, 1);
  WorkArray<Real> sub(static_cast<std::ptrdiff_t>(order) * order);
  const auto M = mat(sub.data(), order, order);
  for (Int c = 1; c <= order; ++c)
    for (Int r = 1; r <= order; ++r) M(r, c) = S(r, c);
  Real det = 0.0;
  LUFactDeterminant(&det, sub.data(), &order);
  return det;
}

Real GetFirstMinor(const Real* sm, const Int* i, const Int* j, const Int* k) {
  const Int row = *i, col = *j, kk = *k;
  if (row < 1 || row > kk || col < 1 || col > kk) {
    record_error(kError, "Minor index out of range!", {}, {row, col});
    return 0.0;
  }
  // kk = 1 leaves an empty minor, whose LU determinant is 1.
  const Int order = kk - 1;
  const auto S = mat(sm, kk, kk);
  WorkArray<Real> sub(static_cast<std::ptrdiff_t>(order) * order);
  const auto M = mat(sub.data(), order, order);
  // mr and mc advance only on kept entries, so the minor closes up; example: kk = 3, i = 2, j = 1
  // keeps rows 1 and 3 of columns 2 and 3.
  for (Int c = 1, mc = 1; c <= kk; ++c) {
    if (c == col) continue;
    for (Int r = 1, mr = 1; r <= kk; ++r) {
      if (r == row) continue;
      M(mr++, mc) = S(r, c);
    }
    ++mc;
  }
  Real det = 0.0;
  LUFactDeterminant(&det, sub.data(), &order);
  return det;
}

Real GetCofactor(const Real* mij, const Int* i, const Int* j) {
  // Summed in Long so i + j cannot overflow; i = 1, j = 2 negates.
  return (Long{*i} + *j) % 2 == 0 ? *mij : -*mij;
}

namespace {

// The singular values of x (m, n), through the full decomposition; empty for
// an empty matrix.
class SingularValues {
 public:
  SingularValues(const Real* x, Int m, Int n)
      : count_(m > 0 && n > 0 ? std::min(m, n) : 0),
        u_(m > 0 ? static_cast<std::ptrdiff_t>(m) * m : 0),
        s_(m > 0 && n > 0 ? static_cast<std::ptrdiff_t>(m) * n : 0),
        v_(n > 0 ? static_cast<std::ptrdiff_t>(n) * n : 0),
        m_(m) {
    // An empty matrix skips the decomposition with count 0, so each norm of it comes out 0.
    if (count_ > 0) SingularValueDecomposition(x, u_.data(), s_.data(), v_.data(), &m, &n);
  }
  Int count() const { return count_; }
  Real operator()(Int i) { return s_[(i - 1) + static_cast<std::ptrdiff_t>(i - 1) * m_]; }
  // The largest entry of the whole s matrix (zeros included).
  Real largest(Int n) {
    const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(m_) * n;
    Real best = -kHuge;
    // With every entry zero or more, the maximum is the largest singular value; fmax passes over a
    // NaN.
    for (std::ptrdiff_t e = 0; e < size; ++e) best = std::fmax(best, s_[e]);
    return best;
  }

 private:
  Int count_;
  WorkArray<Real, 64> u_, s_, v_;
  Int m_;
};

}  // namespace

Real SpectralNorm(const Real* x, const Int* m, const Int* n) {
  SingularValues s(x, *m, *n);
  return s.count() > 0 ? s.largest(*n) : 0.0;
}

Real NuclearNorm(const Real* x, const Int* m, const Int* n) {
  SingularValues s(x, *m, *n);
  Real sum = 0.0;
  for (Int i = 1; i <= s.count(); ++i) sum += s(i);
  return sum;
}

Real SchattenNorm(const Real* x, const Real* p, const Int* m, const Int* n) {
  if (!finite_input(p, "p", "SchattenNorm")) return 0.0;  // as the Lp norms
  SingularValues s(x, *m, *n);
  // A p below kTinyExponent, zero or negative included, is raised to it, keeping 1/q finite.
  const Real q = std::fmax(*p, kTinyExponent);
  Real sum = 0.0;
  for (Int i = 1; i <= s.count(); ++i) sum += std::pow(s(i), q);
  return std::pow(sum, 1.0 / q);
}

void MatrixModalAssuranceCriterion(const Real* xs, const Real* ys, Real* mac, const Int* n) {
  const Int nn = *n;
  if (nn <= 0) return;
  const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(nn) * nn;
  if (!finite_inputs({{xs, size, "xs"}, {ys, size, "ys"}}, "MatrixModalAssuranceCriterion")) {
    std::fill(mac, mac + size, 0.0);
    return;
  }
  WorkArray<Real> phix(size), phiy(size);
  MatrixEigenVectors(xs, phix.data(), n, nullptr);
  MatrixEigenVectors(ys, phiy.data(), n, nullptr);
  const auto X = mat(phix.data(), nn, nn);
  const auto Y = mat(phiy.data(), nn, nn);
  const auto MAC = mat(mac, nn, nn);
  // Entry (i, j) pairs eigenvector i of xs with eigenvector j of ys, each set in ascending
  // eigenvalue order.
  for (Int j = 1; j <= nn; ++j)
    for (Int i = 1; i <= nn; ++i) MAC(i, j) = VectorModalAssuranceCriterion(&X(1, i), &Y(1, j), n);
}

}  // namespace qw
