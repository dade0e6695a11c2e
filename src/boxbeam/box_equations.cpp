/*
 * TVERT solves n + 1 equations in n unknowns by Gaussian elimination. It keeps rows in place and
 * tracks their order in the permutation ip. QVSKPX is a strided dot product over raw arrays.
 */
#include "boxbeam/box_equations.hpp"

#include <cmath>
#include <cstddef>
#include <vector>

#include "core/array_view.hpp"

namespace qw {

void TVERT(Real* a_, const Int* n_, const Int* kl, const Real* eps_, const Real* b_, Int* ip_, Real* x_,
           Int* ifail) {
  const Int n = *n_;
  const Real eps = *eps_;
  *ifail = 0;
  if (n < 1) {  // no unknowns: nothing to eliminate, and no row ip(n) to read
    *ifail = 1;
    return;
  }
  MatView<Real> a(a_, *kl, n);
  VecView<const Real> b(b_, n + 1);
  VecView<Int> ip(ip_, n + 1);
  VecView<Real> x(x_, n);

  // rv is a working copy of b, so b is read and never changed; its entries are addressed through
  // ip like the rows of a.
  std::vector<Real> rv_store(static_cast<std::size_t>(n) + 1);
  VecView<Real> rv(rv_store.data(), n + 1);
  for (Int i = 1; i <= n + 1; ++i) {
    rv(i) = b(i);
    ip(i) = i;
  }

  for (Int i = 1; i <= n - 1; ++i) {
    Int pos = i;
    Int p = ip(i);
    // The pivot search includes row n + 1, so the redundant equation can become a pivot row.
    for (Int j = i; j <= n + 1; ++j) {
      if (std::abs(a(ip(j), i)) > std::abs(a(p, i))) {
        pos = j;
        p = ip(j);
      }
    }
    // Only the indices in ip are swapped; the rows of a stay where they are.
    ip(pos) = ip(i);
    ip(i) = p;
    if (std::abs(a(p, i)) <= eps) {
      *ifail = i;
      return;
    }
    const Real inv_pivot = 1.0 / a(p, i);
    for (Int j = i + 1; j <= n + 1; ++j) {
      const Int r = ip(j);  // the rows not yet used as pivots
      const Real f = inv_pivot * a(r, i);
      for (Int c = i; c <= n; ++c) a(r, c) -= a(p, c) * f;
      // The multiplier is stored in the eliminated column, and the forward pass over rv reads it
      // back from there.
      a(r, i) = f;
    }
  }

  for (Int i = 1; i <= n - 1; ++i) {
    const Real d = rv(ip(i));
    for (Int j = i + 1; j <= n + 1; ++j) rv(ip(j)) -= a(ip(j), i) * d;
  }

  const Int p1 = ip(n);
  const Int p2 = ip(n + 1);
  // Of the two rows left for the last unknown, the one with the larger coefficient is taken; a tie
  // goes to ip(n).
  const bool first = std::abs(a(p2, n)) <= std::abs(a(p1, n));
  const Int p = first ? p1 : p2;
  if (std::abs(a(p, n)) > eps) {
    x(n) = rv(p) / a(p, n);
  } else if (std::abs(rv(p)) > eps) {
    *ifail = first ? n : n + 1;
    return;
  } else {
    // When both the coefficient and the right-hand side vanish, x(n) is free and is set to 1.
    x(n) = 1.0;
  }

  for (Int r = n - 1; r >= 1; --r) {
    const Int pr = ip(r);
    Real s = rv(pr);
    for (Int j = r + 1; j <= n; ++j) s -= a(pr, j) * x(j);
    // Each divisor here was accepted as a pivot with magnitude above eps.
    x(r) = s / a(pr, r);
  }
}

Real QVSKPX(const Real* a, const Real* b, const Int* n, const Int* la, const Int* lb) {
  Real sum = 0.0;
  for (Int i = 1; i <= *n; ++i)
    sum += a[static_cast<std::ptrdiff_t>(i - 1) * *la] * b[static_cast<std::ptrdiff_t>(i - 1) * *lb];
  return sum;
}

}  // namespace qw
