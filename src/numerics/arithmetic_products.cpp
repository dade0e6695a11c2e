#include "numerics/arithmetic_products.hpp"

#include <algorithm>
#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"

namespace qw {

void MatrixProduct(const Real* a, const Real* b, Real* c, const Int* l, const Int* n, const Int* m) {
  const Int ll = *l, nn = *n, mm = *m;
  if (ll <= 0 || mm <= 0) return;
  const auto A = mat(a, ll, nn);
  const auto B = mat(b, nn, mm);
  const auto C = mat(c, ll, mm);
  for (Int j = 1; j <= mm; ++j) {
    Real* cj = &C(1, j);
    for (Int i = 0; i < ll; ++i) cj[i] = 0.0;
    for (Int k = 1; k <= nn; ++k) {
      const Real bkj = B(k, j);
      if (bkj == 0.0) continue;  // an infinite a(:, k) must not reach c
      const Real* ak = &A(1, k);
      for (Int i = 0; i < ll; ++i) cj[i] += ak[i] * bkj;
    }
  }
}

// Every c(i) sums a(i, j) b(j) from 0 in the order of j: small matrices row
// by row with the sum in a register, larger ones column by column so that a
// is read in memory order.
void MatrixVectorProduct(const Real* a, const Real* b, Real* c, const Int* n, const Int* m) {
  const Int nn = *n, mm = *m;
  if (nn <= 0) return;
  const auto A = mat(a, nn, mm);
  if (nn <= 16) {
    for (Int i = 1; i <= nn; ++i) {
      Real sum = 0.0;
      for (Int j = 1; j <= mm; ++j) sum += A(i, j) * b[j - 1];
      c[i - 1] = sum;
    }
    return;
  }
  for (Int i = 0; i < nn; ++i) c[i] = 0.0;
  for (Int j = 1; j <= mm; ++j) {
    const Real bj = b[j - 1];
    const Real* aj = &A(1, j);
    for (Int i = 0; i < nn; ++i) c[i] += aj[i] * bj;
  }
}

void VectorMatrixProduct(const Real* a, const Real* b, Real* c, const Int* n, const Int* m) {
  const Int nn = *n, mm = *m;
  const auto B = mat(b, mm, nn);
  for (Int j = 1; j <= nn; ++j) {
    Real sum = 0.0;
    for (Int i = 1; i <= mm; ++i) sum += a[i - 1] * B(i, j);
    c[j - 1] = sum;
  }
}

void LUMatrixVectorProduct(const Real* a, const Real* b, Real* c, const Int* m, const Int* n) {
  const Int mm = *m, nn = *n;
  for (Int i = 0; i < nn; ++i) c[i] = 0.0;
  if (nn <= 0) return;
  const Long packed = static_cast<Long>(nn) * (nn + 1) / 2;
  if (mm < packed) {
    record_error(kError, "Packed matrix shorter than its order requires!", {}, {mm, nn});
    return;
  }
  // Row i of the upper triangle starts right after rows 1 .. i-1.
  Long row_start = 0;
  for (Int i = 1; i <= nn; ++i) {
    const Real* row = a + row_start;  // S(i, i), S(i, i+1), ..., S(i, n)
    c[i - 1] += row[0] * b[i - 1];
    for (Int k = i + 1; k <= nn; ++k) {
      const Real sik = row[k - i];
      c[k - 1] += b[i - 1] * sik;
      c[i - 1] += sik * b[k - 1];
    }
    row_start += nn - i + 1;
  }
}

void DotProduct(const Real* a, const Real* b, Real* c, const Int* l) {
  Real sum = 0.0;
  for (Int i = 0; i < *l; ++i) sum += a[i] * b[i];
  *c = sum;
}

void DyadenProduct(const Real* a, const Real* b, Real* c, const Int* m, const Int* n) {
  const Int mm = *m, nn = *n;
  const auto C = mat(c, mm, nn);
  for (Int j = 1; j <= nn; ++j)
    for (Int i = 1; i <= mm; ++i) C(i, j) = a[i - 1] * b[j - 1];
}

void KroneckerProduct(const Real* a, const Real* b, Real* ab, const Int* ma, const Int* na,
                      const Int* pb, const Int* qb) {
  const Int mA = *ma, nA = *na, pB = *pb, qB = *qb;
  if (mA <= 0 || nA <= 0 || pB <= 0 || qB <= 0) return;
  const auto A = mat(a, mA, nA);
  const auto B = mat(b, pB, qB);
  const auto AB = mat(ab, static_cast<std::ptrdiff_t>(mA) * pB, static_cast<std::ptrdiff_t>(nA) * qB);
  for (Int j = 1; j <= nA; ++j)
    for (Int s = 1; s <= qB; ++s)
      for (Int i = 1; i <= mA; ++i)
        for (Int r = 1; r <= pB; ++r)
          AB(static_cast<std::ptrdiff_t>(i - 1) * pB + r, static_cast<std::ptrdiff_t>(j - 1) * qB + s) =
              A(i, j) * B(r, s);
}

void HadamardProduct(const Real* a, const Real* b, Real* c, const Int* l, const Int* n) {
  const std::ptrdiff_t size = mat(c, *l, *n).size();
  for (std::ptrdiff_t i = 0; i < size; ++i) c[i] = (a[i] != 0.0 && b[i] != 0.0) ? a[i] * b[i] : 0.0;
}

void HadamardDivision(const Real* a, const Real* b, Real* c, const Int* l, const Int* n) {
  const std::ptrdiff_t size = mat(c, *l, *n).size();
  // A divisor that is not finite where it divides (the dividend not zero) is
  // refused: an infinite one would give the plausible quotient 0. Where the
  // dividend is zero it is skipped like any other.
  std::ptrdiff_t last = 0;  // the divisors up to the first such one
  while (last < size && !(a[last] != 0.0 && !std::isfinite(b[last]))) ++last;
  if (last < size && !finite_inputs({{b, last + 1, "b"}}, "HadamardDivision")) {
    std::fill(c, c + size, 0.0);
    return;
  }
  for (std::ptrdiff_t i = 0; i < size; ++i) c[i] = (a[i] != 0.0 && b[i] != 0.0) ? a[i] / b[i] : 0.0;
}

void CrossProduct(const Real* a, const Real* b, Real* c) {
  const Real c1 = a[1] * b[2] - a[2] * b[1];
  const Real c2 = a[2] * b[0] - a[0] * b[2];
  const Real c3 = a[0] * b[1] - a[1] * b[0];
  c[0] = c1;
  c[1] = c2;
  c[2] = c3;
}

void ScalarTripleProduct(const Real* a, const Real* b, const Real* c, Real* d) {
  *d = (b[1] * c[2] - b[2] * c[1]) * a[0] + (b[2] * c[0] - b[0] * c[2]) * a[1] +
       (b[0] * c[1] - b[1] * c[0]) * a[2];
}

void VectorTripleProduct(const Real* a, const Real* b, const Real* c, Real* d) {
  Real w[3];
  CrossProduct(b, c, w);
  CrossProduct(a, w, d);
}

}  // namespace qw
