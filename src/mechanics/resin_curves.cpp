#include "mechanics/resin_curves.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/records/material.hpp"
#include "core/small_matrix.hpp"
#include "core/strings.hpp"
#include "mechanics/nye_vector.hpp"
#include "numerics/table_interpolation.hpp"

namespace qw {
namespace {

// A curve value that is not finite comes back as not-a-number, for the law
// that reads it to refuse in its own name; the cubic front-end would refuse
// the table. A table the front-end cannot take is refused in the name of
// `routine` (without one, in the front-end's).
Real interpolate(const Real* x, const Real* y, Int n, Real at, bool cubic, const char* routine) {
  Real result = 0.0;
  if (cubic && !all_finite(y, n)) return std::nan("");
  if (cubic)
    cubic_hermite_interpolation(routine ? routine : "cubichermitianinterpolation", &result, x, y, &at, n, 1);
  else
    linear_interpolation(routine ? routine : "linearinterpolation", &result, x, y, &at, n, 1);
  return result;
}

// A curve of the material record as the curve routines take it.
bool record_curve_value(Real& value, const Allocatable<Real, 3>& curve, Int ndata, Int column, Real x0,
                        Real temp) {
  return curve_value(value, curve.data(), curve.extent(0), curve.extent(1), curve.extent(2), ndata, column, x0,
                     temp, true);
}

// The x0, the temp (read when two slots are blended) and the curve entries
// that curve_value reads: abscissas and `column` of `slots` slots and n points.
bool curve_inputs_finite(const Real* field, Int nslots, Int npoints, Int slots, Int n, Int column, Real x0,
                         Real temp, const char* routine) {
  if (!finite_inputs({{&x0, 1, "x0"}, {&temp, slots == 2 ? 1 : 0, "temp"}}, routine)) return false;
  std::vector<Long> places;  // in the order of memory: the first there is named
  for (const Int c : {Int{1}, column})
    for (Int k = 1; k <= n; ++k)
      for (Int slot = 1; slot <= slots; ++slot)
        places.push_back(slot + (Long{k} - 1) * nslots + (Long{c} - 1) * nslots * npoints);
  return finite_entries(field, places, "datafield", routine);
}

}  // namespace

bool curve_value(Real& value, const Real* field, Int nslots, Int npoints, Int ncolumns, Int ndata, Int column,
                 Real x0, Real temp, bool cubic, const char* routine) {
  value = 0.0;
  // Two table temperatures blend the first two slots; one uses its only slot.
  const auto& temperatures = materialdata::temperatures;
  const Int slots = temperatures.size() >= 2 ? 2 : 1;
  if (field == nullptr || nslots < slots || ncolumns < column || ndata > npoints) {
    record_error(kError, "Calibration curve unallocated or too short.");
    return false;
  }
  if (temperatures.size() < 1) {
    record_error(kError, "No table temperature in the material record.");
    return false;
  }
  const View<const Real, 3> curve(field, nslots, npoints, ncolumns);
  const Int n = ndata > 0 ? ndata : 0;
  if (routine && !curve_inputs_finite(field, nslots, npoints, slots, n, column, x0, temp, routine)) return false;
  // Two slots are blended between the table temperatures, named as such.
  if (routine && slots == 2) {
    if (!finite_inputs({{temperatures.data(), 2, "temperatures"}}, routine)) return false;
    if (!(temperatures(1) < temperatures(2))) {
      record_error(kError, "Table temperatures not strictly increasing in " + std::string(routine));
      return false;
    }
  }
  std::vector<Real> strain(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
  Vec<2> slot_value;
  for (Int slot = 1; slot <= slots; ++slot) {
    for (Int k = 1; k <= n; ++k) {
      strain[k - 1] = curve(slot, k, 1);
      y[k - 1] = curve(slot, k, column);
    }
    slot_value(slot) = interpolate(strain.data(), y.data(), ndata, x0, cubic, routine);
  }
  if (slots == 1) {
    value = slot_value(1);
    return true;
  }
  const Vec<2> slot_temperature{{temperatures(1), temperatures(2)}};
  value = interpolate(slot_temperature.data(), slot_value.data(), 2, temp, cubic, routine);
  return true;
}

Real GetExternalData(const Real* datafield, const Int* ndata, const Real* x0, const Real* temp,
                     const char* stype, const Int* nslots, const Int* npoints, const Int* ncolumns,
                     TextLen stype_len) {
  const bool cubic = match(stype, "c", stype_len, 1) != 0;
  Real value = 0.0;
  curve_value(value, datafield, *nslots, *npoints, *ncolumns, *ndata, 2, *x0, *temp, cubic, "GetExternalData");
  return value;
}

std::string_view flow_curve_fault() {
  using materialdata::flowprops;
  const Int n = materialdata::nflowdata;
  if (n < 2) return "Flow curve of fewer than 2 points (nflowdata)";
  if (materialdata::temperatures.size() < 1) return "No table temperature for the flow curve";
  const Int slots = materialdata::temperatures.size() >= 2 ? 2 : 1;
  if (flowprops.data() == nullptr || flowprops.extent(0) < slots || flowprops.extent(1) < n ||
      flowprops.extent(2) < 3)
    return "Flow curve (flowprops) smaller than nflowdata points";
  for (Int slot = 1; slot <= slots; ++slot)
    for (Int k = 2; k <= n; ++k)  // a not-a-number strain breaks the order too
      if (!(flowprops(slot, k - 1, 1) < flowprops(slot, k, 1)))
        return "Flow curve strains not strictly increasing";
  return {};
}

bool flow_parameters(Real& a0, Real& a1, Real eqplaststrain, Real temp) {
  using materialdata::flowprops;
  if (record_curve_value(a0, flowprops, materialdata::nflowdata, 2, eqplaststrain, temp) &&
      record_curve_value(a1, flowprops, materialdata::nflowdata, 3, eqplaststrain, temp))
    return true;
  a0 = a1 = 0.0;
  return false;
}

void GetFlowParameters(Real* a0, Real* a1, const Real* eqplaststrain, const Real* temp) {
  flow_parameters(*a0, *a1, *eqplaststrain, *temp);
}

Real GetModulusFromTable(const Real* eqstrain, const Real* temp) {
  Real e = 0.0;
  record_curve_value(e, materialdata::secantprops, materialdata::nsecantdata, 2, *eqstrain, *temp);
  return e;
}

Real EquivalentStrain(const Real* strain, const Int* ndi, const Int* ntens) {
  const Int n = *ntens;
  if (n != 3 && n != 4 && n < 6) {
    record_error(kError, "EquivalentStrain needs ntens 3, 4 or 6.");
    return 0.0;
  }
  const Vec<6> eps = NyeFromReduced(strain, n);
  const Real e11 = eps(1), e22 = eps(2), e33 = eps(3), e12 = eps(4), e13 = eps(5), e23 = eps(6);
  const Real size = std::sqrt(e11 * e11 + e22 * e22 + e33 * e33 +
                              2.0 * ((e12 / 2) * (e12 / 2) + (e13 / 2) * (e13 / 2) + (e23 / 2) * (e23 / 2)));
  return (e11 + 2.0 * e22 >= 0.0) ? size : -size;
}

}  // namespace qw
