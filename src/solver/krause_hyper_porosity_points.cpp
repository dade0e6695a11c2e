#include "solver/krause_hyper_porosity_points.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/array_build.hpp"
#include "core/array_pack.hpp"
#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/records/material.hpp"
#include "mechanics/endochronic_viscoplasticity.hpp"
#include "mechanics/lamina_constants.hpp"
#include "mechanics/lamina_stiffness.hpp"
#include "mechanics/linear_stress_laws.hpp"
#include "mechanics/numerical_tangent.hpp"
#include "solver/missing_material.hpp"
#include "solver/point_input_checks.hpp"

namespace qw {

namespace {

// The stiffness c(ntens, ntens) of the ply and section named by state
// variables 21 and 22, from the temperature-1 constants of the material record.
bool ply_constants_from_record(const Real* statev, Int nstatv, Real* c, const Int* ntens, const char* routine) {
  const auto& pe = materialdata::peprops;
  const Int ply = nstatv >= 22 ? static_cast<Int>(statev[20]) : 0;
  const Int section = nstatv >= 22 ? static_cast<Int>(statev[21]) : 0;
  // Out of the record, or inside it without a material: no constants.
  if (!pe.allocated() || pe.extent(0) < 9 || ply < 1 || ply > pe.extent(1) || section < 1 ||
      section > pe.extent(2) || has_no_material(&pe(1, ply, section), 9)) {
    record_error(kError, kNoPlyMaterial, std::string(" in ") + routine + ".", {ply, section});
    return false;
  }
  Real nine[9] = {};
  const Int count = 9;
  GetNyeProperties(nine, &pe(1, ply, section), &count);
  GetNyeStiffnessMatrix(c, nine, ntens, nullptr);
  return true;
}

}  // namespace

void umat_krause(Real* stress, Real* statev, Real* ddsdde, Real*, Real*, Real*, Real*, Real*, Real*, Real*,
                 const Real* stran, const Real* dstran, const Real*, const Real* dtime, const Real*, const Real*,
                 const Real*, const Real*, const char*, const Int* ndi, const Int* nshr, const Int* ntens,
                 const Int* nstatv, const Real* props, const Int* nprops, const Real*, const Real*, Real*,
                 const Real*, const Real*, const Real*, const Int*, const Int*, const Int*, const Int*, const Int*,
                 const Int*, TextLen) {
  if (!check_stress_components(*ndi, *nshr, *ntens, "umat_krause")) {
    zero_stress_and_tangent(stress, ddsdde, *ntens);
    return;
  }
  const Int n = *ntens;
  if (!check_point_inputs(stress, ddsdde, n, stran, dstran, statev, *nstatv, "umat_krause", dtime)) return;
  if (n != 6) {
    record_error(kError, "umat_krause: three-dimensional points only (ntens = 6)", {}, {n, 0});
    return zero_stress_and_tangent(stress, ddsdde, n);
  }
  const Logical on = 1, off = 0;
  // The tangent is the derivative of this update: it starts from the state at
  // the start of the increment and relaxes the Maxwell elements over dtime.
  std::vector<Real> start_state(statev, statev + std::max<Int>(*nstatv, 0));
  EndochroneViscoPlasticity(stran, dstran, props, stress, statev, dtime, &on, &on, nprops, nstatv);
  // Central differences of the update in each strain component.
  constexpr Real h = 1e-8;
  auto D = mat(ddsdde, 6, 6);
  for (int i = 1; i <= 6; ++i) {
    Real plus[6], minus[6], sp[6], sm[6];
    std::memcpy(plus, dstran, sizeof plus);
    std::memcpy(minus, dstran, sizeof minus);
    plus[i - 1] += h;
    minus[i - 1] -= h;
    EndochroneViscoPlasticity(stran, plus, props, sp, start_state.data(), dtime, &off, &on, nprops, nstatv);
    EndochroneViscoPlasticity(stran, minus, props, sm, start_state.data(), dtime, &off, &on, nprops, nstatv);
    for (int r = 1; r <= 6; ++r) D(r, i) = (sp[r - 1] - sm[r - 1]) / (2.0 * h);
  }
}

void umat_hyper(Real* stress, Real* statev, Real* ddsdde, Real* sse, Real* spd, Real* scd, Real*, Real*, Real*,
                Real*, const Real* stran, const Real* dstran, const Real*, const Real*, const Real*, const Real*,
                const Real*, const Real*, const char*, const Int* ndi, const Int* nshr, const Int* ntens,
                const Int* nstatv, const Real* props, const Int* nprops, const Real*, const Real*, Real*,
                const Real*, const Real*, const Real*, const Int*, const Int*, const Int*, const Int*, const Int*,
                const Int*, TextLen) {
  if (!check_stress_components(*ndi, *nshr, *ntens, "umat_hyper")) {
    zero_stress_and_tangent(stress, ddsdde, *ntens);
    return;
  }
  const Int n = *ntens, np = *nprops, ns = *nstatv;
  if (!check_point_inputs(stress, ddsdde, n, stran, dstran, statev, ns, "umat_hyper")) return;
  *spd = *scd = 0.0;
  std::vector<Real> c(static_cast<std::size_t>(n) * n, 0.0);
  // Beyond nine properties a packed triangle: it needs all its n (n + 1) / 2 entries.
  const auto fault = np <= 9 ? elastic_constants_fault(props, np)
                             : has_no_material(props, np) ? kNoPropsMaterial
                             : np < n * (n + 1) / 2      ? kUnsupportedPropertyCount
                                                          : std::string_view{};
  if (np == 1) {
    if (!ply_constants_from_record(statev, ns, c.data(), ntens, "umat_hyper"))
      return zero_stress_and_tangent(stress, ddsdde, n);
  } else if (!fault.empty()) {
    return fail_without_material(fault, "umat_hyper", stress, ddsdde, n);
  } else if (np <= 9) {
    Real nine[9] = {};
    GetNyeProperties(nine, props, nprops);
    GetNyeStiffnessMatrix(c.data(), nine, ntens, nullptr);
  } else {
    std::vector<Real> lower(c.size(), 0.0);
    GetUnpackedTriangle(lower.data(), props, ntens, nprops, "F", nullptr, 1);
    Symmetrize(lower.data(), c.data(), ntens);
  }
  const std::vector<Real> stress0(stress, stress + n);
  std::vector<Real> total(n);
  for (Int i = 0; i < n; ++i) total[i] = stran[i] + dstran[i];
  const auto C = mat(c.data(), n, n);
  *sse = 0.0;
  for (Int i = 1; i <= n; ++i) {
    Real s = 0.0;
    for (Int j = 1; j <= n; ++j) s += C(i, j) * total[j - 1];
    stress[i - 1] = s;
    *sse += 0.5 * s * total[i - 1];
  }
  // The tangent of the hyperelastic law by the complex step, C as reference.
  const Int nc = n * n, complex_step = 1;
  const Logical engineering_shear = 0;
  getnumericaltangent(ddsdde, reinterpret_cast<StressLaw>(&cGetStressFromAnisotropicHyperelasticity), c.data(),
                      stress, stress0.data(), dstran, ntens, ndi, &nc, &engineering_shear, c.data(), nullptr,
                      &complex_step);
  for (Int i = 1; i <= *ndi && i <= ns && i <= n; ++i) statev[i - 1] = stress[i - 1];
  for (Int k = 1; k <= *nshr && 3 + k <= ns && *ndi + k <= n; ++k) statev[3 + k - 1] = stress[*ndi + k - 1];
}

void umat_porosity(Real* stress, Real* statev, Real* ddsdde, Real* sse, Real* spd, Real* scd, Real*, Real*,
                   Real*, Real*, const Real*, const Real* dstran, const Real*, const Real*, const Real*,
                   const Real*, const Real*, const Real*, const char*, const Int* ndi, const Int* nshr,
                   const Int* ntens, const Int* nstatv, const Real* props, const Int* nprops, const Real*,
                   const Real*, Real*, const Real*, const Real*, const Real*, const Int*, const Int*, const Int*,
                   const Int*, const Int*, TextLen) {
  if (!check_stress_components(*ndi, *nshr, *ntens, "umat_porosity")) {
    zero_stress_and_tangent(stress, ddsdde, *ntens);
    return;
  }
  const Int n = *ntens, stiffness = 1;
  if (!check_point_inputs(stress, ddsdde, n, nullptr, dstran, statev, *nstatv, "umat_porosity")) return;
  *sse = *spd = *scd = 0.0;
  if (has_no_material(props, *nprops))
    return fail_without_material(kNoPropsMaterial, "umat_porosity", stress, ddsdde, n);
  GetGeneralizedNyeOnAxisSC(ddsdde, props, ntens, nprops, &stiffness, nullptr, nullptr, nullptr);
  auto D = mat(ddsdde, n, n);
  // The porous knock-down is 0.001 held in single precision.
  constexpr Real kPorousFactor = static_cast<Real>(0.001f);
  if (*nstatv >= 1 && statev[0] == 1.0) {
    for (Int j = 1; j <= n; ++j)
      for (Int i = 1; i <= n; ++i)
        if (D(i, j) != 0.0) D(i, j) *= kPorousFactor;
  }
  std::vector<Real> increment(n, 0.0);
  for (Int i = 1; i <= n; ++i)
    for (Int j = 1; j <= n; ++j) increment[i - 1] += D(i, j) * dstran[j - 1];
  for (Int i = 0; i < n; ++i) stress[i] += increment[i];
}

}  // namespace qw
