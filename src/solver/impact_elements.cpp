#include "solver/impact_elements.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/array_build.hpp"
#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/records/impact.hpp"
#include "core/records/impactor_column.hpp"
#include "core/records/job.hpp"
#include "elements/contact_law_args.hpp"
#include "elements/contact_laws.hpp"
#include "elements/indentation.hpp"
#include "numerics/cubic_equation.hpp"
#include "numerics/root_finders.hpp"
#include "numerics/table_interpolation.hpp"
#include "solver/impact_element_call.hpp"
#include "solver/impact_element_checks.hpp"
#include "solver/job_control_state.hpp"
#include "solver/point_input_checks.hpp"
#include "solver/truss_elements.hpp"

namespace qw {

namespace {

using impact_element::Call;
using impact_element::StiffnessArgs;
namespace prop = impact_element::prop;
namespace iprop = impact_element::iprop;
namespace sv = impact_element::state;
namespace row = impactor;
namespace cs_row = impact_element::csvars_row;
namespace sarg = stiffness_arg;
namespace larg = law_arg;

// The truss under the impactor carries (almost) nothing: E, rho, A.
constexpr Real kVanishingTruss[3] = {1e-20, 1e-20, 0.001};
constexpr Int kVanishingTrussProps = 3;
constexpr Int kContactForces = 50;   // forces of the stiffness table of contact law 1
constexpr Int kLawArgs = larg::kTableForces - 1 + 2 * kContactForces;
using LawArgs = Vec<kLawArgs>;

// The kind of step kstep, or false when the step kinds are missing or kstep
// lies outside them (the latter recorded).
bool step_kind(Int kstep, Int& kind, bool required, const char* routine) {
  if (!jobdata::stepid.allocated()) {
    if (required) record_error(kError, std::string(routine) + ": the job has not started (no step kinds)");
    return false;
  }
  if (kstep < 1 || kstep > jobdata::stepid.extent(0)) {
    record_error(kError, std::string(routine) + ": step number outside the step kinds of the job", {},
                 {kstep, 0});
    return false;
  }
  kind = jobdata::stepid(kstep);
  return true;
}

// Argument vector of ContactStiffness from the element properties; the
// entries of the unloading law and the pressing force stay 0 until set.
StiffnessArgs stiffness_args(VecView<const Real> P) {
  StiffnessArgs cs;
  cs(sarg::kImpactorRadius) = P(prop::kRadius);
  cs(sarg::kLength) = P(prop::kSecondDimension);
  cs(sarg::kImpactorModulus) = P(prop::kImpactorModulus);
  cs(sarg::kImpactorPoisson) = P(prop::kImpactorPoisson);
  cs(sarg::kCurvature) = P(prop::kCurvature);
  cs(sarg::kCurvature + 1) = P(prop::kCurvature + 1);
  cs(sarg::kTargetModulus) = P(prop::kTargetModulus);
  cs(sarg::kTargetPoisson) = P(prop::kTargetPoisson);
  return cs;
}

void stiffness(const StiffnessArgs& cs, Int flag, Real& k, Real& eeff) {
  const Int n = impact_element::kStiffnessArgs;
  k = 0.0;
  eeff = 0.0;
  ContactStiffness(cs.data(), &flag, &k, &eeff, &n);
}

// Contact radius and indentation depth of the force F.
void radius_and_depth(Real F, Real eeff, VecView<const Real> P, Int icsflag, Real& r, Real& d) {
  const Real rargs[4] = {F, eeff, P(prop::kRadius), 2.0 * P(prop::kSecondDimension)};
  const Real dargs[4] = {F, P(prop::kRadius), eeff, 0.0};
  const Int n = 4, hertz = kContactHertz;
  r = ContactRadius(rargs, &icsflag, &n);
  d = ContactDepth(dargs, &hertz, &n);
}

void invalid_root_finding() { record_error(kSevere, "Error: Invalid root finding procedure"); }

// Valid column j of csvars for the impactor: 1 .. nimp.
bool impactor_column(Int j, const char* routine) {
  if (j >= 1 && j <= loaddata::nimp) return true;
  record_error(kError, std::string(routine) + ": impactor column outside 1 .. nimp", {}, {j, loaddata::nimp});
  return false;
}

// ---------------------------------------------------------------- implicit element

// The elongation of the element along its axis, which is the target's
// displacement at the impact point, its increment over the call, and whether
// the call belongs to a dynamic analysis: by the procedure lflags(1) and the
// request lflags(3), a normal call records the elongation, a perturbation
// call its increment.
void axial_motion(Call& c, const Real* coords, Int mcrd, const Real* u, const Real* du, Int mlvarx, Int nrhs,
                  const Int* lflags) {
  Real te[12], ue[2] = {}, due[2] = {};
  TrussDirections(te, coords, mcrd);
  const auto T = mat(te, 2, 6);
  const auto DU = mat(du, mlvarx, nrhs);
  for (int j = 1; j <= 6; ++j) {
    ue[0] += T(1, j) * u[j - 1];
    ue[1] += T(2, j) * u[j - 1];
    due[0] += T(1, j) * DU(j, 1);
    due[1] += T(2, j) * DU(j, 1);
  }
  c.de = due[1] - due[0];
  const Int procedure = lflags[0], request = lflags[2];
  if (request == 1 && (procedure == 1 || procedure == 2 || procedure == 11 || procedure == 12)) {
    c.svars(sv::kElongation) = ue[1] - ue[0];
    c.dynamic = procedure == 11 || procedure == 12;
  } else if (request == 100 && (procedure == 1 || procedure == 2)) {
    c.svars(sv::kElongation) = c.de;
  }
}

// At an initialisation (a step of kind 0, kinc != 0) the impactor starts at
// its gap with the velocity of its impact energy and the element's records
// restart; otherwise the impactor's motion is that of its column.
void start_impactor(Call& c) {
  const auto P = c.props;
  const auto C = c.cprops;
  const auto S = c.svars;
  c.t0 = std::max(P(prop::kStart), 0.0);
  c.u0 = std::min(P(prop::kStart), 0.0);
  if (c.kind == kStepInitialization && c.kinc != 0) {
    for (Int e = sv::kTargetCompliance; e <= sv::kReserved; ++e) S(e) = 0.0;
    C(row::kMass) = P(prop::kMass);
    C(row::kDimensions) = P(prop::kRadius);
    C(row::kDimensions + 1) = P(prop::kSecondDimension);
    S(sv::kGravityTerm) = C(row::kAcceleration);
    C(row::kDisplacement) = c.u0;
    C(row::kVelocity) = std::sqrt(2.0 * P(prop::kEnergy) / P(prop::kMass));
    c.u = c.u0;
    c.v = C(row::kVelocity);
    c.m = P(prop::kMass);
  } else {
    c.u = C(row::kDisplacement);
    c.v = C(row::kVelocity);
    c.m = C(row::kMass);
  }
}

// The time-integration parameters go to the impactor's column (zero before
// the start time: no motion yet); the call keeps its own for the impactor's
// compliance over the increment.
void integration_parameters(Call& c, const Real* params) {
  const auto C = c.cprops;
  c.alpha = params[0];
  c.beta = params[1];
  c.gamma = params[2];
  if (C(row::kIntegration) != c.alpha || C(row::kIntegration + 1) != c.beta || C(row::kIntegration + 2) != c.gamma) {
    C(row::kIntegration) = c.alpha;
    C(row::kIntegration + 1) = c.beta;
    C(row::kIntegration + 2) = c.gamma;
  }
  if (c.t0 > c.time[0]) C(row::kIntegration) = C(row::kIntegration + 1) = C(row::kIntegration + 2) = 0.0;
  c.wiun = (1.0 + c.alpha) * c.beta * c.dt * c.dt / c.m;
}

// Structural-response step, a dynamic call: a unit force on the target until
// it has answered (the recorded response non-zero), with its contact radius.
void apply_unit_force(Call& c) {
  const auto C = c.cprops;
  if (!c.dynamic) {
    C(row::kForce) = C(row::kRadius) = 0.0;
    return;
  }
  const Real f1 = C(row::kUnitResponse) == 0.0 ? 1.0 : 0.0;
  StiffnessArgs cs = c.csprops;
  cs(sarg::kForce) = 1.0;
  Real k = 0.0, eeff = 0.0, d = 0.0;
  stiffness(cs, c.icsflag, k, eeff);
  C(row::kForce) = f1;
  radius_and_depth(f1, eeff, c.props, c.icsflag, C(row::kRadius), d);
}

// Once the target answers the unit force, its response is recorded: without
// a table, the answer itself (or the compliance csvars already keeps for the
// impactor); with a table, one answer per time increment of the table, the
// host cutting the increment back (pnewdt) to the next table increment until
// every one is recorded. False when the impactor's column lies outside the job.
bool record_response(Call& c) {
  const auto C = c.cprops;
  if (!(C(row::kUnitResponse) == 0.0 && c.svars(sv::kElongation) != 0.0)) return true;
  C(row::kForce) = C(row::kRadius) = 0.0;
  const Int j = static_cast<Int>(C(row::kNumber));
  if (!impactor_column(j, "UEL_Impact")) return false;
  auto& csvars = impactdata::csvars;
  const Int n = impact_element::table_rows(c.nsvars);
  if (n == 0) {
    C(row::kUnitResponse) = c.svars(sv::kElongation);
    C(row::kTableEnd) = kHuge;
    if (csvars.allocated() && csvars.extent(0) >= cs_row::kCompliance && csvars.extent(1) >= j)
      C(row::kUnitResponse) = csvars(cs_row::kCompliance, j);
    *c.pnewdt = 0.8;
    return true;
  }
  // The impactor's column: n time increments from dt down to the table's end,
  // then the n responses.
  if (!csvars.allocated() || csvars.extent(0) != 2 * n || csvars.extent(1) < loaddata::nimp) {
    csvars.reallocate(2 * n, loaddata::nimp);
  }
  bool empty = true;
  for (Int i = 1; i <= 2 * n; ++i) empty = empty && csvars(i, j) == 0.0;
  if (empty) {
    const Int nn = n;
    Linspace(&csvars(cs_row::kIncrements, j), &c.dt, &C(row::kTableEnd), &nn, nullptr);
  }
  Int first_free = 0;
  for (Int i = 1; i <= 2 * n && first_free == 0; ++i)
    if (csvars(i, j) == 0.0) first_free = i;
  bool finished = true;
  // A zero among the increments themselves leaves nothing to record against.
  if (first_free > n) {
    const Int recorded = first_free - n;   // the increment this response belongs to
    csvars(first_free, j) = c.svars(sv::kElongation);
    // The next increment of the table, as a fraction of this one.
    const Real q = csvars(std::min(recorded + 1, n), j) / csvars(recorded, j);
    if (q < 1.0) {
      *c.pnewdt = q;
      finished = false;
    }
  }
  if (finished) {
    C(row::kTableEnd) = kHuge;
    C(row::kUnitResponse) = csvars(cs_row::kIncrements, j);
    *c.pnewdt = 0.8;
  }
  return true;
}

// The element keeps the first recorded response, the impactor's column and,
// with a table, the impactor's table of csvars in its own state.
void keep_response(Call& c) {
  const auto C = c.cprops;
  const auto S = c.svars;
  if (S(sv::kTargetCompliance) != 0.0) return;
  S(sv::kTargetCompliance) = C(row::kUnitResponse);
  S(sv::kImpactorColumn) = C(row::kNumber);
  const auto& csvars = impactdata::csvars;
  const Int j = static_cast<Int>(C(row::kNumber));
  if (csvars.allocated() && c.nsvars > sv::kImplicitLength && j >= 1 && j <= csvars.extent(1)) {
    const Int rows = std::min<Int>(c.nsvars - sv::kImplicitLength, csvars.extent(0));
    for (Int i = 1; i <= rows; ++i) S(sv::kTable + i - 1) = csvars(i, j);
  }
}

// Structural-response step: the unit force and the recording of the target.
void structural_response(Call& c) {
  apply_unit_force(c);
  if (!record_response(c)) return;
  keep_response(c);
}

// The target's compliance wpun: the recorded response, or with a table its
// value at the call's time increment.
void target_compliance(Call& c) {
  const auto S = c.svars;
  const Int n = impact_element::table_rows(c.nsvars);
  c.wpun = S(sv::kTargetCompliance);
  if (c.kinc == 0 || n == 0) return;
  // The table read backwards, so that the increments rise.
  std::vector<Real> increments(n), responses(n);
  for (Int i = 1; i <= n; ++i) {
    increments[i - 1] = S(sv::kTable + n - i);
    responses[i - 1] = S(sv::kTable + 2 * n - i);
  }
  const Int one = 1;
  cubichermitianinterpolation(&S(sv::kInterpolatedCompliance), increments.data(), responses.data(), &c.dt, &n,
                              &one);
  c.wpun = S(sv::kInterpolatedCompliance);
}

// The target's displacement reference wpn of the increment: the first call
// that sees the element move fixes it in the impactor's column; before that,
// the elongation of the last stored call.
void target_reference(Call& c) {
  const auto C = c.cprops;
  c.wpn = c.svars(sv::kStoredElongation);
  if (c.kinc > 1 && c.de != 0.0) {
    if (C(row::kTargetReference) == 0.0) C(row::kTargetReference) = c.svars(sv::kElongation);
    c.wpn = C(row::kTargetReference);
  }
}

// The impactor's compliance can be overridden by its entry of csvars: a
// negative force in the column that is not the previous force negated hands
// in a compliance, which is kept there. False when the
// impactor's column lies outside the job.
bool compliance_override(Call& c) {
  const auto C = c.cprops;
  if (!(C(row::kPreviousForce) >= 0.0)) return true;
  const Int j = static_cast<Int>(c.svars(sv::kImpactorColumn));
  if (j == 0) return true;  // no structural-response step recorded a column
  if (!impactor_column(j, "UEL_Impact")) return false;
  auto& csvars = impactdata::csvars;
  if (!csvars.allocated() || csvars.extent(0) != cs_row::kCompliance || csvars.extent(1) < loaddata::nimp) {
    csvars.reallocate(cs_row::kCompliance, loaddata::nimp);
  }
  Real& compliance = csvars(cs_row::kCompliance, j);
  if (C(row::kForce) < 0.0 && std::abs(C(row::kForce)) != C(row::kPreviousForce)) {
    compliance = -C(row::kForce);
    C(row::kForce) = 0.0;
    c.wiun = compliance;
  } else if (compliance > 0.0) {
    c.wiun = compliance;
  }
  return true;
}

// The contact force by the bracketed root of the contact law: the force F at
// which the law's stiffness times the indentation left by the impactor's and
// the target's answers to F, to the power p, gives F back. The contact law
// selects the stiffness: 1 a table k(F) of the stiffness flag's law, 2 the
// element's properties, others the power law of the stiffness flag, unloading
// with the permanent indentation once the force has passed its peak.
Real bracketed_force(Call& c, Real k, Real wi) {
  const auto C = c.cprops;
  auto& cs = c.csprops;
  LawArgs cl;
  cl(larg::kImpactorDisplacement) = wi;
  cl(larg::kImpactorCompliance) = c.wiun;
  cl(larg::kTargetDisplacement) = c.wpn;
  cl(larg::kTargetCompliance) = c.wpun;
  Real xub = (wi - c.wpn - kEpsilon) / (c.wiun + c.wpun);
  cs(sarg::kPeakForce) = C(row::kPeakForce);
  cs(sarg::kPeakDepth) = C(row::kPeakDepth);
  Int selector = c.iclflag;
  Real eeff = 0.0;
  if (c.iclflag == 1) {
    cl(larg::kExponent) = 1.0;
    const Real zero = 0.0;
    const Int nforces = kContactForces;
    Linspace(&cl(larg::kTableForces), &zero, &xub, &nforces, nullptr);
    for (Int i = 1; i <= kContactForces; ++i) {
      cs(sarg::kForce) = cl(larg::kTableForces + i - 1);
      stiffness(cs, c.icsflag, cl(larg::kTableForces + kContactForces + i - 1), eeff);
    }
  } else if (c.iclflag == 2) {
    Real unused = 0.0;
    stiffness(cs, c.icsflag, unused, eeff);
    cl(larg::kStiffness) = c.props(prop::kLawStiffness);
    cl(larg::kExponent) = c.nprops > prop::kLawExponent - 1 ? c.props(prop::kLawExponent) : 0.0;
  } else {
    // The plain power law with k = args(1): ContactLaw knows it as selector 0.
    selector = 0;
    if (C(row::kRebound) == 0.0 || c.icsflag == 0) {
      cl(larg::kStiffness) = k;
      cl(larg::kExponent) = 1.5;
    } else {
      Real a0 = 0.0;
      PITanSunNonLinear(&a0, &C(row::kPeakDepth), &c.props(prop::kCriticalDepth));
      const Real p = (C(row::kPeakForce) == c.svars(sv::kPeakForce)) ? 2.5 : 1.5;
      cl(larg::kExponent) = p;
      cl(larg::kPermanentDepth) = a0;
      cs(sarg::kExponent) = p;
      cs(sarg::kPermanentDepth) = a0;
      stiffness(cs, kContactPowerUnloading, cl(larg::kStiffness), eeff);
      if (a0 != 0.0) xub -= a0 / (c.wiun + c.wpun);
    }
  }
  Real force = 0.0;
  const Real x1 = 0.0, xacc = 0.001;
  const Int maxit = 100, na = kLawArgs;
  Int istat = 0;
  bdsafe(ContactLaw, &x1, &xub, &force, cl.data(), &xacc, &maxit, &na, &selector, &istat);
  return force;
}

// A dynamic call: the impactor's displacement wi predicted for a zero contact
// force decides contact. In contact the force follows the root-finding flag
// (0 the column's force, 1 the Hertz law as a cubic in the square root of the
// indentation, 2 the bracketed root of the contact law) and gives its contact
// radius and indentation depth; apart, there is no contact. A call at kinc 0,
// or with wi = wpn, keeps the column's contact.
void contact(Call& c) {
  const auto C = c.cprops;
  const Real dt = c.dt;
  const Real wi = c.u + c.v * dt + (0.5 - c.beta) * dt * dt * C(row::kAcceleration) +
                  c.beta * dt * dt * c.svars(sv::kGravityTerm) -
                  c.alpha * c.beta * dt * dt * C(row::kPreviousForce) / c.m;
  if (wi > c.wpn && c.kinc != 0) {
    Real k = 0.0, eeff = 0.0;
    stiffness(c.csprops, c.icsflag, k, eeff);
    if (c.irfflag == 0) {
      c.force = C(row::kForce);
    } else if (c.irfflag == 1) {
      const Real compliance = -c.wiun - c.wpun;
      const Real b3 = -1.0 / compliance, d3 = (wi - c.wpn) / compliance, zero = 0.0;
      Real x1 = 0.0, x2 = 0.0, x3 = 0.0;
      Solution3PE(&k, &b3, &zero, &d3, &x1, &x2, &x3);
      c.force = k * x3 * x3 * x3;
    } else if (c.irfflag == 2) {
      c.force = bracketed_force(c, k, wi);
    } else {
      invalid_root_finding();
      c.force = 0.0;
    }
    radius_and_depth(c.force, eeff, c.props, c.icsflag, c.radius, c.depth);
  } else if (wi < c.wpn && c.kinc != 0) {
    c.force = c.radius = c.depth = 0.0;
  }
}

// The contact of every call goes to the impactor's column, whether or not
// the element moved: the increment end integrates row 1 as the contact force,
// so a call without movement stores the force of its own approach against the
// target reference of the last stored call, as a moving call would.
void store_contact(Call& c) {
  const auto C = c.cprops;
  const auto S = c.svars;
  C(row::kForce) = c.force;
  C(row::kRadius) = c.radius;
  C(row::kDepth) = c.depth;
  S(sv::kStoredElongation) = S(sv::kElongation);
  S(sv::kPeakForce) = std::max(c.force, S(sv::kPeakForce));
}

// Impact step: the compliances and the target's reference, then, once the
// impact has started, the contact of the increment.
void impact_step(Call& c) {
  target_compliance(c);
  target_reference(c);
  if (!compliance_override(c)) return;
  if (c.time[0] < c.t0) return;
  const auto C = c.cprops;
  c.force = C(row::kForce);
  c.radius = C(row::kRadius);
  c.depth = C(row::kDepth);
  if (c.dynamic) contact(c);
  store_contact(c);
}

// The values a call of the implicit element reads, checked before it runs:
// all finite; an impactor and a target that can exist; a time increment
// that does not run backwards, and in a dynamic call what the call divides
// by. False when refused (recorded).
bool implicit_call_valid(const Real* props, Int nprops, const Real* params, Real dt, const Real* time,
                         const Real* coords, Long ncoords, const Real* u, const Real* du, Int ndofel,
                         const Real* svars, Int nsvars, const Real* cprops, const Int* lflags, Int kstep) {
  using impact_element::values_finite;
  constexpr const char* kRoutine = "UEL_Impact";
  const bool dynamic = (lflags[0] == 11 || lflags[0] == 12) && lflags[2] == 1;
  return impact_element::properties_valid(props, nprops, kRoutine) && values_finite(params, 3, "params", kRoutine) &&
         impact_element::time_increment_valid(dt, dynamic, "dtime", kRoutine) &&
         values_finite(time, 2, "time", kRoutine) && values_finite(coords, ncoords, "coords", kRoutine) &&
         values_finite(u, ndofel, "u", kRoutine) && values_finite(du, ndofel, "du", kRoutine) &&
         values_finite(svars, nsvars, "svars", kRoutine) && values_finite(cprops, row::kRows, "cprops", kRoutine) &&
         (!dynamic || impact_element::dynamic_parameters_valid(params, cprops[row::kMass - 1],
                                                               qw::step_kind(kstep) == kStepImpact, kRoutine));
}

// ---------------------------------------------------------------- explicit element

// The element's elongation, block entry by block entry.
void explicit_elongations(Int nb, const Real* coords, Int nnode, Int ncrd, const Real* u, Int ndofel,
                          MatView<Real> S, const RefusedPoints& refused) {
  const auto U = mat(u, nb, ndofel);
  const auto X = View<const Real, 3>(coords, nb, nnode, ncrd);
  for (Int i = 1; i <= nb; ++i) {
    if (refused(i)) continue;
    Real xyz[6], te[12], ue[2] = {};
    for (int n = 1; n <= 2; ++n)
      for (int c = 1; c <= 3; ++c) xyz[(n - 1) * 3 + c - 1] = X(i, n, c);
    TrussDirections(te, xyz, 3);
    const auto T = mat(te, 2, 6);
    for (int j = 1; j <= 6; ++j) {
      ue[0] += T(1, j) * U(i, j);
      ue[1] += T(2, j) * U(i, j);
    }
    S(i, sv::kElongation) = ue[1] - ue[0];
  }
}

// The values a call of the explicit element reads that the whole block
// shares, checked before it runs: all finite, an impactor and a target that
// can exist, a time increment that does not run backwards, and in a call of
// an impact step that computes the contact (internal forces, lflags(3) 2, of
// explicit dynamics, lflags(1) 17) the impactor's mass in its record. False
// when refused (recorded).
bool explicit_call_valid(const Real* props, Int nprops, Real dtimecur, const Real* time, const Real* cprops,
                         const Int* lflags, Int kstep) {
  using impact_element::values_finite;
  constexpr const char* kRoutine = "VUEL_Impact";
  const bool contact = lflags[0] == 17 && lflags[2] == 2 && qw::step_kind(kstep) == kStepImpact;
  return impact_element::properties_valid(props, nprops, kRoutine) &&
         impact_element::time_increment_valid(dtimecur, false, "dtimecur", kRoutine) &&
         values_finite(time, 2, "time", kRoutine) && values_finite(cprops, row::kRows, "cprops", kRoutine) &&
         (!contact || impact_element::impactor_mass_valid(cprops[row::kMass - 1], kRoutine));
}

// The block entries whose coordinates or displacements are not finite, or,
// in a call for the internal forces (`forces`), whose state the call reads:
// the truss's length and force (1-2), and in a contact call (`contact`) the
// elongation of the last stored contact (15) and the element's peak force
// (17). Each is refused alone (the first recorded), its neighbours run as if
// alone. The truss refuses the same entries, whose current length is not
// finite or whose state 1-2 is not.
RefusedPoints refused_entries(Int nb, const Real* coords, Int nnode, Int ncrd, const Real* u, Int ndofel,
                              const Real* svars, Int nsvars, bool forces, bool contact) {
  RefusedPoints refused(std::max(nb, 0));
  if (nb <= 0 || nnode < 2 || ncrd < 3 || ndofel < 6) return refused;
  const auto U = mat(u, nb, ndofel);
  const auto X = View<const Real, 3>(coords, nb, nnode, ncrd);
  const auto S = mat(svars, nb, std::max(nsvars, 1));
  Int read[4] = {}, nread = 0;
  if (forces && nsvars >= 2) {
    read[nread++] = sv::kTruss;
    read[nread++] = sv::kTruss + 1;
  }
  if (contact && nsvars >= sv::kExplicitLength) {
    read[nread++] = sv::kStoredElongation;
    read[nread++] = sv::kPeakForce;
  }
  for (Int i = 1; i <= nb; ++i) {
    bool finite = true;
    for (Int n = 1; n <= 2; ++n)
      for (Int c = 1; c <= 3; ++c) finite = finite && std::isfinite(X(i, n, c));
    for (Int j = 1; j <= 6; ++j) finite = finite && std::isfinite(U(i, j));
    Int spoilt = 0;  // the first state entry read that is not finite
    for (Int k = 0; k < nread && !spoilt; ++k)
      if (!std::isfinite(S(i, read[k]))) spoilt = read[k];
    if (finite && !spoilt) continue;
    if (!refused.any()) {
      if (!finite)
        record_error(kError, "Non-finite coords or u of entry " + std::to_string(i), " in VUEL_Impact.", {i, 0});
      else
        record_error(kError, "Non-finite svars(" + std::to_string(spoilt) + ") of entry " + std::to_string(i),
                     " in VUEL_Impact.", {i, spoilt});
    }
    refused.refuse(i);
  }
  return refused;
}

// The state and energies of the refused entries, held while the truss runs
// over the block and put back after it, so that an entry refused for its
// state keeps both as they came (the truss alone would update them).
class HeldRows {
 public:
  HeldRows(const RefusedPoints& refused, Int nb, Real* svars, Int nsvars, Real* energy)
      : refused_(refused), nb_(nb), nsvars_(nsvars), svars_(svars), energy_(energy) {
    for_each_value([&](Real& v) { held_.push_back(v); });
  }
  void put_back() {
    std::size_t k = 0;
    for_each_value([&](Real& v) { v = held_[k++]; });
  }

