#include "failure/crack_band_damage.hpp"

#include <algorithm>
#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "failure/damage_evolution.hpp"
#include "failure/fracture_laws.hpp"
#include "mechanics/stress_rotation.hpp"
#include "mechanics/tensor_notation.hpp"
#include "numerics/arithmetic_norms.hpp"

namespace qw {

namespace {

constexpr Real kFibreAxis[3] = {1.0, 0.0, 0.0};

// Norm of a plane's strain vector with the normal component only in opening.
Real equivalent_strain(const Real* efrac) {
  const Int three = 3;
  const Real opening[3] = {std::max(efrac[0], 0.0), efrac[1], efrac[2]};
  return VectorNorm(opening, &three);
}

Real traction_norm(const Real* t) {
  const Int three = 3;
  return VectorNorm(t, &three);
}

// Crack-band length of the plane at phi across an element of lengths
// charelemlength(2) and (3).
Real crack_band_length(Real phi, const Real* charelemlength) {
  const Real l2 = charelemlength[1], l3 = charelemlength[2];
  Real lm = l2 / std::fabs(std::cos(phi));
  if (lm > std::sqrt(l2 * l2 + l3 * l3)) lm = l3 / std::fabs(std::sin(phi));
  return lm;
}

// Tractions on the plane turned by phi about the fibre axis: face 2 of the
// turned axes, from a Nye vector.
void plane_traction(Real* t, Real phi, const Real* nye) {
  const Int face = 2;
  GetTVectorFromArbitraryRotation(t, &phi, kFibreAxis, &nye[0], &nye[1], &nye[2], &nye[3], &nye[4], &nye[5], &face);
}

}  // namespace

void BogenfeldDegradation(Real* d, Real* sdv, const Real* svoigt, const Real* evoigt, const Real* charelemlength,
                          const Real* props, const Int* mode, const Int* nsdv, const Int* nprops) {
  if (*mode == 0) {
    *d = 0.0;
    return;
  }
  if (*mode != 3) {
    record_error(kError, "Unknown mode in BogenfeldDegradation");
    return;
  }
  *d = 0.0;
  // The state keeps four values and the properties five: shorter arrays
  // would be read and written past their ends.
  if (*nsdv < 4 || *nprops < 5) {
    record_error(kError, "Too few state variables or properties in BogenfeldDegradation");
    return;
  }
  const auto state = vec(sdv, *nsdv);
  const Int one = 1;
  Real stress[6], strain[6], sfrac[3], efrac[3];
  FlipVoigtNyeNotation(stress, svoigt, &one);
  FlipVoigtNyeNotation(strain, evoigt, &one);
  const Real phi = props[0];
  plane_traction(sfrac, phi, stress);
  plane_traction(efrac, phi, strain);
  const Real eps = equivalent_strain(efrac);

  const bool first = std::all_of(sdv, sdv + *nsdv, [](Real x) { return x == -1.0; });
  Real lm = 0.0;
  if (first) {
    state(1) = eps;
    state(2) = traction_norm(sfrac);
    const Int four = 4;
    GetEquivalentMixedModeERR(&state(3), sfrac, &props[1], &four);
    lm = crack_band_length(phi, charelemlength);
  }
  const bool no_final_strain = state(4) == -1.0;
  Real eps1 = no_final_strain ? 0.0 : state(4);
  BiLinearEvolution(&eps, &state(1), &state(2), &state(3), &lm, d, &eps1);
  if (no_final_strain) state(4) = eps1;
}

void FalzonDegradationParameters(const Real* stressela, const Real* strain, const Real* phirad, Real* dsix,
                                 Real* epsi, Real* epsu, Real* sigi, Real* gmix, Real* w_matrixmode, const Real* gc,
                                 const Real* charelemlength) {
  const auto s = vec(stressela, 6), e = vec(strain, 6);
  Real srot[6], erot[6];
  GetRotatedStresses(srot, phirad, kFibreAxis, &s(1), &s(2), &s(3), &s(4), &s(5), &s(6), nullptr);
  GetRotatedStresses(erot, phirad, kFibreAxis, &e(1), &e(2), &e(3), &e(4), &e(5), &e(6), nullptr);
  const Real sfrac[3] = {srot[1], srot[3], srot[5]}, efrac[3] = {erot[1], erot[3], erot[5]};
  const Real eps = equivalent_strain(efrac);

  // The onset values are taken once, at the first evaluation: while no onset
  // strain is stored (a valid one is a positive strain norm). Damage alone
  // cannot mark it, since the first evaluation leaves it at 0.
  if (!(*epsi > 0.0)) {
    *epsi = eps;
    *sigi = traction_norm(sfrac);
    const Int four = 4;
    GetEquivalentMixedModeERR(gmix, sfrac, gc, &four);
    // The final strain dissipates the fracture energy over the crack band,
    // but lies at least 10 % beyond the onset strain.
    const Real lm = crack_band_length(*phirad, charelemlength);
    const Real band = 2.0 * *gmix / (std::fabs(*sigi) * lm), least = 1.1 * *epsi;
    *epsu = std::isnan(band) || band < least ? least : band;
  }
  const Real w = (1.0 - *epsi / eps) * *epsu / (*epsu - *epsi);
  if (!std::isnan(w)) *w_matrixmode = std::min(std::max(w, std::max(*w_matrixmode, 0.0)), 1.0);
  const Real wm = *w_matrixmode;

  const Real normal = sfrac[0] - std::max(sfrac[0], 0.0) * wm;
  const Real fibre_shear = sfrac[1] * (1.0 - wm), transverse_shear = sfrac[2] * (1.0 - wm);
  const Real back = -*phirad;
  Real sdeg[6];
  GetRotatedStresses(sdeg, &back, kFibreAxis, &srot[0], &normal, &srot[2], &fibre_shear, &srot[4],
                     &transverse_shear, nullptr);

  // Ratios of degraded to undamaged stress; where the undamaged stress is 0
  // (the through-thickness one of every plane-stress state) the normal entry
  // keeps its stiffness and the shear entry takes the plane's damage.
  const auto ds = vec(dsix, 6);
  auto ratios = [&](Int normal_entry, Int shear_entry, Real degraded, Real undamaged) {
    if (undamaged == 0.0) {
      ds(normal_entry) = 1.0;
      ds(shear_entry) = 1.0 - wm;
    } else {
      ds(normal_entry) = ds(shear_entry) = degraded / undamaged;
    }
  };
  ratios(2, 4, sdeg[1], s(2));
  ratios(3, 5, sdeg[2], s(3));
  // The 2-3 shear lies in both planes: its damage combines the two plane
  // damages, 1 - (1 - d2)(1 - d3) for the damages d = 1 - ratio, so its
  // retained share is the product of the two ratios.
  ds(6) = ds(2) * ds(3);
}

}  // namespace qw
