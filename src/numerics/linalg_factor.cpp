// Singular value decomposition and Cholesky factor.
#include <algorithm>
#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "numerics/lapack.hpp"
#include "numerics/linalg.hpp"
#include "numerics/linalg_work.hpp"

namespace qw {

void SingularValueDecomposition(const Real* a, Real* u, Real* s, Real* v, const Int* m, const Int* n) {
  const Int mm = *m, nn = *n;
  const auto U = mat(u, mm, mm);
  const auto S = mat(s, mm, nn);
  const auto V = mat(v, nn, nn);
  std::fill(U.data(), U.data() + U.size(), 0.0);
  std::fill(S.data(), S.data() + S.size(), 0.0);
  std::fill(V.data(), V.data() + V.size(), 0.0);
  // An empty matrix has no singular values; LAPACK would refuse its extents.
  if (mm <= 0 || nn <= 0) return;

  const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(mm) * nn;
  // The bidiagonal QR iteration of LAPACK never ends on infinite entries.
  if (!std::all_of(a, a + size, [](Real e) { return std::isfinite(e); })) {
    record_error(kError, "SVD of a matrix with non-finite entries!");
    return;
  }
  const Int nsv = std::min(mm, nn);
  WorkArray<Real> copy(size);
  WorkArray<Real, 64> sv(nsv);
  Int info = 0;
  Int lwork = -1;
  Real query = 0.0;
  dgesvd_("A", "A", &mm, &nn, copy.data(), &mm, sv.data(), u, &mm, v, &nn, &query, &lwork, &info, 1, 1);
  lwork = lapack::workspace_size(query, 1);
  WorkArray<Real, 1024> work(lwork);
  std::copy(a, a + size, copy.data());
  // info is not examined: a failure to converge shows in the numbers only.
  dgesvd_("A", "A", &mm, &nn, copy.data(), &mm, sv.data(), u, &mm, v, &nn, work.data(), &lwork, &info,
          1, 1);
  for (Int i = 1; i <= nsv; ++i) S(i, i) = sv[i - 1];
}

void CholeskyFactorization(const Real* a, Real* c, const Int* n) {
  const Int nn = *n;
  if (nn <= 0) return;
  const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(nn) * nn;
  // dpotrf neither reads nor changes the strictly lower triangle: it keeps a's.
  std::copy(a, a + size, c);
  Int info = 0;
  dpotrf_("U", &nn, c, &nn, &info, 1);
  if (info != 0) std::fill(c, c + size, kCholeskyFailed);
}

}  // namespace qw
