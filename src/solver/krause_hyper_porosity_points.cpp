#include "solver/krause_hyper_porosity_points.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/array_build.hpp"
#include "core/array_pack.hpp"
#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/small_matrix.hpp"
#include "mechanics/endochronic_viscoplasticity.hpp"
#include "mechanics/lamina_constants.hpp"
#include "mechanics/lamina_stiffness.hpp"
#include "mechanics/linear_stress_laws.hpp"
#include "mechanics/numerical_tangent.hpp"
#include "solver/elastic_constant_checks.hpp"
#include "solver/missing_material.hpp"
#include "solver/ply_record.hpp"
#include "solver/point_input_checks.hpp"

namespace qw {

namespace {

// The state of umat_hyper: the direct stresses from entry 1, the shear ones
// from entry 4; with one property, entries 21 and 22 name the ply and the
// section whose constants it takes.
constexpr Int kDirectStressEntry = 1, kShearStressEntry = 4;
constexpr Int kPlyEntry = 21, kSectionEntry = 22;

// The ply and section the state names (0 without those entries).
struct PlyName {
  Real ply = 0.0, section = 0.0;
};

PlyName ply_named(const Real* statev, Int nstatv) {
  if (nstatv < kSectionEntry) return {};
  const auto sv = vec(statev, nstatv);
  return {sv(kPlyEntry), sv(kSectionEntry)};
}

// The 3D stiffness terms c(ntens, ntens) of `count` elastic constants in any
// form GetNyeProperties expands.
void stiffness_of_constants(const Real* constants, const Int* count, Real* c, const Int* ntens) {
  Vec<9> nine;
  GetNyeProperties(nine.data(), constants, count);
  GetNyeStiffnessMatrix(c, nine.data(), ntens, nullptr);
}

}  // namespace

void umat_krause(Real* stress, Real* statev, Real* ddsdde, Real*, Real*, Real*, Real*, Real*, Real*, Real*,
                 const Real* stran, const Real* dstran, const Real*, const Real* dtime, const Real*, const Real*,
                 const Real*, const Real*, const char*, const Int* ndi, const Int* nshr, const Int* ntens,
                 const Int* nstatv, const Real* props, const Int* nprops, const Real*, const Real*, Real*,
                 const Real*, const Real*, const Real*, const Int*, const Int*, const Int*, const Int*, const Int*,
                 const Int*, TextLen) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  if (!accept_stress_components(*ndi, *nshr, *ntens, stress, ddsdde, "umat_krause")) return;
  const Int n = *ntens;
  if (!check_point_inputs(stress, ddsdde, n, stran, dstran, statev, *nstatv, "umat_krause",
                          {.props = props, .nprops = *nprops, .dtime = dtime})) return;
  if (n != 6) {
    record_error(kError, "umat_krause: three-dimensional points only (ntens = 6)", {}, {n, 0});
    return zero_stress_and_tangent(stress, ddsdde, n);
  }
  // Every part of the law takes its bulk and shear moduli from nu (property 3).
  constexpr Int kPoissonPlace = 3;
  if (*nprops >= kPoissonPlace &&
      !check_poisson_ratio(vec(props, *nprops)(kPoissonPlace), kPoissonPlace, "umat_krause"))
    return zero_stress_and_tangent(stress, ddsdde, n);
  // The tangent is the derivative of this update: it starts from the state at
  // the start of the increment and relaxes the Maxwell elements over dtime.
  std::vector<Real> start_state(statev, statev + std::max<Int>(*nstatv, 0));
  EndochroneViscoPlasticity(stran, dstran, props, stress, statev, dtime, &kTrue, &kTrue, nprops, nstatv);
  // Central differences of the update in each strain component.
  constexpr Real h = 1e-8;
  Mat<6> D;
  for (int i = 1; i <= 6; ++i) {
    Vec<6> plus = Vec<6>::from(dstran), minus = plus, sp, sm;
    plus(i) += h;
    minus(i) -= h;
    EndochroneViscoPlasticity(stran, plus.data(), props, sp.data(), start_state.data(), dtime, &kFalse, &kTrue,
                              nprops, nstatv);
    EndochroneViscoPlasticity(stran, minus.data(), props, sm.data(), start_state.data(), dtime, &kFalse, &kTrue,
                              nprops, nstatv);
    for (int r = 1; r <= 6; ++r) D(r, i) = (sp(r) - sm(r)) / (2.0 * h);
  }
  D.to(ddsdde);
}

