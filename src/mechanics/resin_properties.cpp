#include "mechanics/resin_properties.hpp"

#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/records/material.hpp"
#include "core/records/job.hpp"
#include "core/small_matrix.hpp"
#include "core/trace_output.hpp"
#include "mechanics/resin_curves.hpp"

namespace qw {
namespace {

constexpr Real kCelsiusZero = 273.15;
constexpr Real kReferenceTemperature = 293.15;

// Positions of the resin vectors: the two property sets, each followed by its
// temperature, then degr and the temperature law.
constexpr Int kResinSet = 9, kResinDegr = kResinPropertyCount, kResinLaw = 22, kResinLawFrom = 29;
constexpr Int kPlasticSet = 11, kPlasticDegr = kResinPlasticPropertyCount, kPlasticLaw = 26, kPlasticLawFrom = 26;

// Offsets within a temperature law, from its first position.
enum LawEntry : Int { kC2, kC1, kC0, kSlope, kIntercept, kTLow, kTLin, kTQuad, kTExp, kPower, kEInf };

// The two property sets of a vector ordered by their temperatures.
class PropertySets {
 public:
  PropertySets(VecView<const Real> props, Int set_size) : props_(props) {
    const Int start_b = set_size + 2;
    const Real temp_a = props(set_size + 1), temp_b = props(start_b + set_size);
    // At equal temperatures set B counts as the lower one.
    const bool a_lower = temp_a < temp_b;
    s1_ = a_lower ? 1 : start_b;
    s2_ = a_lower ? start_b : 1;
    t1_ = a_lower ? temp_a : temp_b;
    t2_ = a_lower ? temp_b : temp_a;
  }

  Real t1() const { return t1_; }
  Real t2() const { return t2_; }
  bool below(Real temp) const { return temp < t1_; }
  bool above(Real temp) const { return temp > t2_; }

  // Entry k of the sets at temp: the nearer set outside [t1, t2], linear
  // between them (the lower set when both sets share one temperature).
  Real at(Int k, Real temp) const {
    const Real v1 = props_(s1_ + k - 1), v2 = props_(s2_ + k - 1);
    if (below(temp)) return v1;
    if (above(temp)) return v2;
    if (t2_ == t1_) return v1;
    return v1 + (v2 - v1) * (temp - t1_) / (t2_ - t1_);
  }

  // Start of the set at exactly 293 or 293.15 K, of the set below 293 K
  // (lower set tested first); 0 when there is none.
  Int reference() const {
    if (t1_ == 293.0 || t1_ == kReferenceTemperature) return s1_;
    if (t2_ == 293.0 || t2_ == kReferenceTemperature) return s2_;
    return 0;
  }
  Int low() const {
    if (t1_ < 293.0) return s1_;
    if (t2_ < 293.0) return s2_;
    return 0;
  }

