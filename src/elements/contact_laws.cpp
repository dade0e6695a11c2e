/*
 * Evaluates the contact laws declared in contact_laws.hpp on a real vector args, read from entry 1
 * through vec. Most routines check in one order: the flag range first, then through holds that
 * numargs reaches the last entry the flag reads, then that the entries it reads are finite, and
 * only then compute. ContactStiffness reuses ContactRadius for the cylinder strip width, and
 * ContactLaw can replace its stiffness with a value interpolated from a table in args.
 */
#include "elements/contact_laws.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "elements/contact_law_args.hpp"
#include "numerics/table_interpolation.hpp"

namespace qw {
namespace {

// Whether args holds the `needed` values that a law reads; records the error naming the routine when not.
bool holds(Int numargs, Int needed, std::string_view routine) {
  // For example, numargs 7 against needed 8 records both numbers and returns false; the caller
  // then gives zero outputs.
  if (numargs >= needed) return true;
  record_error(kError, "Too few values in args of " + std::string(routine) + ",", " the selected flag reads more.",
               {numargs, needed});
  return false;
}

// 1 / ((1 - nu1^2)/E1 + (1 - nu2^2)/E2); the plain target modulus passes nu2 = 0.
Real effective_modulus(Real e1, Real nu1, Real e2, Real nu2) {
  return 1.0 / ((1.0 - nu1 * nu1) / e1 + (1.0 - nu2 * nu2) / e2);
}

// The entries of its argument vector that a contact stiffness law reads.
std::span<const Long> read_by_stiffness_law(Int flag) {
  namespace arg = stiffness_arg;
  // Each list holds just the entries its case below reads, so no more and no fewer are checked;
  // entry 6 is in none, because only entry 5 enters reff.
  static constexpr Long kHertz[] = {arg::kImpactorRadius, arg::kImpactorModulus, arg::kImpactorPoisson,
                                   arg::kCurvature,      arg::kTargetModulus,   arg::kTargetPoisson};
  static constexpr Long kPlainTarget[] = {arg::kImpactorRadius, arg::kImpactorModulus, arg::kImpactorPoisson,
                                         arg::kCurvature, arg::kTargetModulus};
  static constexpr Long kUnloading[] = {arg::kExponent, arg::kPeakForce, arg::kPeakDepth, arg::kPermanentDepth};
  static constexpr Long kUnloadingModulus[] = {arg::kImpactorModulus, arg::kImpactorPoisson, arg::kTargetModulus,
                                              arg::kExponent,        arg::kPeakForce,        arg::kPeakDepth,
                                              arg::kPermanentDepth};
  static constexpr Long kCylinder[] = {arg::kImpactorRadius, arg::kLength,        arg::kImpactorModulus,
                                      arg::kImpactorPoisson, arg::kTargetModulus, arg::kTargetPoisson,
                                      arg::kForce};
  // Only flags 0 to 3 and 6 reach here, because ContactStiffness returns first on any other flag,
  // so the default serves the cylinder.
  switch (flag) {
    case kContactHertz: return kHertz;
    case kContactHertzPlainTarget: return kPlainTarget;
    case kContactPowerUnloading: return kUnloading;
    case 3: return kUnloadingModulus;
    default: return kCylinder;
  }
}

// The trial force and the entries of its argument vector that the contact law
// of `flag` reads: the seven fixed entries, and the stiffness table of flag 1.
bool law_inputs_finite(const Real* xold, const Real* args, Int numargs, Int flag) {
  // The table is the largest even count after the seven fixed entries: numargs 13 gives (13 - 7) /
  // 2 = 3 pairs, so 13 entries are checked; numargs 12 checks 11 and ignores the odd last one.
  const Int table = flag == 1 ? 2 * ((numargs - (law_arg::kTableForces - 1)) / 2) : 0;
  return finite_inputs({{xold, 1, "xold"}, {args, law_arg::kPermanentDepth + table, "args"}}, "ContactLaw");
}

}  // namespace

Real ContactRadius(const Real* args, const Int* cdflag, const Int* numargs) {
  const Int flag = *cdflag;
  // An unknown flag returns kHuge, while a short or non-finite args returns 0.
  if (flag < 0 || flag > 6) {
    record_error(kSevere, "Unknown contact radius flag");
    return kHuge;
  }
  const bool cylinder = flag >= 5;
  // Sphere flags 0 to 4 read entries 1 to 3; cylinder flags also read the length in entry 4.
  if (!holds(*numargs, cylinder ? 4 : 3, "ContactRadius")) return 0.0;
  static constexpr Long kSphere[] = {1, 2, 3}, kCylinder[] = {1, 2, 3, 4};
  if (!finite_entries(args, cylinder ? std::span<const Long>(kCylinder) : kSphere, "args", "ContactRadius")) return 0.0;
  auto a = vec(args, *numargs);
  const Real force = a(1), estar = a(2), radius = a(3);
  if (cylinder) return std::sqrt(4.0 * force * radius / (kPi * a(4) * estar));
  // Example sphere: F = 8, R = 4, E* = 3 gives 3 x 8 x 4 / (4 x 3) = 8, a radius of 2.
  return std::cbrt(3.0 * force * radius / (4.0 * estar));
}

Real ContactDepth(const Real* args, const Int* cdflag, const Int* numargs) {
  const Int flag = *cdflag;
  if (flag < 0 || flag > 2) {
    record_error(kSevere, "Unknown contact depth flag");
    return kHuge;
  }
  if (!holds(*numargs, flag == 2 ? 4 : 3, "ContactDepth")) return 0.0;
  // Flag 2 ignores entries 1 to 3, so a non-finite one there does not block it.
  static constexpr Long kLaw[] = {1, 2, 3}, kLength[] = {4};  // flag 2 reads the length alone
  if (!finite_entries(args, flag == 2 ? std::span<const Long>(kLength) : kLaw, "args", "ContactDepth")) return 0.0;
  auto a = vec(args, *numargs);
  const Real force = a(1), radius = a(2), estar = a(3);
  switch (flag) {
    case 0: return std::cbrt(9.0 * force * force / (16.0 * radius * estar * estar));
    case 1: return force / (2.0 * radius * estar);
    default: return kPi * a(4) / 2.0;
  }
}

// eeff is zeroed before any check, so every early return, and flag 2, reports 0 for it; k is set
// to 0 only when args is short or non-finite.
void ContactStiffness(const Real* args, const Int* csflag, Real* k, Real* eeff, const Int* numargs) {
  *eeff = 0.0;
  const Int flag = *csflag;
  switch (flag) {
    case 4:
      record_error(kSevere, "Goldsmith is not implemented so far.");
      return;
    case 5:
      record_error(kSevere, "Goldsmith + Sun et. al is not implemented so far.");
      return;
    case 0: case 1: case 2: case 3: case kContactCylinder:
      break;
    default:
      record_error(kSevere, "Unknown contact stiffness flag");
      return;
  }
  namespace arg = stiffness_arg;
  // The last entry the flag reads.
  const Int needed = flag == kContactCylinder        ? arg::kForce
                     : flag >= kContactPowerUnloading ? arg::kPermanentDepth
                                                      : arg::kTargetPoisson;
  if (!holds(*numargs, needed, "ContactStiffness")) {
    *k = 0.0;
    return;
  }
  if (!finite_entries(args, read_by_stiffness_law(flag), "args", "ContactStiffness")) {
    *k = 0.0;
    return;
  }
  auto a = vec(args, *numargs);
  const Real r1 = a(arg::kImpactorRadius), length = a(arg::kLength), e1 = a(arg::kImpactorModulus),
             nu1 = a(arg::kImpactorPoisson), curvature = a(arg::kCurvature), e2 = a(arg::kTargetModulus),
             nu2 = a(arg::kTargetPoisson);
  switch (flag) {
    case kContactHertz:
    case kContactHertzPlainTarget: {
      const Real estar = effective_modulus(e1, nu1, e2, flag == kContactHertz ? nu2 : 0.0);
      // A flat target (curvature 0) gives reff = r1; for example estar = 3 and r1 = 4 give k = 4/3
      // x 3 x 2 = 8.
      const Real reff = 1.0 / (1.0 / r1 + curvature);
      *eeff = estar;
      *k = 4.0 / 3.0 * estar * std::sqrt(reff);
      return;
    }
    case kContactPowerUnloading: {
      // Example: fm = 8, alpham = 5, alpha0 = 1, p = 1.5 gives k = 8 / 4^1.5 = 1.
      const Real p = a(arg::kExponent), fm = a(arg::kPeakForce), alpham = a(arg::kPeakDepth),
                 alpha0 = a(arg::kPermanentDepth);
      *k = fm / std::pow(alpham - alpha0, p);
      return;
    }
    case 3: {
      const Real p = a(arg::kExponent), fm = a(arg::kPeakForce), alpham = a(arg::kPeakDepth),
                 alpha0 = a(arg::kPermanentDepth);
      *eeff = effective_modulus(e1, nu1, e2, 0.0);
      *k = std::pow(fm, p - 0.5) * std::pow(alpham, 1.0 - p) / std::pow(alpha0, p + 1.0);
      return;
    }
    default: {  // cylinder of length L pressed by the force args(kForce)
      // Clamping keeps the force positive, so the strip half width is never 0 and ln(length /
      // halfwidth) stays finite.
      const Real force = std::clamp(a(arg::kForce), kEpsilon, kHuge);
      const Real estar = effective_modulus(e1, nu1, e2, nu2);
      *eeff = estar;
      // The half width of the contact strip of a cylinder of this length.
      const Real strip[4] = {force, estar, r1, length};
      // Calls ContactRadius with flag 6 and four entries in its (F, E*, R, L) order; that call
      // runs its own checks.
      const Int cylinder = kContactCylinder, four = 4;
      const Real halfwidth = ContactRadius(strip, &cylinder, &four);
      *k = kPi * length * estar / (std::log(length / halfwidth) + 1.886);
      return;
    }
  }
}

void ContactLaw(Real* fx, Real* dfx, const Real* xold, const Real* args, const Int* numargs, const Int* clflag) {
  namespace arg = law_arg;
  const Int flag = *clflag;
  // An unknown flag writes neither output, so only the NaN reset at the end touches them; a short
  // args gives zeros and also reaches that reset.
  if (flag < 0 || flag > 2) {
    record_error(kSevere, "Unknown contact law flag");
  } else if (!holds(*numargs, arg::kPermanentDepth, "ContactLaw")) {
    *fx = 0.0;
    *dfx = 0.0;
  } else if (!law_inputs_finite(xold, args, *numargs, flag)) {
    *fx = 0.0;
    *dfx = 0.0;
    return;
  } else {
    auto a = vec(args, *numargs);
    Real k = a(arg::kStiffness);
    if (flag == 1) {
      // Stiffness table k(F): ns forces after the fixed entries, then ns stiffness values.
      const Int fixed = arg::kTableForces - 1;
      // Example numargs 13: ns = 3, forces in entries 8 to 10 and stiffness values in entries 11
      // to 13.
      const Int ns = (*numargs - fixed) / 2;
      const Int one = 1;
      Real interpolated = 0.0;
      const Real* forces = args + fixed;
      // Evaluates the table at the single point xold; forces start at args + 7 and the stiffness
      // values begin ns places later.
      cubichermitianinterpolation(&interpolated, forces, forces + ns, xold, &ns, &one);
      if (interpolated > 0.0) k = interpolated;
    }
    const Real wi = a(arg::kImpactorDisplacement), wiun = a(arg::kImpactorCompliance),
               wpn = a(arg::kTargetDisplacement), wpun = a(arg::kTargetCompliance), p = a(arg::kExponent),
               a0 = a(arg::kPermanentDepth);
    const Real compliance = std::abs(wiun + wpun);
    // dfx is d fx / d xold = -k p compliance delta^(p-1) - 1; for example k = 2, p = 1.5, delta =
    // 4 gives fx = 16 - xold.
    const Real delta = wi - wpn - a0 - *xold * compliance;
    *fx = k * std::pow(delta, p) - *xold;
    *dfx = -p * compliance * k * std::pow(delta, p - 1.0) - 1.0;
  }
  // A negative indentation with a fractional exponent gives no number.
  if (std::isnan(*fx)) *fx = 0.0;
  // -1 is the derivative of the -xold term alone, which keeps the derivative nonzero for the root
  // search.
  if (std::isnan(*dfx)) *dfx = -1.0;
}

Real GetHugonoitElasticLimit(const Real* yc, const Real* nu) {
  // An isotropic solid has -1 < nu < 0.5; at 0.5 the limit is infinite.
  if (!(*nu > -1.0 && *nu < 0.5)) {
    record_error(kError, "Poisson ratio outside -1 < nu < 0.5", " in GetHugonoitElasticLimit.", {}, {*nu, 0.0});
    return 0.0;
  }
  // Example yc = 1, nu = 0.25: lateral = 0.5 and 0.75 / 0.25 = 3.
  const Real lateral = 1.0 - 2.0 * *nu;
  return *yc * (1.0 - *nu) / (lateral * lateral);
}

}  // namespace qw