void umat_hyper(Real* stress, Real* statev, Real* ddsdde, Real* sse, Real* spd, Real* scd, Real*, Real*, Real*,
                Real*, const Real* stran, const Real* dstran, const Real*, const Real*, const Real*, const Real*,
                const Real*, const Real*, const char*, const Int* ndi, const Int* nshr, const Int* ntens,
                const Int* nstatv, const Real* props, const Int* nprops, const Real*, const Real*, Real*,
                const Real*, const Real*, const Real*, const Int*, const Int*, const Int*, const Int*, const Int*,
                const Int*, TextLen) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  if (!accept_stress_components(*ndi, *nshr, *ntens, stress, ddsdde, "umat_hyper")) return;
  const Int n = *ntens, np = *nprops, ns = *nstatv;
  if (!check_point_inputs(stress, ddsdde, n, stran, dstran, statev, ns, "umat_hyper", {.props = props, .nprops = np}))
    return;
  *spd = *scd = 0.0;
  std::array<Real, 36> c{};  // ntens x ntens, column-major
  // Beyond nine properties a packed triangle: it needs all its n (n + 1) / 2 entries.
  const auto props_fault = [&]() -> std::string_view {
    if (np <= 9) return elastic_constants_fault(props, np);
    if (has_no_material(props, np)) return kNoPropsMaterial;
    return np < n * (n + 1) / 2 ? kUnsupportedPropertyCount : std::string_view{};
  };
  if (np == 1) {
    // The temperature-1 constants of the ply and section the state names.
    const PlyName name = ply_named(statev, ns);
    Vec<9> constants;
    // The record names the ply and section the state asked for.
    if (!ply_constants_from_record(constants, name.ply, name.section)) {
      const Int ply = ply_record_number(name.ply), section = ply_record_number(name.section);
      return fail_without_material(no_ply_material(ply, section), "umat_hyper", stress, ddsdde, n, {ply, section});
    }
    if (!check_material_constants(constants.data(), 9, "umat_hyper")) return zero_stress_and_tangent(stress, ddsdde, n);
    const Int nine = 9;
    stiffness_of_constants(constants.data(), &nine, c.data(), ntens);
  } else if (const auto fault = props_fault(); !fault.empty()) {
    return fail_without_material(fault, "umat_hyper", stress, ddsdde, n);
  } else if (np <= 9) {
    stiffness_of_constants(props, nprops, c.data(), ntens);
  } else {
    std::array<Real, 36> lower{};
    GetUnpackedTriangle(lower.data(), props, ntens, nprops, "F", nullptr, 1);
    Symmetrize(lower.data(), c.data(), ntens);
  }
  const auto stress0 = Vec<6>::from(stress, n);
  const Vec<6> total = Vec<6>::from(stran, n) + Vec<6>::from(dstran, n);
  const Vec<6> sig = Mat<6>::from(c.data(), n, n) * total;
  sig.to(stress, n);
  *sse = dot(0.5 * sig, total);
  // The tangent of the hyperelastic law by the complex step, C as reference.
  const Int nc = n * n, complex_step = 1;
  const Logical engineering_shear = 0;
  getnumericaltangent(ddsdde, reinterpret_cast<StressLaw>(&cGetStressFromAnisotropicHyperelasticity), c.data(),
                      stress, stress0.data(), dstran, ntens, ndi, &nc, &engineering_shear, c.data(), nullptr,
                      &complex_step);
  const auto sv = vec(statev, ns);
  const auto out = vec(stress, n);
  for (Int i = 1; i <= *ndi && i <= ns && i <= n; ++i) sv(kDirectStressEntry + i - 1) = out(i);
  for (Int k = 1; k <= *nshr && kShearStressEntry + k - 1 <= ns && *ndi + k <= n; ++k)
    sv(kShearStressEntry + k - 1) = out(*ndi + k);
}

void umat_porosity(Real* stress, Real* statev, Real* ddsdde, Real* sse, Real* spd, Real* scd, Real*, Real*,
                   Real*, Real*, const Real*, const Real* dstran, const Real*, const Real*, const Real*,
                   const Real*, const Real*, const Real*, const char*, const Int* ndi, const Int* nshr,
                   const Int* ntens, const Int* nstatv, const Real* props, const Int* nprops, const Real*,
                   const Real*, Real*, const Real*, const Real*, const Real*, const Int*, const Int*, const Int*,
                   const Int*, const Int*, TextLen) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  if (!accept_stress_components(*ndi, *nshr, *ntens, stress, ddsdde, "umat_porosity")) return;
  const Int n = *ntens, stiffness = 1;
  if (!check_point_inputs(stress, ddsdde, n, nullptr, dstran, statev, *nstatv, "umat_porosity",
                          {.props = props, .nprops = *nprops})) return;
  *sse = *spd = *scd = 0.0;
  if (has_no_material(props, *nprops))
    return fail_without_material(kNoPropsMaterial, "umat_porosity", stress, ddsdde, n);
  GetGeneralizedNyeOnAxisSC(ddsdde, props, ntens, nprops, &stiffness, nullptr, nullptr, nullptr);
  if (!check_stiffness(props, *nprops, ddsdde, n, "umat_porosity")) return zero_stress_and_tangent(stress, ddsdde, n);
  auto D = mat(ddsdde, n, n);
  // The porous knock-down is 0.001 held in single precision; state entry 1
  // equal to 1 marks a porous point.
  constexpr Real kPorousFactor = static_cast<Real>(0.001f);
  constexpr Int kPorousEntry = 1;
  if (*nstatv >= kPorousEntry && vec(statev, *nstatv)(kPorousEntry) == 1.0) {
    for (Int j = 1; j <= n; ++j)
      for (Int i = 1; i <= n; ++i)
        if (D(i, j) != 0.0) D(i, j) *= kPorousFactor;
  }
  const Vec<6> sig = Vec<6>::from(stress, n) + Mat<6>::from(ddsdde, n, n) * Vec<6>::from(dstran, n);
  sig.to(stress, n);
}

}  // namespace qw
