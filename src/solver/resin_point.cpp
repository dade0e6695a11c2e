#include "solver/resin_point.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/error_record.hpp"
#include "core/records/cycle_parameters.hpp"
#include "core/records/impact.hpp"
#include "core/records/job.hpp"
#include "core/records/material.hpp"
#include "core/trace_output.hpp"
#include "failure/fatigue_life.hpp"
#include "failure/fatigue_step_time.hpp"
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

namespace {

// The Poisson ratios of a 12-value set (entries 7-12).
void set_poisson_ratios(Vec<12>& props, Real nu) {
  for (int i = 7; i <= 12; ++i) props(i) = nu;
}

}  // namespace

Vec<12> isotropic_set(const Call& c) {
  const Real g = c.e / (2.0 * (1.0 + c.nu));
  return {{c.e, c.e, c.e, g, g, g, c.nu, c.nu, c.nu, c.nu, c.nu, c.nu}};
}

void degrade_isotropic(Call& c) {
  if (c.law != 4) {
    IsotropicDegradation(c.peprops.data(), &c.d, &c.life, &c.degr, c.degpeprops.data());
    return;
  }
  // Law 4 holds (Et, Ec, G, nut, nuc, a0, a1, alpha): each modulus goes with its
  // own Poisson ratio, the shear modulus alone (ratio 0); the flow parameters stay.
  const auto& p = c.peprops;
  auto& out = c.degpeprops;
  const std::array<std::array<int, 2>, 3> pairs{{{1, 4}, {2, 5}, {3, 0}}};
  for (const auto& [modulus, ratio] : pairs) {
    const Vec<3> pair{{p(modulus), ratio == 0 ? 0.0 : p(ratio), 0.0}};
    Vec<3> degraded;
    IsotropicDegradation(pair.data(), &c.d, &c.life, &c.degr, degraded.data());
    out(modulus) = degraded(1);
    if (ratio != 0) out(ratio) = degraded(2);
  }
}

void degrade_orthotropic(Call& c, Real modes) {
  const auto iso = isotropic_set(c);
  Real g_f = c.statev(entry::kFailed), g_m = c.statev(entry::kFailed);
  const Real ttol[2] = {1.0, 1.0};
  const auto nm = Vec<6>::filled(modes);
  const TraceGate gate(c.debug);  // its trace lines for the trace element only
  SuddenDegradation_viscouse(c.degpeprops.data(), c.degpsprops.data(), iso.data(), c.psprops.data(),
                             c.de.data(), c.df.data(), &g_f, &g_m, ttol, &c.degr, nm.data(),
                             &c.statev(entry::kDegradation), &c.regularization[1], &c.dtime);
  set_poisson_ratios(c.degpeprops, c.nu);
}

}  // namespace resin_point

