#include "solver/fiber_points.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "mechanics/lamina_constants.hpp"
#include "mechanics/lamina_stiffness.hpp"
#include "mechanics/tensor_notation.hpp"
#include "numerics/table_interpolation.hpp"
#include "solver/missing_material.hpp"
#include "solver/point_input_checks.hpp"

namespace qw {

namespace {

constexpr Real kUninitialisedMarker = 9.9e34;
constexpr Int kStateWritten = 12;   // the failure index in entry 3, the marker in entry 12

// The eleven fibre properties (nine constants, Xt, Xc) at temperature t from
// one set (nprops <= 23) or two sets with their temperatures in 12 and 24.
void fibre_properties(const Real* props, Int nprops, Real t, Real* eleven) {
  if (nprops <= 23) {
    std::copy(props, props + 11, eleven);
    return;
  }
  // Order the two sets by temperature; a tie keeps props(24) as the lower one.
  const bool first_lower = props[11] < props[23];
  const Real* low = first_lower ? props : props + 12;
  const Real* high = first_lower ? props + 12 : props;
  const Real t1 = first_lower ? props[11] : props[23];
  const Real t2 = first_lower ? props[23] : props[11];
  if (t <= t1) {
    std::copy(low, low + 11, eleven);
  } else if (t >= t2) {
    std::copy(high, high + 11, eleven);
  } else {
    const Real x[2] = {t1, t2};
    const Int two = 2, one = 1;
    for (int i = 0; i < 11; ++i) {
      const Real y[2] = {low[i], high[i]};
      linearinterpolation(&eleven[i], x, y, &t, &two, &one);
    }
  }
}

}  // namespace

void usermat_fiber(const Int*, const Int*, const Int*, const Int*, const Int*, const Int*, const Int*, Int* keycut,
                   const Int* ndirect, const Int* nshear, const Int* ncomp, const Int*, const Int* nprop, const Real*,
                   const Real*, const Real*, const Real*, Real* stress, Real*, Real* dsdepl, Real* sedel,
                   Real* sedpl, Real* epseq, const Real*, const Real* dstrain, const Real*, const Real* prop,
                   const Real*, Real*, const Real*, const Real*, Real* tsstif, Real* epszz, Real*, Real*, Real*,
                   Real*, Real*, Real*, Real*, Real*) {
  if (!check_stress_components(*ndirect, *nshear, *ncomp, "usermat_fiber")) {
    *keycut = 0;
    zero_stress_and_tangent(stress, dsdepl, *ncomp);
    return;
  }
  const Int n = *ncomp;
  *keycut = 0;
  if (!check_point_inputs(stress, dsdepl, n, nullptr, dstrain, nullptr, 0, "usermat_fiber")) return;
  *sedel = *sedpl = *epseq = *epszz = 0.0;
  const std::vector<Real> stress0(stress, stress + n);
  if (const auto fault = elastic_constants_fault(prop, *nprop); !fault.empty())
    return fail_without_material(fault, "usermat_fiber", stress, dsdepl, n);
  Real nine[9] = {};
  GetNyeProperties(nine, prop, nprop);
  if (n == 6) {
    Real nye[36], voigt[36];
    const Int six = 6, to_cyclic = 2;
    GetNyeStiffnessMatrix(nye, nine, &six, nullptr);
    FlipVoigtNyeNotation(voigt, nye, &six);
    FlipVoigtCyclicNotation(dsdepl, voigt, &six, &to_cyclic);
  } else {
    GetNyeStiffnessMatrix(dsdepl, nine, ncomp, nullptr);
  }
  const auto D = mat(dsdepl, n, n);
  for (Int i = 1; i <= n; ++i) {
    Real ds = 0.0;
    for (Int j = 1; j <= n; ++j) ds += D(i, j) * dstrain[j - 1];
    stress[i - 1] += ds;
  }
  for (Int i = 0; i < n; ++i) *sedel += 0.5 * (stress[i] + stress0[i]) * dstrain[i];
  const Real e1 = nine[0], e2 = nine[1], nu13 = nine[4], nu23 = nine[5], g13 = nine[7], g23 = nine[8];
  tsstif[0] = g13;
  if (n == 3 && *ndirect == 2) *epszz = -(nu13 / e1) * stress[0] - (nu23 / e2) * stress[1];
  if ((*ndirect == 2 || *ndirect == 3) && n < 5) tsstif[1] = g23;
}

void umat_fiber(Real* stress, Real* statev, Real* ddsdde, Real* sse, Real* spd, Real* scd, Real*, Real*, Real*,
                Real*, const Real* stran, const Real* dstran, const Real*, const Real*, const Real* temp,
                const Real* dtemp, const Real*, const Real*, const char* materl, const Int* ndi, const Int* nshr,
                const Int* ntens, const Int* nstatv, const Real* props, const Int* nprops, const Real*, const Real*,
                Real*, const Real*, const Real*, const Real*, const Int*, const Int*, const Int*, const Int*,
                const Int*, const Int* kinc, TextLen materl_len) {
  if (!check_stress_components(*ndi, *nshr, *ntens, "umat_fiber")) {
    zero_stress_and_tangent(stress, ddsdde, *ntens);
    return;
  }
  const Int n = *ntens, np = *nprops, ns = *nstatv;
  if (!check_point_inputs(stress, ddsdde, n, stran, dstran, statev, ns, "umat_fiber")) return;
  *spd = *scd = 0.0;
  if (*kinc <= 1 && ns < kStateWritten) {
    std::string name(materl, std::min<TextLen>(materl_len, 80));
    name.resize(80, ' ');
    std::printf("****WARNING: To less nstatev allocated for material %s\n", name.c_str());
    std::fflush(stdout);
  }
  if (np < 11 || n < 1 || n > 6) {
    record_error(kError, "umat_fiber: needs eleven properties and at most six stress components", {}, {np, n});
    return zero_stress_and_tangent(stress, ddsdde, n);
  }
  // A shorter state would lose the failure history of the fibre.
  if (ns < kStateWritten) return fail_without_material("Too few state variables", "umat_fiber", stress, ddsdde, n);
  if (*kinc <= 1 && statev[ns - 1] >= kUninitialisedMarker) statev[ns - 1] = 0.0;
  Real eleven[11];
  fibre_properties(props, np, *temp + *dtemp, eleven);
  if (has_no_material(eleven, 9)) return fail_without_material(kNoPropsMaterial, "umat_fiber", stress, ddsdde, n);
  // The residual stiffness factor exists for 12 and 25 properties only; any
  // other count keeps the failed fibre's stiffness. It scales the moduli (E1,
  // E2, E3, G12, G13, G23), so the whole stiffness scales by it; the Poisson
  // ratios stay.
  const Real rfb = np == 12 ? props[11] : np == 25 ? props[24] : 1.0;
  const bool failed = statev[2] >= 1.0;
  if (np > 11 && failed)
    for (int i : {0, 1, 2, 6, 7, 8}) eleven[i] *= rfb;

  GetNyeStiffnessMatrix(ddsdde, eleven, ntens, nullptr);
  const auto D = mat(ddsdde, n, n);
  std::vector<Real> total(n);
  for (Int i = 0; i < n; ++i) total[i] = stran[i] + dstran[i];
  for (Int i = 1; i <= n; ++i) {
    Real s = 0.0;
    for (Int j = 1; j <= n; ++j) s += D(i, j) * total[j - 1];
    stress[i - 1] = s;
  }
  const Real x = stress[0] > 0.0 ? eleven[9] : eleven[10];
  statev[2] = std::max(std::min(std::abs(stress[0] / x), 1.0), statev[2]);
  statev[11] = kHuge;
  *sse = 0.0;
  for (Int i = 0; i < n; ++i) *sse += 0.5 * stress[i] * total[i];
}

}  // namespace qw
