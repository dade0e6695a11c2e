#include "failure/shokrieh_properties.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"
#include "failure/gradual_fatigue.hpp"
#include "failure/strength_check.hpp"

namespace qw {

namespace {

constexpr Real kCelsiusZero = 273.15;
constexpr Real kRoomTemp = 293.0;

// Strength k of the paired order belongs to modulus kStrengthModulus[k].
constexpr Int kStrengthModulus[9] = {1, 1, 2, 2, 3, 3, 4, 5, 6};
// Set entries of the paired strengths (tension, compression per direction, shears).
constexpr Int kStrengthEntry[9] = {10, 13, 11, 14, 12, 15, 16, 17, 18};
// Set entries of the per-component exponents and life-curve pairs.
constexpr Int kAlphaT[6] = {19, 21, 23, 25, 26, 27};
constexpr Int kAlphaC[6] = {20, 22, 24, 25, 26, 27};
constexpr Int kBetaT[6] = {28, 30, 32, 34, 35, 36};
constexpr Int kBetaC[6] = {29, 31, 33, 34, 35, 36};
constexpr Int kLifeA[6] = {49, 51, 53, 55, 57, 59};
constexpr Int kLifeB[6] = {50, 52, 54, 56, 58, 60};

void zero_outputs(Real* eprops, Real* xfprops, Real* epsfprops, Real* const six[10], Real* eta, Real* degr_fac) {
  std::fill_n(eprops, 9, 0.0);
  std::fill_n(xfprops, 9, 0.0);
  std::fill_n(epsfprops, 9, 0.0);
  for (int k = 0; k < 10; ++k) std::fill_n(six[k], 6, 0.0);
  *eta = 0.0;
  *degr_fac = 0.0;
}

// The matrix-dominated moduli E2, E3, G12, G13, G23 and the fibre modulus E1
// by the temperature law of props(151..159). Above 293 K each modulus falls
// from its value at 293 K towards its high-temperature limit (props(156) times
// the reference for the matrix moduli, e3 times it for the fibre modulus) as
// exp(-x^m), x = (T - 273.15)/(tg - 273.15), decays; the decay is counted from
// 293 K, so that the law is continuous there. Comparisons with a temperature
// that is not a number all fail, so such a temperature changes nothing.
void apply_temperature_law(VecView<const Real> p, Real temp, MatView<Real> sets, VecView<const Real> refprop, Real t1,
                           Real t2, Vec<9>& e) {
  const Real q = p(151), r = p(152), s = p(153);
  const Real t_keep = p(154), tg = p(155), e_limit = p(156), e_exp = p(157), e3 = p(158), m3 = p(159);
  const Real dt = temp - kCelsiusZero;
  const Real e2 = q * 394.0225000000009 + r * 19.850000000000023 + s;   // quadratic factor at 293 K
  const Real rel = dt / (tg - kCelsiusZero), rel_room = (kRoomTemp - kCelsiusZero) / (tg - kCelsiusZero);
  // The fraction of the fall from the 293 K value still left at temp.
  const auto left = [&](Real m) { return std::exp(std::pow(rel_room, m) - std::pow(rel, m)); };
  for (Int k = 2; k <= 6; ++k) {
    if (temp <= t_keep)
      e(k) = sets(k, 1);
    else if (temp > t_keep && temp < kRoomTemp)
      e(k) = (q * dt * dt + r * dt + s) * refprop(k);
    else if (temp > t_keep && temp >= kRoomTemp)
      e(k) = (e_limit + (e2 - e_limit) * left(e_exp)) * refprop(k);
  }
  // The fibre modulus follows the line through both sets up to 293 K.
  const auto line = [&](Real t) { return (sets(1, 2) - sets(1, 1)) / (t2 - t1) * (t - t1) + sets(1, 1); };
  if (temp <= t1) {
    e(1) = sets(1, 1);
  } else if (temp > t1 && temp <= kRoomTemp) {
    e(1) = line(temp);
  } else if (temp > kRoomTemp) {
    // Its value at 293 K: the lower set when that lies at or above 293 K, or
    // when both sets share one temperature.
    const Real room = kRoomTemp <= t1 || t2 == t1 ? sets(1, 1) : line(kRoomTemp);
    const Real limit = e3 * refprop(1);
    e(1) = limit + (room - limit) * left(m3);
  }
}

}  // namespace

void GetShokriehProperties(const Real* props, const Int* nprops, const Real* temp, Real* eprops, Real* xfprops,
                           Real* epsfprops, Real* alpha_t, Real* alpha_c, Real* beta_t, Real* beta_c,
                           Real* lambda, Real* gamma, Real* a, Real* b, Real* u, Real* v, Real* eta,
                           Real* degr_fac) {
  Real* const six[10] = {alpha_t, alpha_c, beta_t, beta_c, lambda, gamma, a, b, u, v};
  const Int np = *nprops;
  // The sets and degr_fac need 150 entries, the temperature law all of 151..159.
  if (!ShokriehPropsUsable(np)) {
    zero_outputs(eprops, xfprops, epsfprops, six, eta, degr_fac);
    record_error(kError, kShokriehPropsUnusable);
    return;
  }
  // The set and the temperature law are chosen by comparisons with temp.
  if (!finite_input(temp, "temp", "GetShokriehProperties")) {
    zero_outputs(eprops, xfprops, epsfprops, six, eta, degr_fac);
    return;
  }
  const Int n = kShokriehSetLength;
  // The sets' temperatures and the temperature law choose branches by
  // comparisons, and the law's exponents would take an infinity as a limit.
  static constexpr Long kChoosing[] = {n, 2 * n, 151, 152, 153, 154, 155, 156, 157, 158, 159};
  const std::span<const Long> choosing(kChoosing, np > kShokriehBaseProps ? std::size(kChoosing) : 2);
  if (!finite_entries(props, choosing, "props", "GetShokriehProperties")) {
    zero_outputs(eprops, xfprops, epsfprops, six, eta, degr_fac);
    return;
  }
  const auto p = vec(props, np);

  *degr_fac = p(150);

  // Column 1 the set at the lower temperature; equal temperatures exchange them.
  Real t1 = p(n), t2 = p(2 * n);
  const bool in_order = t2 > t1;
  if (!in_order) std::swap(t1, t2);
  Real sets_store[2 * kShokriehSetLength];
  const auto sets = mat(sets_store, n, 2);
  for (Int k = 1; k <= n; ++k) {
    sets(k, in_order ? 1 : 2) = p(k);
    sets(k, in_order ? 2 : 1) = p(n + k);
  }
  const auto refprop = vec(props, n);

  const Real t = *temp;
  Real chosen_store[kShokriehSetLength];
  const auto set = vec(chosen_store, n);
  for (Int k = 1; k <= n; ++k) {
    if (t < t1)
      set(k) = sets(k, 1);
    else if (t > t2)
      set(k) = sets(k, 2);
    else if (t2 == t1)   // at the one temperature of both sets: the first column, no 0/0
      set(k) = sets(k, 1);
    else
      set(k) = (sets(k, 2) - sets(k, 1)) / (t2 - t1) * (t - t1) + sets(k, 1);
  }

  Vec<9> e, x, epsf;
  for (int k = 1; k <= 9; ++k) {
    e(k) = set(k);
    x(k) = set(kStrengthEntry[k - 1]);
    if (k <= 6 && k % 2 == 0) x(k) = -std::fabs(x(k));   // compressive strengths stored negative
  }
  // Per component: the exponents and life-curve pairs of its entries.
  const auto per_component = [&](const Int* entries, Real* out) {
    Vec<6> c;
    for (int i = 1; i <= 6; ++i) c(i) = set(entries[i - 1]);
    c.to(out);
  };
  const auto consecutive = [&](Int before, Real* out) {
    Vec<6> c;
    for (int i = 1; i <= 6; ++i) c(i) = set(before + i);
    c.to(out);
  };
  per_component(kAlphaT, alpha_t);
  per_component(kAlphaC, alpha_c);
  per_component(kBetaT, beta_t);
  per_component(kBetaC, beta_c);
  consecutive(36, lambda);
  consecutive(42, gamma);
  per_component(kLifeA, a);
  per_component(kLifeB, b);
  consecutive(61, u);
  consecutive(67, v);
  *eta = set(61);

  if (np > kShokriehBaseProps) apply_temperature_law(p, t, sets, refprop, t1, t2, e);

  for (int k = 1; k <= 9; ++k) epsf(k) = x(k) / e(kStrengthModulus[k - 1]);
  e.to(eprops);
  x.to(xfprops);
  epsf.to(epsfprops);
}

Real ConstantLifeF(Real z, Real q, Real c, Real u, Real v, Real a, Real b) {
  // The life curve's value at 10 cycles bounds f: with b < 0 a life of at
  // least 10 cycles. A mean past the tensile (q > 1) or the compressive
  // strength (c + q < 0) has its peak past it too: the cycle is past the
  // strength, as at the strength itself, where f grows without bound.
  const Real f_limit = a * std::pow(10.0, b);
  if (1.0 - q < 0.0 || c + q < 0.0) return f_limit;
  return std::min(f_limit, z / (std::pow(1.0 - q, u) * std::pow(c + q, v)));
}

Real ShokriehFatigueLife(Real sbottom_t, Real speak_t, Real xctratio, Real u, Real v, Real a, Real b) {
  const Real bottom = sbottom_t == 0.0 ? kZeroStress : sbottom_t;
  const Real peak = speak_t == 0.0 ? kZeroStress : speak_t;
  const Real sigma_o = std::max(bottom, peak), sigma_u = std::min(bottom, peak);
  const Real q = (sigma_u + sigma_o) * 0.5, z = (sigma_o - sigma_u) * 0.5, c = std::fabs(xctratio);
  const Real f = ConstantLifeF(z, q, c, u, v, a, b);
  const Real life = std::pow(10.0, std::log10(f / a) / b);
  return life > kHuge ? kHuge : life;
}

// A NaN stress gave an endless life, b = 0 none, a = 0 NaN: the relation
// f = a N^b holds for a > 0 and b < 0 only.
void GetFatigueLifeShokrieh(const Real* sbottom_t, const Real* speak_t, const Real*, const Real*,
                            const Real* xctratio, const Real* u, const Real* v, const Real* a, const Real* b,
                            Real* n_f) {
  static constexpr const char* kRoutine = "GetFatigueLifeShokrieh";
  *n_f = 0.0;
  if (!StressesUsable(kRoutine, nullptr, {{"sbottom_t", *sbottom_t}, {"speak_t", *speak_t}}) ||
      !ValuesUsable(kRoutine, "Strength ratio", 1, {{"xctratio", std::fabs(*xctratio)}}) ||
      !ValuesUsable(kRoutine, "Exponent", 0, {{"u", *u}, {"v", *v}}) ||
      !ValuesUsable(kRoutine, "Life curve", 1, {{"a", *a}}) || !ValuesUsable(kRoutine, "Life curve", -1, {{"b", *b}}))
    return;
  *n_f = ShokriehFatigueLife(*sbottom_t, *speak_t, *xctratio, *u, *v, *a, *b);
}

void AllowableCycleJump(const Real* speak, Real* sbottom, const Real* ft, const Real* fc, const Real* f0,
                        const Real* e0, const Real* eps_f, const Real* a, const Real* b, const Real* u,
                        const Real* v, const Real* nm, Real* cjimp, const Real* alpha, const Real* beta,
                        const Real* gamma, const Real* lambda, const Real* x_n, const Real* e_n, const Real*,
                        const Real* df, const Real* degr_fac, const Real* njimp_dtol) {
  // The branches and the minima of the cycle pass over a value that is not
  // finite: it is refused, cjimp = 0 and sbottom as it came.
  if (!finite_inputs({{speak, 1, "speak"}, {sbottom, 1, "sbottom"}, {ft, 1, "ft"}, {fc, 1, "fc"}, {f0, 1, "f0"},
                      {e0, 1, "e0"}, {eps_f, 1, "eps_f"}, {a, 1, "a"}, {b, 1, "b"}, {u, 1, "u"}, {v, 1, "v"},
                      {nm, 1, "nm"}, {alpha, 1, "alpha"}, {beta, 1, "beta"}, {gamma, 1, "gamma"},
                      {lambda, 1, "lambda"}, {x_n, 1, "x_n"}, {e_n, 1, "e_n"}, {df, 1, "df"},
                      {degr_fac, 1, "degr_fac"}, {njimp_dtol, 1, "njimp_dtol"}},
                     "AllowableCycleJump")) {
    *cjimp = 0.0;
    return;
  }
  if (*df == *degr_fac) {   // fully degraded: nothing left to lose
    *cjimp = 1.0e8;
    return;
  }
  if (*sbottom == 0.0) *sbottom = kZeroStress;

  const Real sigma_o = std::max(*speak, *sbottom), sigma_u = std::min(*speak, *sbottom);
  // The largest stress of the cycle, max(|amplitude + mean|, |mean - amplitude|),
  // is the larger magnitude of peak and bottom on either branch of the life.
  const Real sigma_max = std::max(std::fabs(sigma_o), std::fabs(sigma_u));
  Real f;
  if (*speak < 1.0) {
    f = *a * std::pow(1.0e8, *b);   // a life of 1e8 cycles
  } else {
    const Real kappa = sigma_u / sigma_o;
    const Real sigma_a = (1.0 - kappa) * sigma_o * 0.5, sigma_m = (kappa + 1.0) * sigma_o * 0.5;
    const Real z = sigma_a / *ft, q = sigma_m / *ft, c = std::fabs(*fc) / *ft;
    f = ConstantLifeF(z, q, c, *u, *v, *a, *b);
  }
  const Real log_n_f = std::log10(f / *a) / *b;
  const ResidualCurve strength{*f0, sigma_max, *alpha, *beta};
  const ResidualCurve stiffness{*e0, sigma_max / *eps_f, *gamma, *lambda};
  *cjimp = CyclesToResidualLimit(strength, *x_n, stiffness, *e_n, *njimp_dtol, log_n_f, *nm, false);
}

Real CyclesToResidualLimit(const ResidualCurve& strength, Real x_n, const ResidualCurve& stiffness, Real e_n,
                           Real njimp_dtol, Real log_n_f, Real nm, bool held) {
  const Real span = log_n_f + kLog10Four;
  // Cycles at which a curve reaches njimp_dtol times its present value: the
  // target as a fraction of the curve's fall, then the curve's inverse. Held,
  // a target below the floor is reached only at the end of the life.
  const auto cycles_to = [&](const ResidualCurve& curve, Real present) {
    Real level = (present * njimp_dtol - curve.floor) / (curve.start - curve.floor);
    if (held) level = std::clamp(level, 0.0, 1.0);
    return std::pow(10.0, std::pow(1.0 - std::pow(level, curve.p), 1.0 / curve.r) * span - kLog10Four);
  };
  const Real n_strength = cycles_to(strength, x_n);
  const Real n_stiffness = cycles_to(stiffness, e_n);

  const Real n_f = std::pow(10.0, log_n_f);
  const Real rel_life = std::max(1.0, std::min(n_f, kHuge) * nm);
  const Real jump = std::min(n_stiffness, n_strength) - rel_life;
  return held ? std::max(jump, 0.0) : jump;
}

}  // namespace qw