namespace {

using resin_point::Call;
namespace e = resin_point::entry;

constexpr Int kSix = 6, kThree = 3;
// The strain step of the central differences of the numerical tangents: small
// enough that their truncation error stays below 1e-10 of the stiffness in the
// nonlinear laws (and so the same in any frame), far above their rounding.
constexpr Real kPerturbation = 1e-7;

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

Vec<2> cubic_props(const Call& c) { return {{c.temp, 1.0 - (1.0 - c.degr) * std::floor(std::max(c.life, c.d))}}; }

// The step's column of shokriehdata::cycleprops, or nullptr without one.
const Real* step_column(Int step) {
  const auto& cp = shokriehdata::cycleprops;
  if (!cp.allocated() || cp.extent(0) < cycle_row::kRows || step < 1 || step > cp.extent(1)) return nullptr;
  return &cp(1, step);
}

// Row `row` (core/records/cycle_parameters.hpp) of a step's column.
Real step_parameter(const Real* column, Int row) { return vec(column, cycle_row::kRows)(row); }

// A state vector too short for the point: the warning a solver user sees in
// the job's output at the first increment (the call is then refused).
void warn_short_state(const char* materl, TextLen materl_len, Int nstatv, Int kinc) {
  if (nstatv > 21 || kinc > 1) return;
  std::string name(materl, std::min<TextLen>(materl_len, 80));
  name.resize(80, ' ');
  std::printf("WARNING: Too less nstatev allocated for material %s\n", name.c_str());
  std::fflush(stdout);
}

// The properties the law's property routine reads: two sets with their
// temperatures and the residual factor (laws 0 and 4 the plastic layout).
Int properties_needed(Int law) { return law == 0 || law == 4 ? kResinPlasticPropertyCount : kResinPropertyCount; }

// What makes the call unusable before anything is read or written, or nullptr.
const char* layout_fault(Int ncomp, Int nstatv, Int law, Int nprops, bool fatigue, const Real* column) {
  if (ncomp != 4 && ncomp != 6) return "umat_resin needs 4 or 6 stress components";
  if (nstatv < resin_point::kStateUsed) return "umat_resin needs 22 state variables";
  if (law < 0 || law > 7) return "umat_resin: unknown resin law";
  if (nprops < properties_needed(law)) return "umat_resin: property vector too short for the resin law";
  if (fatigue && (!column || std::round(1000.0 * step_parameter(column, cycle_row::kPeriod)) == 0.0))
    return "umat_resin: fatigue needs a step column with a cycle period of at least 0.0005";
  return nullptr;
}

// The step and total time by which the fatigue stage counts its periods:
// finite and not negative (a negative step time would end a period at each
// multiple of the period), or the fault.
const char* fatigue_time_fault(const Real* time) {
  if (!std::isfinite(time[0]) || !std::isfinite(time[1])) return "Non-finite time";
  if (time[0] < 0.0 || time[1] < 0.0) return "Negative step or total time";
  return nullptr;
}

// Working copies of stress, strains and tangent on all six components,
// whichever of 4 or 6 the host passes.
void load_working_copies(Call& c, const Real* spannung, const Real* dehnung, const Real* ddehnung,
                         const Real* tangente) {
  c.stress = Vec<6>::from(spannung, c.ncomp);
  c.stran = Vec<6>::from(dehnung, c.ncomp);
  c.dstran = Vec<6>::from(ddehnung, c.ncomp);
  c.endstran = c.stran + c.dstran;
  c.old_tangent = Mat<6>::from(tangente, c.ncomp, c.ncomp);
}

void trace_call(const Call& c, const Real* dfgrd0, const Real* dfgrd1) {
  Mat<3> green;
  GetGreenStrain(green.data(), dfgrd1);
  const Mat<3> f1t = transpose(Mat<3>::from(dfgrd1));
  trace_text("-----------------------------");
  trace_int("NOEL", c.noel);
  trace_int("ModelID", c.law);
  trace_int("Increment", c.kinc);
  trace_values("ENDSTRAN", c.endstran.data(), 6);
  trace_values("DSTRAN", c.dstran.data(), 6);
  trace_values("DFGRD0", dfgrd0, 9);
  trace_values("DFGRD1", dfgrd1, 9);
  trace_values("DFGRD1 transponse", f1t.data(), 9);
  trace_values("Greenendstran", green.data(), 9);
  trace_value("time(1)", c.time[0]);
  trace_value("time(1)+dtime", c.time[0] + c.dtime);
  trace_values("Regularization", c.regularization, 2);
  trace_value("isFatigue", c.fatigue ? 1.0 : 0.0);
}

// A state not yet initialised (all zero, or zero but for the marker in its
// last entry) starts the cycle count at its first increment; a fatigue call
// then takes its cycle number and jump from the state.
void initialise_state(Call& c) {
  auto& s = c.statev;
  const Int nstatv = static_cast<Int>(s.extent(0));
  bool initialised = false;
  if (c.kinc <= 1) {
    if (s(nstatv) == kHuge) s(nstatv) = 0.0;
    if (std::all_of(s.data(), s.data() + nstatv, [](Real x) { return x == 0.0; })) {
      s(e::kCycle) = 1.0;
      s(e::kCycleLargest) = -kHuge;
      s(e::kCycleSmallest) = kHuge;
      s(e::kPeriods) = 1.0;
      initialised = true;
    }
  }
  if (c.fatigue) {
    c.n = initialised ? 1.0 : s(e::kCycle);
    c.dn = initialised || c.n == 1.0 ? 1.0 : s(e::kCycleJump);
  }
}

// The damage of the earlier increments: the life used and the failure index.
void read_damage(Call& c) {
  auto& s = c.statev;
  c.life = s(e::kLifeUsed);
  c.d = s(e::kFailureIndex);
  if (c.debug) {
    trace_value("d-old", s(e::kFailureIndex));
    trace_value("failure indicator", s(e::kFailed));
  }
}

// The law's properties at the temperature and, while the point is intact,
// its degradation factor.
// False when law 7 finds no orthotropic properties (its curves are missing),
// or law 4 no usable flow curve or plasticity set.
bool properties(Call& c, const Real* props, const Int* nprops) {
  auto& s = c.statev;
  c.peprops = Vec<12>::zero();
  c.psprops = Vec<9>::zero();
  const Real* temp = &c.temp;
  Real et = 0, ec = 0, g = 0, nut = 0, nuc = 0, a0 = 0, a1 = 0, alpha = 0;
  switch (c.law) {
    case 0: {
      const Real eqplast = 0.0;  // law 0 uses no output that depends on it
      GetResinPlasticProperties(&et, &ec, &g, &nut, &nuc, &a0, &a1, &alpha, &c.degr, &c.xt, &c.xc, &c.np,
                                &c.a_woehler, &c.exp_woehler, props, temp, &eqplast, nprops);
      const Real eqstrain = EquivalentStrain(c.endstran.data(), &kThree, &kSix);
      c.e = GetModulusFromTable(&eqstrain, temp);
      c.nu = eqstrain >= 0.0 ? nut : nuc;
      c.peprops = {{c.e, 0.0, c.nu}};
      break;
    }
    case 4: {
      // The flow curve is read at every plastic strain the point reaches.
      if (const std::string_view fault = flow_curve_fault(); !fault.empty()) {
        record_error(kError, fault, " in umat_resin law 4.");
        return false;
      }
      const Real eqplast = s(e::kPlasticStrain);
      GetResinPlasticProperties(&et, &ec, &g, &nut, &nuc, &a0, &a1, &alpha, &c.degr, &c.xt, &c.xc, &c.np,
                                &c.a_woehler, &c.exp_woehler, props, temp, &eqplast, nprops);
      c.e = et;
      c.nu = nut;
      c.peprops = {{et, ec, g, nut, nuc, a0, a1, alpha}};
      // Elastic constants and a yield surface at this temperature and plastic
      // strain that describe an elastic-plastic body.
      if (const std::string fault = plasticity_set_fault(c.peprops.data()); !fault.empty()) {
        record_error(kError, fault, " in umat_resin law 4.");
        return false;
      }
      break;
    }
    default: {
      GetResinProperties(&c.e, &c.nu, &c.num, &c.gamma, &c.degr, &c.xt, &c.xc, &c.np, &c.a_woehler,
                         &c.exp_woehler, props, temp, &c.noel, nprops);
      const Real selector = (c.law == 5) ? 1.0 : Real(c.law);
      c.peprops = {{c.e, c.gamma, c.nu, c.num, selector}};
      break;
    }
  }
  if (c.law == 1 || c.law == 2 || c.law == 3 || c.law == 6) {
    if (c.debug) trace_values("PEProps", c.peprops.data(), 8);
    if (s(e::kFailed) == 0.0) s(e::kDegradation) = c.regularization[0];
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
  Real failed = s(e::kFailed), dt = c.dtime;
  GetResinOrthotropicProperties(&e1, &e2, &e3, &nu12, &nu13, &nu23, &nu21, &nu31, &nu32, &g12, &g13, &g23,
                                &c.xt, &c.xc, &c.np, &c.a_woehler, &c.exp_woehler, &c.degr, props, temp, &dt,
                                c.stran.data(), c.endstran.data(), &c.noel, &failed, nprops);
  // The property routines give zeros (and record why) when a curve is missing.
  if (!(e1 > 0.0 && e2 > 0.0 && e3 > 0.0 && g12 > 0.0 && g13 > 0.0 && g23 > 0.0)) {
    record_error(kError, "umat_resin: law 7 has no orthotropic properties.");
    return false;
  }
  c.peprops = {{e1, e2, e3, g12, g13, g23, nu12, nu13, nu23, nu21, nu31, nu32}};
  c.psprops = {{c.xt, c.xc}};
  if (s(e::kFailed) == 0.0) {
    if (c.regularization[0] != 0.0) {
      s(e::kDegradation) = c.regularization[0];
    } else {
      const Real nu = c.nu, giso = c.e / (2.0 * (1.0 + nu));
      const Real ratio = std::min({e1 / c.e, e2 / c.e, e3 / c.e, g12 / giso, g13 / giso, g23 / giso});
      s(e::kDegradation) = (1.0 - 3.0 * nu * nu - 2.0 * nu * nu * nu) /
                           (1.0 - nu12 * nu21 - nu23 * nu32 - nu31 * nu13 - 2.0 * nu21 * nu32 * nu13) * ratio;
    }
  }
  if (c.debug) {
    trace_values("PEProps", c.peprops.data(), 12);
    trace_text("Props considering damage");
    trace_value("degr", c.degr);
    trace_value("Statev 17", s(e::kDegradation));
    trace_value("failure indicator", s(e::kFailed));
  }
  return true;
}

// The properties degraded by the damage so far (life used and failure index)
// before the law is evaluated: isotropically for laws 0-6, by sudden
// degradation of the orthotropic set for law 7.
void degrade_before_law(Call& c) {
  c.degpeprops = c.peprops;
  c.degpsprops = c.psprops;
  if (c.law != 7) {
    resin_point::degrade_isotropic(c);
    return;
  }
  auto& s = c.statev;
  Real g_f = s(e::kFailed), g_m = s(e::kFailed);
  const Real ttol[2] = {1.0, 1.0};
  const auto nm = Vec<6>::filled(c.life);
  SuddenDegradation(c.degpeprops.data(), c.degpsprops.data(), c.peprops.data(), c.psprops.data(), c.de.data(),
                    c.df.data(), &g_f, &g_m, ttol, &s(e::kDegradation), nm.data());
  // The six orthotropic Poisson ratios stay undegraded, each its own value
  // (set_poisson_ratios writes one isotropic ratio to all six).
  for (int i = 7; i <= 12; ++i) c.degpeprops(i) = c.peprops(i);
}

// The stress of the law at the end of the increment; laws 4, 5 and 7 also
// give their tangent. Law 4 runs on `plastic` (its properties degraded by the
// damage the state reports), the other laws on their degraded properties.
void law_stress(Call& c, const Vec<12>& plastic) {
  const Int eight = 8, twelve = 12;
  switch (c.law) {
    case 4:
      resin_point::plastic_law(c, plastic);
      break;
    case 5:
      GetStressFromDevVolDecomposition(c.stress.data(), c.endstran.data(), c.degpeprops.data(), &kSix, &kThree,
                                       &eight, c.tangent.data());
      break;
    case 6: {
      const auto cubic = cubic_props(c);
      const Int two = 2;
      GetStressFromCubicElasticity(c.stress.data(), c.endstran.data(), cubic.data(), &kSix, &kThree, &two, nullptr,
                                   &c.noel);
      break;
    }
    case 7: {
      const Int stiffness_form = 1;
      GetGeneralizedNyeOnAxisSC(c.tangent.data(), c.degpeprops.data(), &kSix, &twelve, &stiffness_form, nullptr,
                                nullptr, nullptr);
      const Vec<6> zero{};
      const Logical secant = 1, engineering = 0;
      GetStressVector(c.stress.data(), c.tangent.data(), zero.data(), c.endstran.data(), &kThree, &kSix, &secant,
                      &engineering);
      break;
    }
    default:
      if (resin_point::failed_secant_law(c)) {
        const auto both = resin_point::failed_secant_props(c);
        const Int sixteen = 16;
        resin_point::failed_secant_stress(c.stress.data(), c.endstran.data(), both.data(), &kSix, &kThree, &sixteen);
        break;
      }
      GetStressFromIsotropicViscoElasticity(c.stress.data(), c.endstran.data(), c.degpeprops.data(), &kSix, &kThree,
                                            &eight);
      break;
  }
}

// The failure criterion the tag of the material name selects, on the stress
// of the law (or its strain): its indices, and the failure flag where the
// criterion or the law sets it, into the state.
void evaluate_criterion(Call& c, const char* materl, TextLen materl_len) {
  auto& s = c.statev;
  const Criterion criterion = criterion_of(materl, materl_len);
  Real di1 = s(e::kHydrostaticIndex), dmises = s(e::kDeviatoricIndex), i1cr = 0.0, misescr = 0.0;
  if (c.debug) {
    trace_values("STRESS", c.stress.data(), 6);
    trace_text(name_part(materl, materl_len, 10, 5));
  }
  switch (criterion) {
    case Criterion::kHaStrain: {
      if (c.debug) trace_text("GPHASTRAIN auswerten");
      Vec<6> strain = c.endstran;  // tensor shear strains
      for (int i = 4; i <= 6; ++i) strain(i) *= 0.5;
      GPHa(strain.data(), &c.xt, &c.xc, &c.np, &c.d, &di1, &dmises, &i1cr, &misescr, &c.life);
      s(e::kFailed) = c.life;
      break;
    }
    case Criterion::kHaStress:
      if (c.debug) trace_text("GPHA Stress auswerten");
      GPHa(c.stress.data(), &c.xt, &c.xc, &c.np, &c.d, &di1, &dmises, &i1cr, &misescr, &s(e::kFailed));
      break;
    case Criterion::kRaghava:
      if (c.debug) trace_text("GPRA Stress auswerten");
      GPRaghava(c.stress.data(), &c.xt, &c.xc, &c.d);
      break;
    case Criterion::kBauwens:
      if (c.debug) trace_text("GPBA Stress auswerten");
      GPBauwens(c.stress.data(), &c.xt, &c.xc, &c.d);
      break;
    case Criterion::kDruckerPrager:
      GPDruckerPrager(c.stress.data(), &c.xt, &c.xc, &c.d, &di1);
      break;
    case Criterion::kNone:
      break;
  }
  // The criteria of Raghava, Bauwens and Drucker-Prager give only the index;
  // a law-7 point degrades through the failure flag, so they set it too.
  const bool index_only = criterion == Criterion::kRaghava || criterion == Criterion::kBauwens ||
                          criterion == Criterion::kDruckerPrager;
  if (c.law == 7 && index_only && c.d >= 1.0) s(e::kFailed) = 1.0;
  s(e::kDeviatoricIndex) = dmises;
  s(e::kHydrostaticIndex) = di1;
  s(e::kFailureIndex) = c.d;
  if (c.debug) {
    trace_value("d = ", c.d);
    trace_value("failure indicator = ", s(e::kFailed));
    trace_value("OLD DEGR", s(e::kDegradation));
    trace_value("DTIME", c.dtime);
  }
}

// A failed point degrades its properties and evaluates its law again on them.
void failure_branch(Call& c) {
  if (c.statev(e::kFailed) >= 1.0) {
    if (c.law == 7) {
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
      // A failed point stays degraded: the criterion of Ha, evaluated on the
      // degraded stress, may fall below 1 again, which would give the point its
      // undamaged stiffness back in every other increment.
      c.d = std::max(c.d, 1.0);
      resin_point::degrade_isotropic(c);
    }
    law_stress(c, c.degpeprops);
  }
  if (c.debug) {
    trace_value("NEW DEGR", c.statev(e::kDegradation));
    trace_values("DegPEProps", c.degpeprops.data(), c.law == 7 ? 12 : 8);
    trace_values("DegPSProps", c.degpsprops.data(), 9);
    trace_values("Stress", c.stress.data(), 6);
  }
}

// The extremes of the equivalent fatigue stress over xt in the running cycle,
// from which the fatigue stage finds the life a completed period uses.
void cycle_extremes(Call& c) {
  auto& s = c.statev;
  Real eq = 0.0;
  GetEquivalentFatigueStress(c.stress.data(), &c.xt, &c.xc, &c.np, &eq);
  s(e::kEquivalentStress) = eq;
  const Real ratio = eq / c.xt;
  s(e::kCycleLargest) = std::max(s(e::kCycleLargest), ratio);
  s(e::kCycleSmallest) = std::min(s(e::kCycleSmallest), ratio);
  if (c.debug) {
    trace_value("Equivalent Stress", eq);
    trace_value("statev(22)", s(e::kEquivalentStress));
    trace_value("current xt", c.xt);
    trace_value("sdv 3", s(e::kFailureIndex));
    trace_value("statev(8)", s(e::kCycleLargest));
    trace_value("statev(19)", s(e::kCycleSmallest));
  }
}

// A numerical tangent for the laws that give none of their own: laws 0-3 and
// 6, and law 7 once its failure index has reached 1.
void numerical_tangent(Call& c) {
  const Real h = kPerturbation;
  const Logical engineering = 0;
  if (c.law <= 3) {
    if (c.debug) trace_text("Numerische Tangente");
    const Int eight = 8, sixteen = 16;
    // A failed law 1-3 by the stress it answers with (resin_point_failed_law.cpp).
    const bool failed = resin_point::failed_secant_law(c);
    const auto both = resin_point::failed_secant_props(c);
    const StressLaw law = failed ? resin_point::failed_secant_stress : GetStressFromIsotropicViscoElasticity;
    getnumericaltangent(c.tangent.data(), law, failed ? both.data() : c.degpeprops.data(), c.stress.data(),
                        c.old_stress.data(), c.endstran.data(), &kSix, &kThree, failed ? &sixteen : &eight,
                        &engineering, nullptr, &h, nullptr);
  } else if (c.law == 6) {
    const auto cubic = cubic_props(c);
    const Int two = 2;
    getnumericaltangent(c.tangent.data(), cubic_law, cubic.data(), c.stress.data(), c.old_stress.data(),
                        c.endstran.data(), &kSix, &kThree, &two, &engineering, nullptr, &h, nullptr);
  } else if (c.law == 7 && c.d >= 1.0) {
    if (c.debug) trace_text("Numerische Tangente");
    const Int twelve = 12;
    getnumericaltangent(c.tangent.data(), GetStressFromOrthotropicElasticity, c.degpeprops.data(),
                        c.stress.data(), c.old_stress.data(), c.endstran.data(), &kSix, &kThree, &twelve,
                        &engineering, nullptr, &h, nullptr);
  }
  if (c.debug) trace_values("DDSDDE", c.tangent.data(), 36);
}

// The strain energy of the increment, by the trapezoidal rule on the
// tangents at its start and end (summed column by column, both terms together).
void strain_energy(Call& c) {
  Real energy = 0.0;
  for (int j = 1; j <= 6; ++j) {
    Real column_sum = 0.0;
    for (int i = 1; i <= 6; ++i) column_sum += c.old_tangent(i, j) * c.stran(i) + c.tangent(i, j) * c.endstran(i);
    energy += c.dstran(j) * column_sum;
  }
  c.statev(e::kStrainEnergy) += 0.5 * energy;
}

// The first two degraded properties into the state; stress and tangent back
// to the caller on its own components.
void write_back(const Call& c, Real* spannung, Real* tangente) {
  c.statev(e::kDegradedProps) = c.degpeprops(1);
  c.statev(e::kDegradedProps + 1) = c.degpeprops(2);
  c.stress.to(spannung, c.ncomp);
  c.tangent.to(tangente, c.ncomp, c.ncomp);
}

}  // namespace

void umat_resin(Real* spannung, Real* statev, Real* tangente, Real* /*sse*/, Real* /*spd*/, Real* /*scd*/,
                Real* /*rpl*/, Real* /*ddsddt*/, Real* /*drplde*/, Real* /*drpldt*/,
                const Real* dehnung, const Real* ddehnung, const Real* time, const Real* dtime, const Real* temp,
                const Real* /*dtemp*/, const Real* /*predef*/, const Real* /*dpred*/, const char* materl,
                const Int* nnormal, const Int* nshr, const Int* nstresscomp, const Int* nstatv,
                const Real* props, const Int* nprops, const Real* /*coords*/, const Real* /*drot*/,
                Real* pnewdt, const Real* /*celent*/, const Real* dfgrd0, const Real* dfgrd1, const Int* noel,
                const Int* /*npt*/, const Int* /*kslay*/, const Int* /*kspt*/, const Int* jstep, const Int* kinc,
                TextLen materl_len) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  if (!accept_stress_components(*nnormal, *nshr, *nstresscomp, spannung, tangente, "umat_resin")) return;
  if (!check_point_inputs(spannung, tangente, *nstresscomp, dehnung, ddehnung, statev, *nstatv, "umat_resin",
                          {.props = props, .nprops = *nprops, .temp = temp, .dtime = dtime}))
    return;
  const Int ncomp = *nstresscomp;
  warn_short_state(materl, materl_len, *nstatv, *kinc);

