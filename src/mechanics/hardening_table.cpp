#include "mechanics/hardening_table.hpp"

#include <algorithm>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "interp/interp.hpp"
#include "numerics/differentiation.hpp"
#include "numerics/table_interpolation.hpp"

namespace qw {

namespace {

// The largest entry; -kHuge for none.
Real largest(const Real* x, Int n) { return n > 0 ? *std::max_element(x, x + n) : -kHuge; }

}  // namespace

void GetHardeningFromTable(Real* yield, Real* gradient, const Real* strain, const Real* table,
                           const Int* ntable) {
  const Int n = std::max<Int>(*ntable, 0);
  *gradient = 0.0;
  *yield = 0.0;
  // The strain is placed in the table, and the table's largest stress taken,
  // by comparisons that a NaN passes in silence.
  if (!finite_inputs({{strain, 1, "strain"}, {table, 2 * Long{n}, "table"}}, "GetHardeningFromTable")) return;
  const Real* stresses = table;
  const Real* strains = table + n;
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
