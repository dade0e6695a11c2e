#include "numerics/fitting.hpp"

#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "numerics/lapack.hpp"

namespace qw {

void polynomialfitting(Real* cp, const Real* vxp, const Real* vyp, const Int* d_, const Int* nvx) {
  const Int n = *nvx, d = *d_;
  const Int np1 = d + 1;
  if (np1 < 1) return;
  if (np1 > n) {
    // More coefficients than points: the normal matrix is singular whatever
    // the data, and its size (d + 1)^2 may be out of all proportion to them.
    for (Int i = 0; i < np1; ++i) cp[i] = 0.0;
    record_error(kError, "Problem in polynom fitting function");
    return;
  }
  const auto vx = vec(vxp, n);
  const auto vy = vec(vyp, n);
  const auto c = vec(cp, np1);
  const auto cols = static_cast<std::size_t>(np1);

  // Vandermonde matrix V(j, i) = vx(j)^(i-1).
  std::vector<Real> vstore(static_cast<std::size_t>(n > 0 ? n : 0) * cols);
  const auto v = mat(vstore.data(), n, np1);
  for (Int j = 1; j <= n; ++j) {
    Real power = 1.0;
    for (Int i = 1; i <= np1; ++i) {
      v(j, i) = power;
      power *= vx(j);
    }
  }

  // Normal matrix M = V^T V, inverted in place through its LU factors.
  std::vector<Real> mstore(cols * cols);
  const auto m = mat(mstore.data(), np1, np1);
  for (Int i = 1; i <= np1; ++i) {
    for (Int k = 1; k <= np1; ++k) {
      Real sum = 0.0;
      for (Int j = 1; j <= n; ++j) sum += v(j, i) * v(j, k);
      m(i, k) = sum;
    }
  }
  std::vector<Int> ipiv(cols);
  std::vector<Real> work(cols);
  Int info = 0;
  dgetrf_(&np1, &np1, mstore.data(), &np1, ipiv.data(), &info);
  if (info != 0) record_error(kError, "Problem in polynom fitting function");
  dgetri_(&np1, mstore.data(), &np1, ipiv.data(), work.data(), &np1, &info);
  if (info != 0) record_error(kError, "Problem in polynom fitting function");

  // c = (M^-1 V^T) vy.
  for (Int i = 1; i <= np1; ++i) {
    Real sum = 0.0;
    for (Int j = 1; j <= n; ++j) {
      Real pij = 0.0;
      for (Int k = 1; k <= np1; ++k) pij += m(i, k) * v(j, k);
      sum += pij * vy(j);
    }
    c(i) = sum;
  }
}

}  // namespace qw
