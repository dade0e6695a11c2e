#include "numerics/fitting.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "numerics/lapack.hpp"

namespace qw {

namespace {

constexpr const char* kRoutine = "polynomialfitting";

// The refusal of a fit the abscissas cannot determine: `rank` of them are
// told apart where d + 1 are needed.
void refuse_too_few(Real* c, Int np1, Int rank) {
  std::fill_n(c, np1, 0.0);
  record_error(kError, "Too few distinct abscissas vx in polynomialfitting", ", at least d + 1 are needed.",
               {np1, rank});
}

// Number of distinct values among x (for the record of a fit with more
// coefficients than points).
Int distinct_count(const Real* x, Int n) {
  std::vector<Real> sorted(x, x + n);
  std::sort(sorted.begin(), sorted.end());
  return static_cast<Int>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
}

// The monomial coefficients, in ascending powers of x, of
// sum_k b(k) T_k((x - centre)/half): the Chebyshev series is first written in
// powers of u = (x - centre)/half, then u is put back in Horner's way, one
// factor (x - centre)/half at a time.
void expand_to_monomials(const std::vector<Real>& b, Real centre, Real half, Real* c) {
  const std::size_t np1 = b.size();
  // Powers of u: a = sum_k b(k) T_k(u), with T_k+1 = 2u T_k - T_k-1.
  std::vector<Real> a(np1, 0.0), previous(np1, 0.0), current(np1, 0.0), next(np1, 0.0);
  current[0] = 1.0;  // T_0
  for (std::size_t k = 0; k < np1; ++k) {
    for (std::size_t i = 0; i <= k; ++i) a[i] += b[k] * current[i];
    if (k + 1 == np1) break;
    for (std::size_t i = 0; i <= k + 1; ++i) {
      const Real twice_u_t = i > 0 ? 2.0 * current[i - 1] : 0.0;
      next[i] = (k == 0 ? twice_u_t / 2.0 : twice_u_t) - (k == 0 ? 0.0 : previous[i]);
    }
    previous.swap(current);
    current.swap(next);
  }
  // Powers of x: q <- q (x - centre)/half + a(k), from the highest power down.
  std::fill_n(c, np1, 0.0);
  c[0] = a[np1 - 1];
  for (std::size_t k = np1 - 1; k-- > 0;) {
    const std::size_t degree = np1 - 1 - k;  // degree of q after this step
    for (std::size_t i = degree; i > 0; --i) c[i] = (c[i - 1] - centre * c[i]) / half;
    c[0] = -centre * c[0] / half + a[k];
  }
}

}  // namespace

void polynomialfitting(Real* cp, const Real* vxp, const Real* vyp, const Int* d_, const Int* nvx) {
  const Int n = *nvx, d = *d_;
  const Int np1 = d + 1;
  if (np1 < 1) return;
  if (!finite_inputs({{vxp, n, "vx"}}, kRoutine)) {
    std::fill_n(cp, np1, 0.0);
    return;
  }
  if (np1 > n) {
    // More coefficients than points: no data determine them, and the
    // problem's size may be out of all proportion to the data.
    refuse_too_few(cp, np1, distinct_count(vxp, n));
    return;
  }

  // The fit is made in the Chebyshev basis of the abscissas mapped onto
  // [-1, 1], a problem as well conditioned as the data allow: the monomials
  // of x itself (and their normal matrix even more) lose every digit once the
  // abscissas lie far from 0 compared with their spread.
  const auto [lo, hi] = std::minmax_element(vxp, vxp + n);
  const Real centre = *lo / 2.0 + *hi / 2.0;
  const Real spread = *hi / 2.0 - *lo / 2.0;
  const Real half = spread > 0.0 ? spread : 1.0;  // one abscissa only: u = 0

  const auto cols = static_cast<std::size_t>(np1);
  const auto rows = static_cast<std::size_t>(n);
  std::vector<Real> astore(rows * cols);
  const auto a = mat(astore.data(), n, np1);
  for (Int j = 1; j <= n; ++j) {
    const Real u = (vxp[j - 1] - centre) / half;
    a(j, 1) = 1.0;
    if (np1 > 1) a(j, 2) = u;
    for (Int i = 3; i <= np1; ++i) a(j, i) = 2.0 * u * a(j, i - 1) - a(j, i - 2);
  }
  std::vector<Real> rhs(vyp, vyp + n);
  std::vector<Real> singular(cols);

  // Least squares by the singular value decomposition; singular values below
  // n eps of the largest count as zero: those directions are not determined
  // by the data (abscissas repeated, or equal to working precision).
  const Int one = 1;
  const Real rcond = n * std::numeric_limits<Real>::epsilon();
  Int rank = 0, info = 0, lwork = -1;
  Real query = 0.0;
  dgelss_(&n, &np1, &one, astore.data(), &n, rhs.data(), &n, singular.data(), &rcond, &rank, &query, &lwork,
          &info);
  lwork = lapack::workspace_size(query, 3 * np1 + std::max(2 * np1, n));
  std::vector<Real> work(static_cast<std::size_t>(lwork));
  dgelss_(&n, &np1, &one, astore.data(), &n, rhs.data(), &n, singular.data(), &rcond, &rank, work.data(), &lwork,
          &info);
  if (info != 0 || rank < np1) {
    refuse_too_few(cp, np1, info != 0 ? 0 : rank);
    return;
  }
  expand_to_monomials(std::vector<Real>(rhs.begin(), rhs.begin() + np1), centre, half, cp);
}

}  // namespace qw
