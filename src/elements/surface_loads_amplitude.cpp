// Table amplitudes of the surface loads.
#include <algorithm>
#include <vector>

#include "core/error_record.hpp"
#include "elements/surface_loads.hpp"
#include "numerics/table_interpolation.hpp"

namespace qw {
namespace {

// Whether the table holds as many values as abscissas; warns under `name` when not.
bool paired(Int ndata, const char* name) {
  if (ndata % 2 == 0) return true;
  record_error(kError, "Warning: Mismatch between x- and y-values in %S", {}, {0, 0}, {0.0, 0.0}, name);
  return false;
}

// The table's cubic Hermite value at `at`; a table it cannot take is refused
// in the name of `routine`.
Real interpolate(const char* routine, const Real* x, const Real* y, Int n, Real at) {
  Real value = 0.0;
  cubic_hermite_interpolation(routine, &value, x, y, &at, n, 1);
  return value;
}

}  // namespace

void CAMPLITUDE(Real* amp, const Real* xydata, const Real* xvalue, const Int* ndata, const Logical* skip) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  *amp = 0.0;
  if (truth(skip, false) || !paired(*ndata, "QWL_AMPL")) return;
  const Int rows = *ndata / 2;
  *amp = interpolate("CAMPLITUDE", xydata, xydata + rows, rows, *xvalue);
}

void CHYSTERESIS(Real* amp, Real* passed, const Real* xydata, const Real* xvalue, const Int* ndata,
                 const Logical* skip) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  *amp = 0.0;
  if (truth(skip, false) || !paired(*ndata, "QWL_HYST")) return;
  const Int rows = *ndata / 2;
  std::vector<Real> x(xydata, xydata + rows), y(xydata + rows, xydata + 2 * rows);

  // Once the abscissa falls below the largest one seen the table is unloaded for good.
  if (*passed == kHuge || *xvalue < *passed) {
    *passed = kHuge;
    std::reverse(x.begin(), x.end());
    std::reverse(y.begin(), y.end());
  } else {
    *passed = std::max(*passed, *xvalue);
  }

  // The branch in use: its first n rows, n = 1 + the rows whose abscissa rises.
  Int n = 1;
  for (Int i = 1; i < rows; ++i)
    if (x[i] > x[i - 1]) ++n;
  if (rows == 0) n = 0;
  const auto [bmin, bmax] = std::minmax_element(x.begin(), x.begin() + n);
  const Real at = n > 0 ? std::clamp(*xvalue, *bmin, *bmax) : *xvalue;
  *amp = interpolate("CHYSTERESIS", x.data(), y.data(), n, at);
}

}  // namespace qw
