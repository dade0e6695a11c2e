#include "failure/sudden_degradation.hpp"

#include <algorithm>
#include <cmath>

#include "core/array_view.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"
#include "core/trace_output.hpp"

namespace qw {

namespace {

// Minima here pass over a not-a-number operand (std::fmin), so a ratio 0/0 or
// a NaN candidate keeps the old value and a NaN old value takes the candidate.

// Elastic entries first..6 and strengths from `first_strength` on to `factor`
// times their undamaged values, where that is lower.
void lower_properties(VecView<Real> degpe, VecView<Real> degps, VecView<const Real> pe, VecView<const Real> ps, Real factor,
                      Int first_modulus, Int first_strength) {
  for (Int i = first_modulus; i <= 6; ++i) degpe(i) = std::fmin(pe(i) * factor, degpe(i));
  for (Int i = first_strength; i <= 9; ++i)
    degps(i) = std::copysign(std::fmin(std::fabs(degps(i)), std::fabs(ps(i) * factor)), ps(i));
}

// The common body: failure checks with one factor per failure kind, then the
// running ratios and the Poisson ratios that follow them.
void sudden_degradation(Real* degpeprops, Real* degpsprops, const Real* peprops, const Real* psprops, Real* de,
                        Real* df, Real* g_f, Real* g_m, const Real* ttol, Real fibre_factor, Real matrix_factor,
                        const Real* nm) {
  const auto degpe = vec(degpeprops, 9), degps = vec(degpsprops, 9);
  const auto pe = vec(peprops, 9), ps = vec(psprops, 9);
  const auto de_ = vec(de, 6), df_ = vec(df, 9);

  // Consumed lives of the components, when given: all -1 gives none.
  Vec<6> modes;
  if (nm) {
    const auto given = Vec<6>::from(nm);
    bool any = false;
    for (int i = 1; i <= 6; ++i) any = any || given(i) != -1.0;   // NaN counts as given
    if (any) modes = given;
  }
  const auto tol = Vec<2>::from(ttol);   // (failure index, consumed life)
  // Read both indices before either is set: the caller may pass one variable twice.
  const Real gf_in = *g_f, gm_in = *g_m;

  if (gf_in >= tol(1) || modes(1) > tol(2)) {
    *g_f = 1.0;
    lower_properties(degpe, degps, pe, ps, fibre_factor, 1, 1);
  }
  bool matrix = gm_in >= tol(1);
  for (int i = 2; i <= 6; ++i) matrix = matrix || modes(i) > tol(2);
  if (matrix) {
    *g_m = 1.0;
    lower_properties(degpe, degps, pe, ps, matrix_factor, 2, 3);
  }

  for (Int i = 1; i <= 6; ++i) de_(i) = std::fmin(degpe(i) / pe(i), de_(i));
  for (Int i = 1; i <= 9; ++i) df_(i) = std::fmin(degps(i) / ps(i), df_(i));
  degpe(7) = std::fmin(de_(1) * pe(7), degpe(7));
  degpe(8) = std::fmin(de_(1) * pe(8), degpe(8));
  degpe(9) = std::fmin(de_(2) * pe(9), degpe(9));
}

// The minima and threshold tests of the sudden degradation pass over a value
// that is not finite: such an input is refused, and the carried state stays
// as it came.
bool sudden_inputs_finite(const Real* degpeprops, const Real* degpsprops, const Real* peprops, const Real* psprops,
                          const Real* de, const Real* df, const Real* g_f, const Real* g_m, const Real* ttol,
                          const Real* degrfac, const Real* nm, const char* routine) {
  return finite_inputs({{degpeprops, 9, "degpeprops"}, {degpsprops, 9, "degpsprops"}, {peprops, 9, "peprops"},
                        {psprops, 9, "psprops"}, {de, 6, "de"}, {df, 9, "df"}, {g_f, 1, "g_f"}, {g_m, 1, "g_m"},
                        {ttol, 2, "ttol"}, {degrfac, 1, "degrfac"}, {nm, 6, "nm"}},
                       routine);
}

}  // namespace

void viscouseregularisation(const Real* dold, const Real* dnew, Real* dviscouse, const Real* eta, const Real* dt) {
  // Without viscosity the lag is gone: the new value at every time step, a
  // zero one included (where the weights below would be 0/0).
  if (*eta == 0.0) {
    *dviscouse = *dnew;
    return;
  }
  *dviscouse = *dt / (*dt + *eta) * *dnew + *eta / (*dt + *eta) * *dold;
}

void SuddenDegradation(Real* degpeprops, Real* degpsprops, const Real* peprops, const Real* psprops, Real* de,
                       Real* df, Real* g_f, Real* g_m, const Real* ttol, const Real* degrfac, const Real* nm) {
  if (!sudden_inputs_finite(degpeprops, degpsprops, peprops, psprops, de, df, g_f, g_m, ttol, degrfac, nm,
                            "SuddenDegradation"))
    return;
  sudden_degradation(degpeprops, degpsprops, peprops, psprops, de, df, g_f, g_m, ttol, *degrfac, *degrfac, nm);
}

void SuddenDegradation_viscouse(Real* degpeprops, Real* degpsprops, const Real* peprops, const Real* psprops,
                                Real* de, Real* df, Real* g_f, Real* g_m, const Real* ttol, const Real* degrfac,
                                const Real* nm, Real* degr_old, const Real* eta, const Real* dt) {
  if (!sudden_inputs_finite(degpeprops, degpsprops, peprops, psprops, de, df, g_f, g_m, ttol, degrfac, nm,
                            "SuddenDegradation_viscouse") ||
      !finite_inputs({{degr_old, 1, "degr_old"}, {eta, 1, "eta"}, {dt, 1, "dt"}}, "SuddenDegradation_viscouse"))
    return;
  trace_text("Get regularised degradation factor");
  const Real target = 1.0 - *degrfac;

  Real lag = 0.0;
  const Real fibre_old = 1.0 - *degr_old;
  viscouseregularisation(&fibre_old, &target, &lag, eta, dt);
  const Real fibre_factor = 1.0 - lag;
  *degr_old = fibre_factor;
  trace_value("Viskose degradation for FF", fibre_factor);

  const auto ratios = vec(de, 6);
  Real matrix_ratio = ratios(2);
  for (int i = 3; i <= 6; ++i) matrix_ratio = std::fmin(matrix_ratio, ratios(i));
  const Real matrix_old = 1.0 - matrix_ratio;
  viscouseregularisation(&matrix_old, &target, &lag, eta, dt);
  const Real matrix_factor = 1.0 - lag;
  for (int i = 2; i <= 6; ++i) ratios(i) = matrix_factor;
  trace_value("Viskose degradation for IFF", matrix_factor);

  sudden_degradation(degpeprops, degpsprops, peprops, psprops, de, df, g_f, g_m, ttol, fibre_factor, matrix_factor,
                     nm);
}

namespace {

void isotropic_degradation(const Real* peprops, Real d, Real life, Real modulus_factor, Real degr,
                           Real* degpeprops) {
  // Whole steps of damage or life, counted up to one: a failed material
  // keeps its residual modulus degr E however far past failure it is, and a
  // negative count raises nothing, so the factor stays between degr and 1.
  const Real steps = std::clamp(std::floor(std::fmax(life, d)), 0.0, 1.0);
  const auto pe = vec(peprops, 3);
  const auto degpe = vec(degpeprops, 3);
  degpe(1) = (1.0 - (1.0 - modulus_factor) * steps) * pe(1);
  degpe(2) = degr < 1.0 ? pe(2) * (1.0 - steps) : pe(2);
}

// The whole steps of damage or life are clamped and a comparison picks the
// Poisson ratio: an input that is not finite is refused and the degraded pair
// is zero (entry 3 of the properties is not read; eta and dt only by the
// viscous form).
bool isotropic_inputs_finite(const Real* peprops, const Real* d, const Real* life, const Real* degr,
                             Real* degpeprops, const char* routine, const Real* eta = nullptr,
                             const Real* dt = nullptr) {
  if (finite_inputs({{peprops, 2, "peprops"}, {d, 1, "d"}, {life, 1, "life"}, {degr, 1, "degr"}, {eta, 1, "eta"},
                     {dt, 1, "dt"}},
                    routine))
    return true;
  degpeprops[0] = degpeprops[1] = 0.0;
  return false;
}

}  // namespace

void IsotropicDegradation(const Real* peprops, const Real* d, const Real* life, const Real* degr, Real* degpeprops) {
  if (!isotropic_inputs_finite(peprops, d, life, degr, degpeprops, "IsotropicDegradation")) return;
  isotropic_degradation(peprops, *d, *life, *degr, *degr, degpeprops);
}

void IsotropicDegradation_viscouse(const Real* peprops, const Real* d, const Real* life, const Real* degr,
                                   Real* degpeprops, Real* degr_old, const Real* eta, const Real* dt) {
  if (!isotropic_inputs_finite(peprops, d, life, degr, degpeprops, "IsotropicDegradation_viscouse", eta, dt))
    return;
  const Real degr_in = *degr, old_damage = 1.0 - *degr_old, new_damage = 1.0 - degr_in;
  Real lag = 0.0;
  viscouseregularisation(&old_damage, &new_damage, &lag, eta, dt);
  const Real degr_v = 1.0 - lag;
  *degr_old = degr_v;
  // The Poisson-ratio test keeps the unregularised factor.
  isotropic_degradation(peprops, *d, *life, degr_v, degr_in, degpeprops);
}

}  // namespace qw
