#include "solver/resin_point.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/error_record.hpp"
#include "core/records/impact.hpp"
#include "core/records/job.hpp"
#include "core/records/material.hpp"
#include "core/trace_output.hpp"
#include "failure/fatigue_life.hpp"
#include "failure/resin_criteria.hpp"
#include "failure/sudden_degradation.hpp"
#include "mechanics/lamina_stiffness.hpp"
#include "mechanics/lamina_stress_update.hpp"
#include "mechanics/linear_stress_laws.hpp"
#include "mechanics/nonlinear_isotropic.hpp"
#include "mechanics/numerical_tangent.hpp"
#include "mechanics/pressure_plasticity.hpp"
#include "mechanics/resin_curves.hpp"
#include "mechanics/resin_properties.hpp"
#include "mechanics/strain_measures.hpp"
#include "solver/resin_point_call.hpp"
#include "solver/point_input_checks.hpp"

namespace qw {
namespace resin_point {

std::array<Real, 12> isotropic_set(const Call& c) {
  const Real g = c.e / (2.0 * (1.0 + c.nu));
  return {c.e, c.e, c.e, g, g, g, c.nu, c.nu, c.nu, c.nu, c.nu, c.nu};
}

void degrade_isotropic(Call& c) {
  if (c.law != 4) {
    IsotropicDegradation(c.peprops.data(), &c.d, &c.life, &c.degr, c.degpeprops.data());
    return;
  }
  // Law 4 holds (Et, Ec, G, nut, nuc, a0, a1, alpha): each modulus goes with its
  // own Poisson ratio, the shear modulus alone; the flow parameters stay.
  const auto& p = c.peprops;
  auto& out = c.degpeprops;
  const std::array<std::array<int, 2>, 3> pairs{{{0, 3}, {1, 4}, {2, -1}}};
  for (const auto& [modulus, ratio] : pairs) {
    const Real pair[3] = {p[modulus], ratio < 0 ? 0.0 : p[ratio], 0.0};
    Real degraded[3] = {};
    IsotropicDegradation(pair, &c.d, &c.life, &c.degr, degraded);
    out[modulus] = degraded[0];
    if (ratio >= 0) out[ratio] = degraded[1];
  }
}

void degrade_orthotropic(Call& c, Real modes) {
  const auto iso = isotropic_set(c);
  Real g_f = c.statev(18), g_m = c.statev(18);
  const Real ttol[2] = {1.0, 1.0};
  std::array<Real, 6> nm;
  nm.fill(modes);
  SuddenDegradation_viscouse(c.degpeprops.data(), c.degpsprops.data(), iso.data(), c.psprops.data(),
                             c.de.data(), c.df.data(), &g_f, &g_m, ttol, &c.degr, nm.data(), &c.statev(17),
                             &c.regularization[1], &c.dtime);
  std::fill(c.degpeprops.begin() + 6, c.degpeprops.end(), c.nu);
}

}  // namespace resin_point

namespace {

using resin_point::Call;
using Vec6 = std::array<Real, 6>;
using Mat6 = std::array<Real, 36>;

constexpr Int kSix = 6, kThree = 3;
constexpr Real kPerturbation = 1e-6;

enum class Criterion { kNone, kHaStrain, kHaStress, kRaghava, kBauwens, kDruckerPrager };

std::string_view name_part(const char* s, TextLen len, std::size_t first, std::size_t count) {
  if (len < first) return {};
  return std::string_view(s + first - 1, std::min<std::size_t>(count, len - first + 1));
}

Criterion criterion_of(const char* materl, TextLen len) {
  if (name_part(materl, len, 10, 11) == "_GPHASTRAIN") return Criterion::kHaStrain;
  const std::string_view tag = name_part(materl, len, 10, 5);
  if (tag == "_GPHA") return Criterion::kHaStress;
  if (tag == "_GPRA") return Criterion::kRaghava;
  if (tag == "_GPBA") return Criterion::kBauwens;
  if (tag == "_GPDP") return Criterion::kDruckerPrager;
  return Criterion::kNone;
}

void trace_int(std::string_view label, Int k) { TraceRecord().text(label).integer(k).write(); }

// The cubic law in the argument list of the numerical tangent.
void cubic_law(Real* stress, const Real* strain, const Real* props, const Int* ntens, const Int* ndi,
               const Int* nprops) {
  GetStressFromCubicElasticity(stress, strain, props, ntens, ndi, nprops, nullptr, nullptr);
}

std::array<Real, 2> cubic_props(const Call& c) {
  return {c.temp, 1.0 - (1.0 - c.degr) * std::floor(std::max(c.life, c.d))};
}

// The step's column of shokriehdata::cycleprops, or nullptr without one.
const Real* step_column(Int step) {
  const auto& cp = shokriehdata::cycleprops;
  if (!cp.allocated() || cp.extent(0) < 10 || step < 1 || step > cp.extent(1)) return nullptr;
  return &cp(1, step);
}

// Step 6: the law's properties and, while intact, the degradation factor.
// False when law 7 finds no orthotropic properties (its curves are missing).
bool properties(Call& c, const Real* props, const Int* nprops, const Vec6& stran, const Vec6& endstran) {
  auto& s = c.statev;
  c.peprops.fill(0.0);
  c.psprops.fill(0.0);
  const Real* temp = &c.temp;
  Real et = 0, ec = 0, g = 0, nut = 0, nuc = 0, a0 = 0, a1 = 0, alpha = 0;
  switch (c.law) {
    case 0: {
      const Real eqplast = 0.0;  // law 0 uses no output that depends on it
      GetResinPlasticProperties(&et, &ec, &g, &nut, &nuc, &a0, &a1, &alpha, &c.degr, &c.xt, &c.xc, &c.np,
                                &c.a_woehler, &c.exp_woehler, props, temp, &eqplast, nprops);
      const Real eqstrain = EquivalentStrain(endstran.data(), &kThree, &kSix);
      c.e = GetModulusFromTable(&eqstrain, temp);
      c.nu = eqstrain >= 0.0 ? nut : nuc;
      c.peprops = {c.e, 0.0, c.nu};
      break;
    }
    case 4: {
      const Real eqplast = s(resin_point::kPlasticStrainEntry);
      GetResinPlasticProperties(&et, &ec, &g, &nut, &nuc, &a0, &a1, &alpha, &c.degr, &c.xt, &c.xc, &c.np,
                                &c.a_woehler, &c.exp_woehler, props, temp, &eqplast, nprops);
      c.e = et;
      c.nu = nut;
      c.peprops = {et, ec, g, nut, nuc, a0, a1, alpha};
      break;
    }
    default: {
      GetResinProperties(&c.e, &c.nu, &c.num, &c.gamma, &c.degr, &c.xt, &c.xc, &c.np, &c.a_woehler,
                         &c.exp_woehler, props, temp, &c.noel, nprops);
      const Real selector = (c.law == 5) ? 1.0 : Real(c.law);
      c.peprops = {c.e, c.gamma, c.nu, c.num, selector};
      break;
    }
  }
  if (c.law == 1 || c.law == 2 || c.law == 3 || c.law == 6) {
    if (c.debug) trace_values("PEProps", c.peprops.data(), 8);
    if (s(18) == 0.0) s(17) = c.regularization[0];
  }
  if (c.law != 7) return true;

  if (c.debug) {
    trace_values("props", props, *nprops);
    const std::pair<const char*, Real> values[] = {
        {"E", c.e},   {"nu", c.nu}, {"num", c.num}, {"gamma", c.gamma}, {"degr", c.degr},
        {"XT", c.xt}, {"XC", c.xc}, {"np", c.np},   {"A_woehler", c.a_woehler}, {"exp_woehler", c.exp_woehler}};
    for (const auto& [label, value] : values) trace_value(label, value);
    trace_text("Get Resin orthotropic properties");
  }
  Real e1, e2, e3, nu12, nu13, nu23, nu21, nu31, nu32, g12, g13, g23;
  Real failed = s(18), dt = c.dtime;
  GetResinOrthotropicProperties(&e1, &e2, &e3, &nu12, &nu13, &nu23, &nu21, &nu31, &nu32, &g12, &g13, &g23,
                                &c.xt, &c.xc, &c.np, &c.a_woehler, &c.exp_woehler, &c.degr, props, temp, &dt,
                                stran.data(), endstran.data(), &c.noel, &failed, nprops);
  // The property routines give zeros (and record why) when a curve is missing.
  if (!(e1 > 0.0 && e2 > 0.0 && e3 > 0.0 && g12 > 0.0 && g13 > 0.0 && g23 > 0.0)) {
    record_error(kError, "umat_resin: law 7 has no orthotropic properties.");
    return false;
  }
  c.peprops = {e1, e2, e3, g12, g13, g23, nu12, nu13, nu23, nu21, nu31, nu32};
  c.psprops = {c.xt, c.xc};
  if (s(18) == 0.0) {
    if (c.regularization[0] != 0.0) {
      s(17) = c.regularization[0];
    } else {
      const Real nu = c.nu, giso = c.e / (2.0 * (1.0 + nu));
      const Real ratio = std::min({e1 / c.e, e2 / c.e, e3 / c.e, g12 / giso, g13 / giso, g23 / giso});
      s(17) = (1.0 - 3.0 * nu * nu - 2.0 * nu * nu * nu) /
              (1.0 - nu12 * nu21 - nu23 * nu32 - nu31 * nu13 - 2.0 * nu21 * nu32 * nu13) * ratio;
    }
  }
  if (c.debug) {
    trace_values("PEProps", c.peprops.data(), 12);
    trace_text("Props considering damage");
    trace_value("degr", c.degr);
    trace_value("Statev 17", s(17));
    trace_value("failure indicator", s(18));
  }
  return true;
}

// Steps 9 and 11: the stress of the law at the end of the increment; laws 4, 5
// and 7 also give their tangent. Law 4 runs on `plastic` (undamaged or degraded).
void law_stress(Call& c, Vec6& stress, Mat6& tangent, const Vec6& old_stress, const Vec6& stran,
                const Vec6& dstran, const Vec6& endstran, const std::array<Real, 12>& plastic) {
  const Int eight = 8, twelve = 12;
  switch (c.law) {
    case 4: {
      // From the state at the start of the increment, also when the failure
      // branch evaluates the law a second time.
      stress = old_stress;
      Real eqplast = c.eqplast;
      getstressfromplastitcity(stress.data(), &eqplast, tangent.data(), stran.data(), dstran.data(),
                               plastic.data(), &kSix, &kThree, &eight, &c.temp, &eight);
      c.statev(resin_point::kPlasticStrainEntry) = eqplast;
      break;
    }
    case 5:
      GetStressFromDevVolDecomposition(stress.data(), endstran.data(), c.degpeprops.data(), &kSix, &kThree, &eight,
                                       tangent.data());
      break;
    case 6: {
      const auto cubic = cubic_props(c);
      const Int two = 2;
      GetStressFromCubicElasticity(stress.data(), endstran.data(), cubic.data(), &kSix, &kThree, &two, nullptr,
                                   &c.noel);
      break;
    }
    case 7: {
      const Int stiffness_form = 1;
      GetGeneralizedNyeOnAxisSC(tangent.data(), c.degpeprops.data(), &kSix, &twelve, &stiffness_form, nullptr,
                                nullptr, nullptr);
      const Vec6 zero{};
      const Logical secant = 1, engineering = 0;
      GetStressVector(stress.data(), tangent.data(), zero.data(), endstran.data(), &kThree, &kSix, &secant,
                      &engineering);
      break;
    }
    default:
      GetStressFromIsotropicViscoElasticity(stress.data(), endstran.data(), c.degpeprops.data(), &kSix, &kThree,
                                            &eight);
      break;
  }
}

}  // namespace

void umat_resin(Real* spannung, Real* statev, Real* tangente, Real* /*sse*/, Real* /*spd*/, Real* /*scd*/,
                Real* /*rpl*/, Real* /*ddsddt*/, Real* /*drplde*/, Real* /*drpldt*/,
                const Real* dehnung, const Real* ddehnung, const Real* time, const Real* dtime, const Real* temp,
                const Real* /*dtemp*/, const Real* /*predef*/, const Real* /*dpred*/, const char* materl,
                const Int* nnormal, const Int* nshr, const Int* nstresscomp, const Int* nstatv,
                const Real* props, const Int* nprops, const Real* /*coords*/, const Real* /*drot*/,
                Real* /*pnewdt*/, const Real* /*celent*/, const Real* dfgrd0, const Real* dfgrd1, const Int* noel,
                const Int* /*npt*/, const Int* /*kslay*/, const Int* /*kspt*/, const Int* jstep, const Int* kinc,
                TextLen materl_len) {
  if (!check_stress_components(*nnormal, *nshr, *nstresscomp, "umat_resin")) {
    zero_stress_and_tangent(spannung, tangente, *nstresscomp);
    return;
  }
  if (!check_point_inputs(spannung, tangente, *nstresscomp, dehnung, ddehnung, statev, *nstatv, "umat_resin", dtime))
    return;
  const Int ncomp = *nstresscomp;
  // Step 1: the warning a solver user sees.
  if (*nstatv <= 21 && *kinc <= 1) {
    std::string name(materl, std::min<TextLen>(materl_len, 80));
    name.resize(80, ' ');
    std::printf("WARNING: Too less nstatev allocated for material %s\n", name.c_str());
    std::fflush(stdout);
  }

  // The layout must hold before anything is read or written.
  const bool fatigue_tag = name_part(materl, materl_len, 29, 8) == "_FATIGUE";
  const Real* column = step_column(jstep[0]);
  const bool fatigue_step = column && column[1] == 1.0;
  const bool fatigue = fatigue_tag || fatigue_step;
  const Int law = materialdata::modelid;
  const char* fault = nullptr;
  if (ncomp != 4 && ncomp != 6) fault = "umat_resin needs 4 or 6 stress components";
  else if (*nstatv < resin_point::kStateUsed) fault = "umat_resin needs 22 state variables";
  else if (law < 0 || law > 7) fault = "umat_resin: unknown resin law";
  else if (fatigue && (!column || std::nearbyint(1000.0 * column[3]) == 0.0))
    fault = "umat_resin: fatigue needs a step column with a cycle period of at least 0.0005";
  if (fault) {
    record_error(-2, fault, ".", {ncomp, *nstatv});
    zero_stress_and_tangent(spannung, tangente, ncomp);
    return;
  }

  Call c{vec(statev, *nstatv)};
  auto& s = c.statev;
  c.law = law;
  c.noel = *noel;
  c.debug = *noel == debugdata::edebug;
  c.kinc = *kinc;
  c.step = jstep[0];
  c.time = time;
  c.dtime = *dtime;
  c.temp = *temp;
  c.fatigue = fatigue;
  c.stepflag = fatigue_step ? 1 : 0;
  c.de.fill(1.0);
  c.df.fill(1.0);
  const auto& reg = materialdata::regularization;
  for (Int k = 0; reg.allocated() && k < std::min<Int>(2, reg.extent(0)); ++k) c.regularization[k] = reg(k + 1);

  // Step 2: 6-component working copies.
  Vec6 stress{}, stran{}, dstran{}, endstran{};
  Mat6 old_tangent{};
  std::copy_n(spannung, ncomp, stress.data());
  std::copy_n(dehnung, ncomp, stran.data());
  std::copy_n(ddehnung, ncomp, dstran.data());
  for (int i = 0; i < 6; ++i) endstran[i] = stran[i] + dstran[i];
  const auto tin = mat(tangente, ncomp, ncomp);
  const auto told = mat(old_tangent.data(), 6, 6);
  for (Int j = 1; j <= ncomp; ++j)
    for (Int i = 1; i <= ncomp; ++i) told(i, j) = tin(i, j);
  if (c.debug) {
    std::array<Real, 9> green{}, f1t{};
    GetGreenStrain(green.data(), dfgrd1);
    const auto f1 = mat(dfgrd1, 3, 3);
    const auto ft = mat(f1t.data(), 3, 3);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) ft(i, j) = f1(j, i);
    trace_text("-----------------------------");
    trace_int("NOEL", *noel);
    trace_int("ModelID", law);
    trace_int("Increment", *kinc);
    trace_values("ENDSTRAN", endstran.data(), 6);
    trace_values("DSTRAN", dstran.data(), 6);
    trace_values("DFGRD0", dfgrd0, 9);
    trace_values("DFGRD1", dfgrd1, 9);
    trace_values("DFGRD1 transponse", f1t.data(), 9);
    trace_values("Greenendstran", green.data(), 9);
    trace_value("time(1)", time[0]);
    trace_value("time(1)+dtime", time[0] + *dtime);
    trace_values("Regularization", c.regularization, 2);
    trace_value("isFatigue", fatigue ? 1.0 : 0.0);
  }

