/*
 * Builds derived matrices and sequences from arrays whose sizes arrive through pointers: the
 * symmetric part, the transpose, a chosen diagonal, the trace, min-max scaling, running sums and
 * products, and a classification of how a sequence is ordered. Each routine writes into an output
 * array supplied by the caller, and the view indices run from 1.
 */
#include "numerics/arithmetic_forms.hpp"

#include <cmath>
#include <cstdlib>

#include "core/array_view.hpp"
#include "core/finite_input.hpp"

namespace qw {

void MatrixSymmetrize(const Real* a, Real* sym, const Int* n) {
  const Int nn = *n;
  const auto A = mat(a, nn, nn);
  const auto S = mat(sym, nn, nn);
  for (Int j = 1; j <= nn; ++j)
    for (Int i = 1; i <= nn; ++i) S(i, j) = (A(i, j) + A(j, i)) * 0.5;
}

void MatrixTranspose(const Real* a, Real* b, const Int* n, const Int* m) {
  const Int nn = *n, mm = *m;
  const auto A = mat(a, nn, mm);
  const auto B = mat(b, mm, nn);
  for (Int j = 1; j <= mm; ++j)
    for (Int i = 1; i <= nn; ++i) B(j, i) = A(i, j);
}

void MatrixDiagonal(Real* diag, const Real* a, const Int* k, const Int* n) {
  const Int nn = *n, kk = *k;
  const auto A = mat(a, nn, nn);
  // For n = 4 and k = -1 the loop reads A(2, 1), A(3, 2) and A(4, 3), three entries; when |k| is n
  // or more, length is at most 0 and nothing is written.
  const Int length = nn - std::abs(kk);
  for (Int i = 1; i <= length; ++i) diag[i - 1] = kk >= 0 ? A(i, i + kk) : A(i - kk, i);
}

Real Trace(const Real* x, const Int* n) {
  const Int nn = *n;
  const auto X = mat(x, nn, nn);
  Real sum = 0.0;
  for (Int i = 1; i <= nn; ++i) sum += X(i, i);
  return sum;
}

namespace {

// z = (x - min) / (max - min); entries that are not a number are passed over
// when the bounds are sought.
void normalize(const Real* x, Real* z, std::ptrdiff_t size) {
  // The first bounds are set by any rather than by the kHuge seeds, so the first entry that is a
  // number sets both lo and hi, even when it lies beyond kHuge, as an infinity does.
  Real lo = kHuge, hi = -kHuge;
  bool any = false;
  for (std::ptrdiff_t i = 0; i < size; ++i) {
    if (std::isnan(x[i])) continue;
    if (!any || x[i] < lo) lo = x[i];
    if (!any || x[i] > hi) hi = x[i];
    any = true;
  }
  const Real range = hi - lo;
  // For x = {2, NaN, 6}: lo is 2, hi is 6 and range is 4, so z = {0, NaN, 1}; a NaN entry stays
  // NaN in z.
  for (std::ptrdiff_t i = 0; i < size; ++i) z[i] = (x[i] - lo) / range;
}

}  // namespace

void MatrixNormalize(const Real* x, Real* z, const Int* n, const Int* m) {
  // The n by m entries are scaled as one flat sequence, so the bounds come from the whole matrix
  // and not from each column.
  normalize(x, z, mat(x, *n, *m).size());
}

void VectorNormalize(const Real* x, Real* z, const Int* n) { normalize(x, z, vec(x, *n).size()); }

void CumulativeSum(Real* csum, const Real* a, const Int* n, const Real* seed) {
  const Int nn = *n;
  if (nn <= 0) return;
  // A missing seed counts as 0. The seed enters only the first entry and is carried into every
  // later one.
  csum[0] = opt(seed, 0.0) + a[0];
  for (Int i = 1; i < nn; ++i) csum[i] = csum[i - 1] + a[i];
}

void CumulativeProduct(Real* cprod, const Real* a, const Int* n, const Real* seed) {
  const Int nn = *n;
  if (nn <= 0) return;
  // The seed scales only the first product and therefore every later one: seed 2 with a = {3, 4}
  // gives {6, 24}.
  cprod[0] = opt(seed, 0.0) * a[0];
  for (Int i = 1; i < nn; ++i) cprod[i] = cprod[i - 1] * a[i];
}

Int Monoticity(const Real* x, const Int* n) {
  const Int nn = *n;
  if (nn <= 1) return -2;
  // n <= 1 returns -2 before this check, so a single entry is never inspected; non-finite entries
  // give 0.
  if (!finite_inputs({{x, nn, "x"}}, "Monoticity")) return 0;
  // A pair with a not-a-number passes none of these tests.
  bool all_fall = true, none_rise = true, all_rise = true, none_fall = true;
  for (Int i = 1; i < nn; ++i) {
    const Real x0 = x[i - 1], x1 = x[i];
    all_fall = all_fall && x1 < x0;
    none_rise = none_rise && x1 <= x0;
    all_rise = all_rise && x1 > x0;
    none_fall = none_fall && x1 >= x0;
  }
  // The order of the tests matters. A strictly falling sequence also never rises, so it is tested
  // first, and a constant sequence passes both the never-rising and never-falling tests and is
  // reported as -1. For example, {3, 3, 1} gives -1 and {1, 2, 2} gives 1.
  if (all_fall) return -2;
  if (none_rise) return -1;
  if (all_rise) return 2;
  if (none_fall) return 1;
  return 0;
}

}  // namespace qw