 private:
  VecView<const Real> props_;
  Int s1_ = 1, s2_ = 1;
  Real t1_ = 0.0, t2_ = 0.0;
};

bool unusable(const char* what) {
  record_error(kError, what);
  return false;
}

// A temperature law that cannot be applied leaves the blended set values and
// is noted.
bool law_not_applied(const char* what) {
  record_error(kNote, what);
  return false;
}

bool missing_reference() { return law_not_applied("No resin property set at the reference 293.15 K."); }
bool missing_low() { return law_not_applied("No resin property set below 293 K for its law."); }
bool law_too_short() { return law_not_applied("props too short for the resin temperature law."); }

// The modulus by the temperature law starting at position `base`. `e` holds
// the blended modulus on entry; at T_lin exactly it is kept, or replaced by the
// low set's modulus with `tlin_takes_low`. False (e unchanged, a note
// recorded) when the vector or its sets cannot serve the law.
bool law_modulus(Real& e, VecView<const Real> props, Int nprops, Int base, const PropertySets& sets, Real temp,
                 bool tlin_takes_low) {
  auto law = [&](Int entry) { return props(base + entry); };
  if (nprops < base + kTQuad) return law_too_short();
  const Int low = sets.low(), ref = sets.reference();
  const Real theta = temp - kCelsiusZero;
  auto quadratic = [&](Real t) { return law(kC2) * t * t + law(kC1) * t + law(kC0); };
  if (temp <= law(kTLow)) {
    if (low == 0) return missing_low();
    e = props(low);
  } else if (temp < law(kTLin)) {
    if (ref == 0) return missing_reference();
    e = (law(kSlope) * theta + law(kIntercept)) * props(ref);
  } else if (temp > law(kTLin) && temp < law(kTQuad)) {
    if (ref == 0) return missing_reference();
    e = quadratic(theta) * props(ref);
  } else if (temp >= law(kTQuad)) {
    if (ref == 0) return missing_reference();
    if (nprops < base + kEInf) return law_too_short();
    const Real plateau = quadratic(law(kTQuad) - kCelsiusZero) * props(ref);
    e = plateau - (plateau - law(kEInf)) * std::exp(-std::pow(theta / (law(kTExp) - kCelsiusZero), law(kPower)));
  } else if (tlin_takes_low) {  // temp == T_lin
    if (low == 0) return missing_low();
    e = props(low);
  }
  return true;
}

struct ResinValues {
  Real e, nu, num, gamma, degr, xt, xc, np, a_woehler, exp_woehler;
};

// The property vector and the temperature of a resin routine: sets held
// beyond their temperatures would make any temperature look like one of them.
bool resin_inputs_finite(const Real* props, Int nprops, const Real* temp, const char* routine) {
  return finite_inputs({{props, nprops, "props"}, {temp, 1, "temp"}}, routine);
}

bool resin_properties(ResinValues& r, const Real* props_data, Int nprops, const Real* temp_in, Int noel,
                      const char* routine) {
  if (nprops < kResinDegr) return unusable("props too short for two resin property sets.");
  if (!resin_inputs_finite(props_data, nprops, temp_in, routine)) return false;
  const Real temp = *temp_in;
  const auto props = vec(props_data, nprops);
  const bool trace = noel == debugdata::edebug;
  const PropertySets sets(props, kResinSet);
  if (trace) {
    trace_value("temp", temp);
    trace_value("T1", sets.t1());
    trace_value("T2", sets.t2());
  }
  Real e = sets.at(1, temp);
  if (trace) trace_value(sets.below(temp) ? "E1 =" : sets.above(temp) ? "E2 =" : "E =", e);
  if (nprops >= kResinLawFrom && temp > kReferenceTemperature)
    law_modulus(e, props, nprops, kResinLaw, sets, temp, false);
  if (trace) trace_value("E =", e);
  r.e = e;
  r.nu = sets.at(2, temp);
  r.num = sets.at(3, temp);
  r.xt = sets.at(4, temp);
  r.np = sets.at(5, temp);
  r.gamma = sets.at(6, temp);
  r.xc = sets.at(7, temp) * r.xt;
  r.a_woehler = sets.at(8, temp);
  r.exp_woehler = sets.at(9, temp);
  r.degr = props(kResinDegr);
  return true;
}

// Softening coefficient of a curve of the material record at a strain.
bool softening(Real& alpha, const Allocatable<Real, 3>& curve, Int ndata, Real strain, Real temp) {
  return curve_value(alpha, curve.data(), curve.extent(0), curve.extent(1), curve.extent(2), ndata, 2, strain,
                     temp, false);
}

// temp limited to the range of the material's table temperatures.
Real table_temperature(Real temp) {
  const auto& temperatures = materialdata::temperatures;
  const Int n = static_cast<Int>(temperatures.size());
  if (n < 1) return temp;
  const Real lowest = temperatures(1), highest = temperatures(n);
  return temp < lowest ? lowest : (temp > highest ? highest : temp);
}

template <class... T>
void zero_all(T*... out) {
  ((*out = 0.0), ...);
}

}  // namespace

void GetResinProperties(Real* e, Real* nu, Real* num, Real* gamma, Real* degr, Real* xt, Real* xc, Real* np,
                        Real* a_woehler, Real* exp_woehler, const Real* props, const Real* temp, const Int* noel,
                        const Int* nprops) {
  ResinValues r{};
  if (!resin_properties(r, props, *nprops, temp, *noel, "GetResinProperties")) r = ResinValues{};
  *e = r.e;
  *nu = r.nu;
  *num = r.num;
  *gamma = r.gamma;
  *degr = r.degr;
  *xt = r.xt;
  *xc = r.xc;
  *np = r.np;
  *a_woehler = r.a_woehler;
  *exp_woehler = r.exp_woehler;
}

void GetResinPlasticProperties(Real* et, Real* ec, Real* g, Real* nut, Real* nuc, Real* a0, Real* a1,
                               Real* alpha, Real* degr, Real* xt, Real* xc, Real* np, Real* a_woehler,
                               Real* exp_woehler, const Real* props_data, const Real* temp,
                               const Real* eqplaststrain, const Int* nprops) {
  zero_all(et, ec, g, nut, nuc, a0, a1, alpha, degr, xt, xc, np, a_woehler, exp_woehler);
  const Int n = *nprops;
  if (n < kPlasticDegr) {
    unusable("props too short for two resin property sets.");
    return;
  }
  if (!resin_inputs_finite(props_data, n, temp, "GetResinPlasticProperties")) return;
  // A law without plasticity needs no flow curve: without one a0 and a1 are 0.
  const bool flow_curve = materialdata::flowprops.data() != nullptr && materialdata::nflowdata > 0;
  if (flow_curve && !finite_input(eqplaststrain, "eqplaststrain", "GetResinPlasticProperties")) return;
  const auto props = vec(props_data, n);
  const PropertySets sets(props, kPlasticSet);
  const Real t = *temp;
  Real e = sets.at(1, t), e_c = sets.at(2, t), shear = sets.at(3, t);
  // The law scales Ec and G with Et by the reference set; without it, or when
  // the law cannot apply, the three keep their blended values.
  Real e_law = e;
  if (n >= kPlasticLawFrom && law_modulus(e_law, props, n, kPlasticLaw, sets, t, true)) {
    if (const Int ref = sets.reference(); ref == 0) {
      missing_reference();
    } else {
      e = e_law;
      e_c = props(ref + 1) * e / props(ref);
      shear = props(ref + 2) * e / props(ref);
    }
  }
  Real flow_a0 = 0.0, flow_a1 = 0.0;
  if (flow_curve) flow_parameters(flow_a0, flow_a1, *eqplaststrain, t);
  *et = e;
  *ec = e_c;
  *g = shear;
  *nut = sets.at(4, t);
  *nuc = sets.at(5, t);
  *alpha = sets.at(6, t);
  *xt = sets.at(7, t);
  *xc = sets.at(8, t);
  *np = sets.at(9, t);
  *a_woehler = sets.at(10, t);
  *exp_woehler = sets.at(11, t);
  *a0 = flow_a0;
  *a1 = flow_a1;
  *degr = props(kPlasticDegr);
}

void GetResinOrthotropicProperties(Real* e1, Real* e2, Real* e3, Real* nu12, Real* nu13, Real* nu23, Real* nu21,
                                   Real* nu31, Real* nu32, Real* g12, Real* g13, Real* g23, Real* xt, Real* xc,
                                   Real* np, Real* a_woehler, Real* exp_woehler, Real* degr, const Real* props,
                                   const Real* temp, const Real* dt, const Real* stran, const Real* endstran,
                                   const Int* noel, const Real* d, const Int* nprops) {
  zero_all(e1, e2, e3, nu12, nu13, nu23, nu21, nu31, nu32, g12, g13, g23, xt, xc, np, a_woehler, exp_woehler,
           degr);
  // The strain reached softens the moduli; d >= 1 keeps them.
  if (!finite_inputs({{endstran, 6, "endstran"}, {d, 1, "d"}}, "GetResinOrthotropicProperties")) return;
  ResinValues r{};
  if (!resin_properties(r, props, *nprops, temp, *noel, "GetResinOrthotropicProperties")) return;
  const bool trace = *noel == debugdata::edebug;
  if (trace) {
    trace_value("eta", 0.0);
    trace_value("dt", *dt);
  }
  const auto reached = vec(endstran, 6);
  const bool spent = *d >= 1.0 && r.degr < 1.0;  // a failed point keeps its virgin moduli
  const Real tc = table_temperature(*temp);

  Vec<3> modulus;
  for (Int i = 1; i <= 3; ++i) {
    if (trace) TraceRecord().text("endstran(i)").integer(i).real(reached(i)).write();
    Real alpha = 0.0;
    if (!spent) {
      if (!softening(alpha, materialdata::normalprops, materialdata::nnormaldata, reached(i), tc)) return;
      if (trace) trace_value("alpha_0", alpha);
    }
    modulus(i) = reached(i) == 0.0 ? r.e : r.e / (std::abs(reached(i)) * alpha + 1.0);
  }

  Vec<3> shear;
  const Real g0 = r.e / (2.0 * (1.0 + r.nu));
  for (Int k = 1; k <= 3; ++k) {
    Real alpha = 0.0;
    if (!spent) {
      if (!softening(alpha, materialdata::shearprops, materialdata::nsheardata, reached(3 + k), tc)) return;
      if (trace && k == 1) trace_value("alpha 12 ohne vr", alpha);
    }
    shear(k) = g0 / (std::abs(reached(3 + k)) * alpha + 1.0);
  }

  const Real nu = r.nu;
  *e1 = modulus(1);
  *e2 = modulus(2);
  *e3 = modulus(3);
  *nu21 = 2.0 * nu / (modulus(1) / modulus(2) + 1.0);
  *nu12 = 2.0 * nu - *nu21;
  *nu31 = 2.0 * nu / (modulus(1) / modulus(3) + 1.0);
  *nu13 = 2.0 * nu - *nu31;
  *nu32 = 2.0 * nu / (modulus(2) / modulus(3) + 1.0);
  *nu23 = 2.0 * nu - *nu32;
  *g12 = shear(1);
  *g13 = shear(2);
  *g23 = shear(3);
  *xt = r.xt;
  *xc = r.xc;
  *np = r.np;
  *a_woehler = r.a_woehler;
  *exp_woehler = r.exp_woehler;
  *degr = r.degr;
  (void)stran;  // part of the interface, not of the softening
}

}  // namespace qw
