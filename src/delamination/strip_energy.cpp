/*
 * The strain energy of a strip as the quadratic form 1/2 e^T K e; the reduced form clears one
 * column and one row of a copy of K, then reuses the full form at unit area.
 */
#include "delamination/strip_energy.hpp"

#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"

namespace qw {

void LinearElasticEnergy(const Real* strain, const Real* abdmatrix, const Real* area, Real* energy,
                         const Int* ncomp) {
  const Int n = *ncomp;
  *energy = 0.0;
  if (n < 1) return;
  const auto e = vec(strain, n);
  const auto k = mat(abdmatrix, n, n);
  Real twice = 0.0;
  for (Int j = 1; j <= n; ++j) {
    Real force = 0.0;  // (strain^T k)(j)
    for (Int i = 1; i <= n; ++i) force += e(i) * k(i, j);
    twice += force * e(j);
  }
  *energy = 0.5 * twice * *area;
}

void reducedElasticEnergy(const Real* strain, const Real* abdin, const Real* area, Real* energy,
                          const Int* stresszero, const Int* strainzero, const Int* ncomp) {
  const Int n = *ncomp, row = *stresszero, col = *strainzero;
  *energy = 0.0;
  // The index check comes before the size check, so a non-zero index with ncomp 0 still records an
  // error.
  if (row < 0 || row > n || col < 0 || col > n) {
    record_error(kError, "Unsupported component in reducedElasticEnergy");
    return;
  }
  if (n < 1) return;
  std::vector<Real> reduced(abdin, abdin + static_cast<std::ptrdiff_t>(n) * n);
  auto k = mat(reduced.data(), n, n);
  // Example: k = [[2,1],[1,3]], e = (1,1) and strainzero 2 give 1/2 (2 + 1) = 1.5, against 3.5 for
  // the full form.
  if (col != 0)
    for (Int i = 1; i <= n; ++i) k(i, col) = 0.0;
  if (row != 0)
    for (Int j = 1; j <= n; ++j) k(row, j) = 0.0;
  const Real unit = 1.0;
  LinearElasticEnergy(strain, reduced.data(), &unit, energy, &n);
}

}  // namespace qw