  // Step 4: a state not yet initialised.
  bool initialised = false;
  if (*kinc <= 1) {
    if (s(*nstatv) == kHuge) s(*nstatv) = 0.0;
    if (std::all_of(statev, statev + *nstatv, [](Real x) { return x == 0.0; })) {
      s(1) = 1.0;
      s(8) = -kHuge;
      s(19) = kHuge;
      s(20) = 1.0;
      initialised = true;
    }
  }
  if (fatigue) {
    c.n = initialised ? 1.0 : s(1);
    c.dn = initialised || c.n == 1.0 ? 1.0 : s(9);
  }

  // Step 5.
  c.life = s(6);
  c.d = s(3);
  if (c.debug) {
    trace_value("d-old", s(3));
    trace_value("failure indicator", s(18));
  }

  if (!properties(c, props, nprops, stran, endstran)) {
    zero_stress_and_tangent(spannung, tangente, ncomp);
    return;
  }
  s(16) = c.xt;
  c.eqplast = s(resin_point::kPlasticStrainEntry);
  const Vec6 old_stress = stress;

  // Step 8: degradation before the law.
  c.degpeprops = c.peprops;
  c.degpsprops = c.psprops;
  if (law == 7) {
    Real g_f = s(18), g_m = s(18);
    const Real ttol[2] = {1.0, 1.0};
    std::array<Real, 6> nm;
    nm.fill(c.life);
    SuddenDegradation(c.degpeprops.data(), c.degpsprops.data(), c.peprops.data(), c.psprops.data(), c.de.data(),
                      c.df.data(), &g_f, &g_m, ttol, &s(17), nm.data());
    std::copy(c.peprops.begin() + 6, c.peprops.end(), c.degpeprops.begin() + 6);
  } else {
    resin_point::degrade_isotropic(c);
  }

