// Inverse and determinants.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "numerics/lapack.hpp"
#include "numerics/linalg.hpp"
#include "numerics/linalg_work.hpp"

namespace qw {

void MatrixInverse(const Real* a, Real* ainv, const Int* n) {
  // A matrix given with an entry that is not finite has no inverse: NaN
  // throughout, where LAPACK would take an infinite entry to a plausible
  // finite limit. The library's own inversions (InvertMatrix) keep that limit
  // for the infinite compliance of a finite but degenerate phase.
  const std::ptrdiff_t size = *n > 0 ? static_cast<std::ptrdiff_t>(*n) * *n : 0;
  if (!all_finite(a, size)) {
    std::fill(ainv, ainv + size, std::numeric_limits<Real>::quiet_NaN());
    return;
  }
  InvertMatrix(a, ainv, *n);
}

bool InvertMatrix(const Real* a, Real* ainv, Int nn) {
  if (nn <= 0) return true;
  const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(nn) * nn;
  // LAPACK works in ainv itself: whatever it leaves there is the result.
  std::copy(a, a + size, ainv);
  WorkArray<Int, 64> ipiv(nn);
  WorkArray<Real, 64> work(nn);
  Int info = 0;
  dgetrf_(&nn, &nn, ainv, &nn, ipiv.data(), &info);
  const bool factored = info == 0;
  if (!factored) record_error(kError, "Matrix inverse becomes numerically singular!");
  // Also after a singular factorisation: dgetri then returns at once and the
  // LU factors stay in ainv.
  dgetri_(&nn, ainv, &nn, ipiv.data(), work.data(), &nn, &info);
  if (info != 0) record_error(kError, "Matrix inversion failed!");
  return factored && info == 0;
}

void LUFactDeterminant(Real* lud, const Real* a, const Int* n) {
  const Int nn = *n;
  *lud = 1.0;
  if (nn <= 0) return;
  WorkArray<Real> work(static_cast<std::ptrdiff_t>(nn) * nn);
  WorkArray<Int, 64> ipiv(nn);
  std::copy(a, a + static_cast<std::ptrdiff_t>(nn) * nn, work.data());
  Int info = 0;
  dgetrf_(&nn, &nn, work.data(), &nn, ipiv.data(), &info);
  if (info != 0) {
    *lud = 0.0;
    record_error(kError, "Singularity in LU-factorization computation");
    return;
  }
  const auto lu = mat(work.data(), nn, nn);
  Real det = 1.0;
  for (Int j = 1; j <= nn; ++j) {
    det *= lu(j, j);
    if (ipiv[j - 1] != j) det = -det;
  }
  *lud = det;
}

namespace {

// Beyond this order the expansion's 2^n table of sub-determinants is refused.
constexpr Int kMaxCofactorOrder = 20;

// Integer product with two's-complement wrap-around, as the sign factor of
// the expansion is an integer.
Int wrapping_product(Int x, Int y) {
  return static_cast<Int>(static_cast<std::uint32_t>(x) * static_cast<std::uint32_t>(y));
}

}  // namespace

// The expansion along the first row visits the same minor (rows r..n, a given
// set of columns) many times over; each is computed once, bottom-up over the
// column subsets, in exactly the operations and order of the plain recursion,
// so the result is the same to the last bit at 2^n instead of n! cost.
void Determinant(Real* pd, const Real* a, const Int* n, const Int* pdflag) {
  const Int nn = *n;
  const Int flag = opt(pdflag, -1);
  *pd = 0.0;
  if (nn <= 0) return;
  if (nn > kMaxCofactorOrder) {
    record_error(kError, "Matrix too large for a cofactor expansion!", {}, {nn, kMaxCofactorOrder});
    return;
  }
  const auto A = mat(a, nn, nn);
  const std::uint32_t full = (std::uint32_t{1} << nn) - 1;
  // Up to order 6 on the stack; every entry is written before it is read.
  WorkArray<Real, 64> minor(std::ptrdiff_t{full} + 1);
  for (std::uint32_t cols = 1; cols <= full; ++cols) {
    const Int order = std::popcount(cols);
    const Int row = nn - order + 1;
    if (order == 1) {
      minor[cols] = A(row, std::countr_zero(cols) + 1);
      continue;
    }
    Real sum = 0.0;
    Int sign = 1;
    for (std::uint32_t rest = cols; rest != 0; rest &= rest - 1) {
      const std::uint32_t bit = rest & (~rest + 1);
      const Int col = std::countr_zero(bit) + 1;
      sum = sum + (static_cast<Real>(sign) * A(row, col)) * minor[cols ^ bit];
      sign = wrapping_product(sign, flag);
    }
    minor[cols] = sum;
  }
  *pd = minor[full];
}

}  // namespace qw