 private:
  template <class F>
  void for_each_value(F&& f) {
    if (!refused_.any() || nb_ <= 0) return;
    const auto S = mat(svars_, nb_, std::max(nsvars_, 1));
    const auto E = mat(energy_, nb_, 12);
    for (Int i = 1; i <= nb_; ++i) {
      if (!refused_(i)) continue;
      for (Int k = 1; k <= nsvars_; ++k) f(S(i, k));
      for (Int k = 1; k <= 12; ++k) f(E(i, k));
    }
  }
  const RefusedPoints& refused_;
  Int nb_, nsvars_;
  Real* svars_;
  Real* energy_;
  std::vector<Real> held_;
};

// A refused entry has no force, mass or stable increment (its state and
// energy are put back as they came, HeldRows).
void clear_refused_entries(const RefusedPoints& refused, Int nb, Int ndofel, Real* rhs, Real* amass,
                           Real* dtimestable) {
  const auto R = mat(rhs, nb, ndofel);
  const auto M = View<Real, 3>(amass, nb, ndofel, ndofel);
  for (Int i = 1; i <= nb; ++i) {
    if (!refused(i)) continue;
    dtimestable[i - 1] = 0.0;
    for (Int p = 1; p <= ndofel; ++p) {
      R(i, p) = 0.0;
      for (Int q = 1; q <= ndofel; ++q) M(i, p, q) = 0.0;
    }
  }
}

// The explicit integration of the impactor's motion, marked in all three
// parameters of its column: -1 central differences, -2 the weighted scheme
// with its velocity weight; 0 before the start time.
void explicit_scheme(VecView<Real> C, VecView<const Real> P, Int nprops, const Int* jprops, Int njprops,
                     Real t0, Real time) {
  const bool weighted = njprops == iprop::kScheme && jprops[iprop::kScheme - 1] != 1;
  const Real mark = weighted ? -2.0 : -1.0;
  if (C(row::kIntegration) != mark || C(row::kIntegration + 1) != mark || C(row::kIntegration + 2) != mark)
    C(row::kIntegration) = C(row::kIntegration + 1) = C(row::kIntegration + 2) = mark;
  if (weighted) C(row::kVelocityWeight) = nprops > prop::kVelocityWeight - 1 ? P(prop::kVelocityWeight) : 0.5;
  if (t0 > time) C(row::kIntegration) = C(row::kIntegration + 1) = C(row::kIntegration + 2) = 0.0;
}

// The contact force of block entry i from the indentation of the impactor's
// displacement wi beyond the elongation wpn of the previous call: 0 the
// column's force, 1 (and 2 before the peak) the Hertz law, 2 after the peak
// the power law of unloading above the permanent dent. Apart, no contact.
void explicit_contact(VecView<Real> C, VecView<const Real> P, MatView<Real> S, Int i, StiffnessArgs& cs,
                      Int irfflag, Int icsflag, Int kinc) {
  const Real wi = C(row::kDisplacement), wpn = S(i, sv::kStoredElongation);
  Real F = C(row::kForce), r = C(row::kRadius), d = C(row::kDepth);
  if (wi > wpn && kinc != 0) {
    Real k = 0.0, eeff = 0.0;
    stiffness(cs, icsflag, k, eeff);
    const bool unloading = irfflag == 2 && C(row::kRebound) != 0.0;
    if (irfflag == 0) {
      F = C(row::kForce);
    } else if (irfflag == 1 || (irfflag == 2 && !unloading)) {
      F = k * std::pow(wi - wpn, 1.5);
    } else if (unloading) {
      const Real amax = C(row::kPeakDepth), acr = P(prop::kCriticalDepth);
      const Real a0 = acr < amax ? amax * (1.0 - std::pow(acr / amax, 0.4)) : 0.0;
      const Real p = (C(row::kPeakForce) == S(i, sv::kPeakForce)) ? 2.5 : 1.5;
      cs(sarg::kExponent) = p;
      cs(sarg::kPeakForce) = C(row::kPeakForce);
      cs(sarg::kPeakDepth) = C(row::kPeakDepth);
      cs(sarg::kPermanentDepth) = a0;
      Real eunused = 0.0;
      stiffness(cs, kContactPowerUnloading, k, eunused);
      // No force while the impactor has not reached the permanent dent
      // (a fractional power of a negative indentation is no number).
      const Real indentation = wi - wpn - a0;
      F = indentation > 0.0 ? k * std::pow(indentation, p) : 0.0;
    } else {
      invalid_root_finding();
      F = 0.0;
    }
    radius_and_depth(F, eeff, P, icsflag, r, d);
  } else if (irfflag != 0) {
    if (wi < wpn && kinc != 0) F = r = d = 0.0;
  } else if (kinc != 0) {
    Real k = 0.0, eeff = 0.0;
    stiffness(cs, icsflag, k, eeff);
    radius_and_depth(F, eeff, P, icsflag, r, d);
  }
  S(i, sv::kStoredElongation) = S(i, sv::kElongation);
  C(row::kForce) = F;
  C(row::kRadius) = r;
  C(row::kDepth) = d;
  S(i, sv::kPeakForce) = std::max(F, S(i, sv::kPeakForce));
}

}  // namespace

void UEL_Impact(Real* rhs, Real* amatrx, Real* svars, Real* energy, const Int* ndofel, const Int* nrhs,
                const Int* nsvars, const Real* props, const Int* nprops, const Real* coords, const Int* mcrd,
                const Int* nnode, const Real* u, const Real* du, const Real* v, const Real* a, const Int* jtype,
                const Real* time, const Real* dtime, const Int* kstep, const Int* kinc, const Int* jelem,
                const Real* params, const Int* ndload, const Int* jdltyp, const Real* adlmag, const Real* predef,
                const Int* npredf, const Int* lflags, const Int* mlvarx, const Real* ddlmag, const Int* mdload,
                Real* pnewdt, const Int* jprops, const Int* njprop, const Real* period, Real* cprops) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  if (!implicit_call_valid(props, *nprops, params, *dtime, time, coords, static_cast<Long>(*mcrd) * *nnode, u, du,
                           std::min(*ndofel, *mlvarx), svars, *nsvars, cprops, lflags, *kstep)) {
    // Refused: no forces and no stiffness; the state, the energies and the
    // impactor's record as they came.
    if (*ndofel > 0) std::fill_n(amatrx, static_cast<Long>(*ndofel) * *ndofel, 0.0);
    if (*mlvarx > 0 && *nrhs > 0) std::fill_n(rhs, static_cast<Long>(*mlvarx) * *nrhs, 0.0);
    return;
  }
  // The element's stiffness, mass and energy: those of the vanishing truss.
  uel_truss(rhs, amatrx, svars, energy, ndofel, nrhs, nsvars, kVanishingTruss, &kVanishingTrussProps, coords,
            mcrd, nnode, u, du, v, a, jtype, time, dtime, kstep, kinc, jelem, params, ndload, jdltyp, adlmag,
            predef, npredf, lflags, mlvarx, ddlmag, mdload, pnewdt, jprops, njprop, period);
  if (!TrussExtentsValid(*ndofel, *nrhs, *nsvars, sv::kImplicitLength, *nprops, *mcrd, *nnode, *mlvarx,
                         "UEL_Impact"))
    return;
  if (*nprops < 12 || *njprop < 3) {
    record_error(kError, "UEL_Impact: needs 12 properties and 3 integer properties", {}, {*nprops, *njprop});
    return;
  }
  Int kind = 0;
  if (!step_kind(*kstep, kind, true, "UEL_Impact")) return;