  // Step 9.
  Mat6 tangent = old_tangent;
  law_stress(c, stress, tangent, old_stress, stran, dstran, endstran, c.peprops);
  if (c.debug && law == 7) trace_values("Spannungsberechnung mit DegPEProps", c.degpeprops.data(), 12);

  // Step 10: the failure criterion.
  const Criterion criterion = criterion_of(materl, materl_len);
  Real di1 = s(2), dmises = s(7), i1cr = 0.0, misescr = 0.0;
  if (c.debug) {
    trace_values("STRESS", stress.data(), 6);
    trace_text(name_part(materl, materl_len, 10, 5));
  }
  switch (criterion) {
    case Criterion::kHaStrain: {
      if (c.debug) trace_text("GPHASTRAIN auswerten");
      Vec6 strain = endstran;
      for (int i = 3; i < 6; ++i) strain[i] *= 0.5;
      GPHa(strain.data(), &c.xt, &c.xc, &c.np, &c.d, &di1, &dmises, &i1cr, &misescr, &c.life);
      s(18) = c.life;
      break;
    }
    case Criterion::kHaStress:
      if (c.debug) trace_text("GPHA Stress auswerten");
      GPHa(stress.data(), &c.xt, &c.xc, &c.np, &c.d, &di1, &dmises, &i1cr, &misescr, &s(18));
      break;
    case Criterion::kRaghava:
      if (c.debug) trace_text("GPRA Stress auswerten");
      GPRaghava(stress.data(), &c.xt, &c.xc, &c.d);
      break;
    case Criterion::kBauwens:
      if (c.debug) trace_text("GPBA Stress auswerten");
      GPBauwens(stress.data(), &c.xt, &c.xc, &c.d);
      break;
    case Criterion::kDruckerPrager:
      GPDruckerPrager(stress.data(), &c.xt, &c.xc, &c.d, &di1);
      break;
    case Criterion::kNone:
      break;
  }
  // The criteria of Raghava, Bauwens and Drucker-Prager give only the index;
  // a law-7 point degrades through the failure flag, so they set it too.
  const bool index_only = criterion == Criterion::kRaghava || criterion == Criterion::kBauwens ||
                          criterion == Criterion::kDruckerPrager;
  if (law == 7 && index_only && c.d >= 1.0) s(18) = 1.0;
  s(7) = dmises;
  s(2) = di1;
  s(3) = c.d;
  if (c.debug) {
    trace_value("d = ", c.d);
    trace_value("failure indicator = ", s(18));
    trace_value("OLD DEGR", s(17));
    trace_value("DTIME", *dtime);
  }

