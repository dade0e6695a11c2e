// Symmetric eigenproblems (upper triangle read).
#include <algorithm>

#include "core/finite_input.hpp"
#include "numerics/lapack.hpp"
#include "numerics/linalg.hpp"
#include "numerics/linalg_work.hpp"

namespace qw {

void MatrixEigenVectors(const Real* a, Real* z, const Int* n, Real* eigvals) {
  const Int nn = *n;
  if (nn <= 0) return;
  const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(nn) * nn;
  // An infinite entry gives eigenvectors that look plausible; eigvals, which
  // only asks for the eigenvalues by its sign, is no number to compute with.
  // A refusal leaves eigvals as it came and z zero.
  if (!finite_inputs({{a, size, "a"}, {eigvals, eigvals ? nn : 0, "eigvals"}}, "MatrixEigenVectors")) {
    std::fill(z, z + size, 0.0);
    return;
  }
  std::copy(a, a + size, z);
  WorkArray<Real, 64> w(nn);
  Int info = 0;
  Int lwork = -1;
  Real query = 0.0;
  dsyev_("V", "U", &nn, z, &nn, w.data(), &query, &lwork, &info, 1, 1);
  lwork = lapack::workspace_size(query, 3 * nn - 1);
  WorkArray<Real, 1024> work(lwork);
  // A failure to converge is not examined: z and w stay as LAPACK left them.
  dsyev_("V", "U", &nn, z, &nn, w.data(), work.data(), &lwork, &info, 1, 1);
  if (eigvals && std::all_of(eigvals, eigvals + nn, [](Real e) { return e < 0.0; }))
    std::copy(w.data(), w.data() + nn, eigvals);
}

void MatrixEigenvalues(const Real* a, Real* d, const Int* n) {
  const Int nn = *n;
  if (nn <= 0) return;
  const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(nn) * nn;
  WorkArray<Real> copy(size);
  std::copy(a, a + size, copy.data());
  WorkArray<Real, 64> e(nn), tau(nn);
  Int info = 0;
  Int lwork = -1;
  Real query = 0.0;
  dsytrd_("U", &nn, copy.data(), &nn, d, e.data(), tau.data(), &query, &lwork, &info, 1);
  lwork = lapack::workspace_size(query, 1);
  WorkArray<Real, 1024> work(lwork);
  dsytrd_("U", &nn, copy.data(), &nn, d, e.data(), tau.data(), work.data(), &lwork, &info, 1);
  dsterf_(&nn, d, e.data(), &info);
}

}  // namespace qw
