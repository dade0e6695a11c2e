#include "mechanics/hardening_table.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "interp/interp.hpp"
#include "numerics/differentiation.hpp"
#include "numerics/table_interpolation.hpp"

namespace qw {

namespace {

// The largest entry, not-a-number entries passed over; -kHuge for none, and
// not-a-number when every entry is.
Real largest(const Real* x, Int n) {
  Real m = -kHuge;
  bool any_number = false;
  for (Int i = 0; i < n; ++i) {
    if (std::isnan(x[i])) continue;
    if (!any_number || x[i] > m) m = x[i];
    any_number = true;
  }
  return (n > 0 && !any_number) ? std::nan("") : m;
}

}  // namespace

void GetHardeningFromTable(Real* yield, Real* gradient, const Real* strain, const Real* table,
                           const Int* ntable) {
  const Int n = std::max<Int>(*ntable, 0);
  const Real* stresses = table;
  const Real* strains = table + n;
  *gradient = 0.0;
  *yield = largest(stresses, n);
  if (!(largest(strains, n) > *strain)) return;  // at or past the end of the table

  // Interpolation needs two points and strictly increasing strains.
  if (n < 2 || !r8vec_ascends_strictly(&n, strains)) {
    record_error(kError, "Unsupported hardening table in GetHardeningFromTable");
    *yield = 0.0;
    return;
  }
  std::vector<Real> slope(n);
  CentralStepDerivative(slope.data(), stresses, strains, &n);
  const Int one = 1;
  linearinterpolation(yield, strains, stresses, strain, &n, &one);
  linearinterpolation(gradient, strains, slope.data(), strain, &n, &one);
}

}  // namespace qw