  // Step 11: the failure branch.
  if (s(18) >= 1.0) {
    if (law == 7) {
      if (c.debug) {
        const auto iso = resin_point::isotropic_set(c);
        trace_values("Degradation auf Basis", iso.data(), 12);
      }
      resin_point::degrade_orthotropic(c, c.life);
      if (c.debug) {
        trace_values("DegPEProps", c.degpeprops.data(), 12);
        trace_values("PEProps", c.peprops.data(), 12);
      }
    } else {
      resin_point::degrade_isotropic(c);
    }
    law_stress(c, stress, tangent, old_stress, stran, dstran, endstran, c.degpeprops);
  }
  if (c.debug) {
    trace_value("NEW DEGR", s(17));
    trace_values("DegPEProps", c.degpeprops.data(), law == 7 ? 12 : 8);
    trace_values("DegPSProps", c.degpsprops.data(), 9);
    trace_values("Stress", stress.data(), 6);
  }

  // Step 12: the extremes of the equivalent fatigue stress of the cycle.
  Real eq = 0.0;
  GetEquivalentFatigueStress(stress.data(), &c.xt, &c.xc, &c.np, &eq);
  s(22) = eq;
  const Real ratio = eq / c.xt;
  s(8) = std::max(s(8), ratio);
  s(19) = std::min(s(19), ratio);
  if (c.debug) {
    trace_value("Equivalent Stress", eq);
    trace_value("statev(22)", s(22));
    trace_value("current xt", c.xt);
    trace_value("sdv 3", s(3));
    trace_value("statev(8)", s(8));
    trace_value("statev(19)", s(19));
  }