  Call c{vec(svars, *nsvars), vec(cprops, row::kRows), vec(props, *nprops)};
  c.nsvars = *nsvars;
  c.nprops = *nprops;
  c.kind = kind;
  c.kinc = *kinc;
  c.time = time;
  c.dt = *dtime;
  c.pnewdt = pnewdt;
  c.irfflag = jprops[iprop::kRootFinding - 1];
  c.icsflag = jprops[iprop::kStiffnessFlag - 1];
  c.iclflag = jprops[iprop::kLawFlag - 1];
  c.csprops = stiffness_args(c.props);

  axial_motion(c, coords, *mcrd, u, du, *mlvarx, *nrhs, lflags);
  start_impactor(c);
  integration_parameters(c, params);
  if (kind == kStepStructResponse) structural_response(c);
  if (kind == kStepImpact) impact_step(c);
}

void VUEL_Impact(const Int* nblock, Real* rhs, Real* amass, Real* dtimestable, Real* svars, const Int* nsvars,
                 Real* energy, const Int* nnode, const Int* ndofel, const Real* props, const Int* nprops,
                 const Int* jprops, const Int* njprops, const Real* coords, const Int* ncrd, const Real* u,
                 const Real* du, const Real* v, const Real* a, const Int* jtype, const Int* jelem, const Real* time,
                 const Real* period, const Real* dtimecur, const Real* dtimeprev, const Int* kstep, const Int* kinc,
                 const Int* lflags, const Real* dmassscalefactor, const Real* predef, const Int* npredef,
                 const Int* jdltyp, const Real* adlmag, Real* cprops) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  const Int nb = *nblock;
  if (!explicit_call_valid(props, *nprops, *dtimecur, time, cprops, lflags, *kstep)) {
    // Refused: no forces, masses or stable increments; the state, the
    // energies and the impactor's record as they came.
    if (nb > 0 && *ndofel > 0) {
      std::fill_n(rhs, static_cast<Long>(nb) * *ndofel, 0.0);
      std::fill_n(amass, static_cast<Long>(nb) * *ndofel * *ndofel, 0.0);
      std::fill_n(dtimestable, nb, 0.0);
    }
    return;
  }
  // A call for the internal forces reads the state; one of an impact step
  // from the impactor's start time on computes the contact.
  const bool forces = lflags[0] == 17 && lflags[2] == 2;
  const bool contact = forces && *nprops >= prop::kStart && qw::step_kind(*kstep) == kStepImpact &&
                       std::max(props[prop::kStart - 1], 0.0) <= time[0];
  const RefusedPoints refused =
      refused_entries(nb, coords, *nnode, *ncrd, u, *ndofel, svars, *nsvars, forces, contact);
  HeldRows held(refused, nb, svars, *nsvars, energy);
  vuel_truss(nblock, rhs, amass, dtimestable, svars, nsvars, energy, nnode, ndofel, kVanishingTruss,
             &kVanishingTrussProps, jprops, njprops, coords, ncrd, u, du, v, a, jtype, jelem, time, period,
             dtimecur, dtimeprev, kstep, kinc, lflags, dmassscalefactor, predef, npredef, jdltyp, adlmag);
  if (refused.any()) {
    clear_refused_entries(refused, nb, *ndofel, rhs, amass, dtimestable);
    held.put_back();
  }
  if (lflags[0] != 17 || lflags[2] != 2 || nb <= 0) return;
  if (*nsvars < sv::kExplicitLength || *ndofel < 6 || *nnode < 2 || *ncrd < 3 || *nprops < 12 || *njprops < 3) {
    record_error(kError, "VUEL_Impact: needs 18 state variables, 12 properties and 3 integer properties", {},
                 {*nsvars, *nprops});
    return;
  }
  const auto S = mat(svars, nb, *nsvars);
  explicit_elongations(nb, coords, *nnode, *ncrd, u, *ndofel, S, refused);
  Int kind = 0;
  if (!step_kind(*kstep, kind, false, "VUEL_Impact")) return;

  const auto C = vec(cprops, row::kRows);
  const auto P = vec(props, *nprops);
  const Int irfflag = jprops[iprop::kRootFinding - 1], icsflag = jprops[iprop::kStiffnessFlag - 1];
  // One argument vector for the block: the unloading law of an entry leaves
  // its entries set for the next.
  StiffnessArgs csprops = stiffness_args(P);
  const Real t0 = std::max(P(prop::kStart), 0.0), u0 = std::min(P(prop::kStart), 0.0);
  explicit_scheme(C, P, *nprops, jprops, *njprops, t0, time[0]);

  for (Int i = 1; i <= nb; ++i) {
    if (refused(i)) continue;
    if (kind == kStepInitialization && *kinc != 0) {
      // The impactor starts at its gap with the velocity of its impact energy,
      // the half-step velocity half a step behind.
      C(row::kMass) = P(prop::kMass);
      S(i, sv::kGravityTerm) = C(row::kAcceleration);
      for (Int e = sv::kTargetCompliance; e <= sv::kReserved; ++e) S(i, e) = 0.0;
      C(row::kDimensions) = P(prop::kRadius);
      C(row::kDimensions + 1) = P(prop::kSecondDimension);
      C(row::kDisplacement) = u0;
      C(row::kVelocity) = std::sqrt(2.0 * P(prop::kEnergy) / P(prop::kMass));
      C(row::kHalfStepVelocity) = C(row::kVelocity) - 0.5 * (*dtimecur) * C(row::kAcceleration);
    } else if (kind == kStepImpact && t0 <= time[0]) {
      explicit_contact(C, P, S, i, csprops, irfflag, icsflag, *kinc);
    }
  }
}

}  // namespace qw
