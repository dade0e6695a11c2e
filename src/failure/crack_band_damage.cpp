#include "failure/crack_band_damage.hpp"

#include <algorithm>
#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"
#include "failure/damage_evolution.hpp"
#include "failure/fracture_laws.hpp"
#include "mechanics/stress_rotation.hpp"
#include "mechanics/tensor_notation.hpp"
#include "numerics/arithmetic_norms.hpp"

namespace qw {

namespace {

constexpr Real kFibreAxis[3] = {1.0, 0.0, 0.0};

// Norm of a plane's strain vector with the normal component only in opening.
Real equivalent_strain(const Vec<3>& efrac) {
  const Int three = 3;
  const Vec<3> opening{{std::max(efrac(1), 0.0), efrac(2), efrac(3)}};
  return VectorNorm(opening.data(), &three);
}

Real traction_norm(const Vec<3>& t) {
  const Int three = 3;
  return VectorNorm(t.data(), &three);
}

// Crack-band length of the plane at phi across an element of lengths
// charelemlength(2) and (3).
Real crack_band_length(Real phi, const Real* charelemlength) {
  const auto l = Vec<3>::from(charelemlength);
  const Real l2 = l(2), l3 = l(3);
  Real lm = l2 / std::fabs(std::cos(phi));
  if (lm > std::sqrt(l2 * l2 + l3 * l3)) lm = l3 / std::fabs(std::sin(phi));
  return lm;
}

// Tractions on the plane turned by phi about the fibre axis: face 2 of the
// turned axes, from a Nye vector.
Vec<3> plane_traction(Real phi, Vec<6> nye) {
  const Int face = 2;
  Vec<3> t;
  GetTVectorFromArbitraryRotation(t.data(), &phi, kFibreAxis, &nye(1), &nye(2), &nye(3), &nye(4), &nye(5), &nye(6),
                                  &face);
  return t;
}

}  // namespace

Real FracturePlaneStrain(Real phi, const Real* evoigt) {
  const Int one = 1;
  Vec<6> strain;
  FlipVoigtNyeNotation(strain.data(), evoigt, &one);
  return equivalent_strain(plane_traction(phi, strain));
}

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
  // The onset tests and the crack-band length compare and clamp: a state, a
  // stress, a strain, a length or a property (the five read) that is not
  // finite is refused, d = 0 and the state as it came.
  if (!finite_inputs({{sdv, *nsdv, "sdv"}, {svoigt, 6, "svoigt"}, {evoigt, 6, "evoigt"},
                      {charelemlength, 3, "charelemlength"}, {props, 5, "props"}},
                     "BogenfeldDegradation"))
    return;
  const auto state = vec(sdv, *nsdv);
  const auto p = vec(props, *nprops);
  const Real phi = p(1);
  const Real eps = FracturePlaneStrain(phi, evoigt);
  // The law divides by the plane's strain: from a zero strain its onset would
  // be 0 (0/0 at the first evaluation, full damage at any later strain), and
  // a started plane would take a damage of minus infinity. A plane that
  // carries no strain is undamaged and keeps its state, so a plane not yet
  // started takes its onset where its own strain first opens.
  if (!(eps > 0.0)) return;
  const Int one = 1;
  Vec<6> stress;
  FlipVoigtNyeNotation(stress.data(), svoigt, &one);
  const Vec<3> sfrac = plane_traction(phi, stress);

  const bool first = std::all_of(sdv, sdv + *nsdv, [](Real x) { return x == -1.0; });
  Real lm = 0.0;
  if (first) {
    state(1) = eps;
    state(2) = traction_norm(sfrac);
    const Int four = 4;
    GetEquivalentMixedModeERR(&state(3), sfrac.data(), &p(2), &four);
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
  // The onset test, the clamp of the damage and the crack-band length pass
  // over a value that is not finite: it is refused, the ratios are zero and
  // the state stays as it came.
  if (!finite_inputs({{stressela, 6, "stressela"}, {strain, 6, "strain"}, {phirad, 1, "phirad"}, {epsi, 1, "epsi"},
                      {epsu, 1, "epsu"}, {sigi, 1, "sigi"}, {gmix, 1, "gmix"}, {w_matrixmode, 1, "w_matrixmode"},
                      {gc, 4, "gc"}, {charelemlength, 3, "charelemlength"}},
                     "FalzonDegradationParameters")) {
    std::fill_n(dsix, 6, 0.0);
    return;
  }
  const auto s = vec(stressela, 6), e = vec(strain, 6);
  Vec<6> srot, erot;
  GetRotatedStresses(srot.data(), phirad, kFibreAxis, &s(1), &s(2), &s(3), &s(4), &s(5), &s(6), nullptr);
  GetRotatedStresses(erot.data(), phirad, kFibreAxis, &e(1), &e(2), &e(3), &e(4), &e(5), &e(6), nullptr);
  // Face 2 of the turned axes: its normal and its two shears.
  const Vec<3> sfrac{{srot(2), srot(4), srot(6)}}, efrac{{erot(2), erot(4), erot(6)}};
  const Real eps = equivalent_strain(efrac);

  // The onset values are taken once, at the first evaluation: while no onset
  // strain is stored (a valid one is a positive strain norm). Damage alone
  // cannot mark it, since the first evaluation leaves it at 0.
  if (!(*epsi > 0.0)) {
    *epsi = eps;
    *sigi = traction_norm(sfrac);
    const Int four = 4;
    GetEquivalentMixedModeERR(gmix, sfrac.data(), gc, &four);
    // The final strain dissipates the fracture energy over the crack band,
    // but lies at least 10 % beyond the onset strain.
    const Real lm = crack_band_length(*phirad, charelemlength);
    *epsu = CrackBandFinalStrain(*gmix, lm, std::fabs(*sigi), 1.1 * *epsi);
  }
  const Real w = (1.0 - *epsi / eps) * *epsu / (*epsu - *epsi);
  if (!std::isnan(w)) *w_matrixmode = std::min(std::max(w, std::max(*w_matrixmode, 0.0)), 1.0);
  const Real wm = *w_matrixmode;

  const Real normal = sfrac(1) - std::max(sfrac(1), 0.0) * wm;
  const Real fibre_shear = sfrac(2) * (1.0 - wm), transverse_shear = sfrac(3) * (1.0 - wm);
  const Real back = -*phirad;
  Vec<6> sdeg;
  GetRotatedStresses(sdeg.data(), &back, kFibreAxis, &srot(1), &normal, &srot(3), &fibre_shear, &srot(5),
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
  ratios(2, 4, sdeg(2), s(2));
  ratios(3, 5, sdeg(3), s(3));
  // The 2-3 shear lies in both planes: its damage combines the two plane
  // damages, 1 - (1 - d2)(1 - d3) for the damages d = 1 - ratio, so its
  // retained share is the product of the two ratios.
  ds(6) = ds(2) * ds(3);
}

}  // namespace qw