  const bool fatigue_tag = name_part(materl, materl_len, 29, 8) == "_FATIGUE";
  const Real* column = step_column(jstep[0]);
  const bool fatigue_step = column && step_parameter(column, cycle_row::kFatigueStep) == 1.0;
  const bool fatigue = fatigue_tag || fatigue_step;
  const Int law = materialdata::modelid;
  if (const char* fault = layout_fault(ncomp, *nstatv, law, *nprops, fatigue, column)) {
    record_error(kError, fault, ".", {ncomp, *nstatv});
    zero_stress_and_tangent(spannung, tangente, ncomp);
    return;
  }
  if (const char* fault = fatigue ? fatigue_time_fault(time) : nullptr) {
    record_error(kError, fault, " in umat_resin.", {0, 0}, {time[0], time[1]});
    zero_stress_and_tangent(spannung, tangente, ncomp);
    return;
  }

  Call c{vec(statev, *nstatv)};
  c.ncomp = ncomp;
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
  c.de = Vec<6>::filled(1.0);
  c.df = Vec<9>::filled(1.0);
  const auto& reg = materialdata::regularization;
  for (Int k = 0; reg.allocated() && k < std::min<Int>(2, reg.extent(0)); ++k) c.regularization[k] = reg(k + 1);

  load_working_copies(c, spannung, dehnung, ddehnung, tangente);
  if (c.debug) trace_call(c, dfgrd0, dfgrd1);
  // A refused call leaves the state as it came, initialised or not.
  const std::vector<Real> state_in(statev, statev + *nstatv);
  initialise_state(c);
  if (StartsLaterStep(time)) resin_point::start_later_step(c);
  read_damage(c);
  if (!properties(c, props, nprops)) {
    std::copy(state_in.begin(), state_in.end(), statev);
    zero_stress_and_tangent(spannung, tangente, ncomp);
    return;
  }
  c.statev(e::kXt) = c.xt;
  c.eqplast = c.statev(e::kPlasticStrain);
  c.old_stress = c.stress;

  degrade_before_law(c);
  // The law's stress from the tangent passed in (law 4 on the constants the
  // damage so far leaves, as its failed point reports them in state 4-5).
  c.tangent = c.old_tangent;
  law_stress(c, c.degpeprops);
  if (c.debug && law == 7) trace_values("Spannungsberechnung mit DegPEProps", c.degpeprops.data(), 12);
  evaluate_criterion(c, materl, materl_len);
  failure_branch(c);
  if (c.refused) {  // law 4 found no stress on its yield surface
    std::copy(state_in.begin(), state_in.end(), statev);
    zero_stress_and_tangent(spannung, tangente, ncomp);
    return;
  }
  cycle_extremes(c);
  numerical_tangent(c);
  strain_energy(c);
  // Cycle counting, fatigue life and cycle jumps, once the stress of the
  // increment is known.
  if (fatigue) {
    if (c.debug) trace_value("isFatigue", 1.0);
    resin_point::fatigue_stage(c);
    resin_point::limit_fatigue_increment(c, pnewdt);
  }
  write_back(c, spannung, tangente);
}

}  // namespace qw