  // Step 13: the tangent.
  const Real h = kPerturbation;
  const Logical engineering = 0;
  if (law <= 3) {
    if (c.debug) trace_text("Numerische Tangente");
    const Int eight = 8;
    getnumericaltangent(tangent.data(), GetStressFromIsotropicViscoElasticity, c.degpeprops.data(), stress.data(),
                        old_stress.data(), endstran.data(), &kSix, &kThree, &eight, &engineering, nullptr, &h,
                        nullptr);
  } else if (law == 6) {
    // The cubic law gives no tangent of its own.
    const auto cubic = cubic_props(c);
    const Int two = 2;
    getnumericaltangent(tangent.data(), cubic_law, cubic.data(), stress.data(), old_stress.data(),
                        endstran.data(), &kSix, &kThree, &two, &engineering, nullptr, &h, nullptr);
  } else if (law == 7 && c.d >= 1.0) {
    if (c.debug) trace_text("Numerische Tangente");
    const Int twelve = 12;
    getnumericaltangent(tangent.data(), GetStressFromOrthotropicElasticity, c.degpeprops.data(), stress.data(),
                        old_stress.data(), endstran.data(), &kSix, &kThree, &twelve, &engineering, nullptr, &h,
                        nullptr);
  }
  if (c.debug) trace_values("DDSDDE", tangent.data(), 36);

  // Step 14: the strain energy.
  const auto tnew = mat(tangent.data(), 6, 6);
  Real energy = 0.0;
  for (int j = 1; j <= 6; ++j) {
    Real column_sum = 0.0;
    for (int i = 1; i <= 6; ++i) column_sum += told(i, j) * stran[i - 1] + tnew(i, j) * endstran[i - 1];
    energy += dstran[j - 1] * column_sum;
  }
  s(10) += 0.5 * energy;

  // Step 15.
  if (fatigue) {
    if (c.debug) trace_value("isFatigue", 1.0);
    resin_point::fatigue_stage(c);
  }

  // Step 16.
  s(4) = c.degpeprops[0];
  s(5) = c.degpeprops[1];
  std::copy_n(stress.data(), ncomp, spannung);
  for (Int j = 1; j <= ncomp; ++j)
    for (Int i = 1; i <= ncomp; ++i) tin(i, j) = tnew(i, j);
}

}  // namespace qw
