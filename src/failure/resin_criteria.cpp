#include "failure/resin_criteria.hpp"

#include <cmath>

#include "core/finite_input.hpp"
#include "failure/strength_check.hpp"
#include "mechanics/stress_measures.hpp"

namespace qw {

namespace {

constexpr Real kInvSqrt3 = 0.5773502691896258;
constexpr Real kTwoInvSqrt3 = 1.1547005383792517;
constexpr Real kThird = 0.3333333333333333;

// The damage never exceeds 1; an undefined value stays undefined.
Real cap_at_one(Real x) { return x > 1.0 ? 1.0 : x; }

// The larger value, the kept one when the new value is undefined.
Real raised(Real kept, Real value) { return value > kept ? value : kept; }

Real mises_of(const Real* stress) {
  const Int six = 6;
  return GetMisesStress(stress, &six);
}

bool resin_strengths_usable(const char* routine, Real xt, Real xc) {
  return StrengthsUsable(routine, {{"xt", xt}, {"xc", xc}});
}

// A refused stress sets `index` (when given) to NaN and leaves d as it came.
bool resin_stress_usable(const char* routine, Real* index, const Real* stress) {
  return StressVectorUsable(routine, index, "stress", stress, 6);
}

// The damage d that comes in is raised, clamped and capped: one that is not
// finite would come back as a plausible 0 or 1. Refused, it stays as it came.
bool resin_damage_usable(const char* routine, const Real* d) { return finite_input(d, "d", routine); }

}  // namespace

// A refused strength leaves the damage d as it came (it never falls) and
// zeroes the other results; a refused stress leaves d as it came too and
// gives NaN for the other results (GPHa, whose d is an output only: NaN for
// all but life).

void GPDruckerPrager(const Real* stress, const Real* xt, const Real* xc, Real* d, Real* di1) {
  if (!resin_stress_usable("GPDruckerPrager", di1, stress)) return;
  if (!resin_strengths_usable("GPDruckerPrager", *xt, *xc) || !resin_damage_usable("GPDruckerPrager", d)) {
    *di1 = 0.0;
    return;
  }
  const Real sum = *xt + *xc;
  const Real mises = mises_of(stress);
  const Real i1 = FirstStressInvariant(stress);
  *di1 = (*xt - *xc) / sum * kInvSqrt3 * i1 + *xt * *xc / sum * kTwoInvSqrt3 - std::sqrt(mises * mises * kThird);
  // di1 is a distance in stress units, so a band on it would depend on the
  // unit system; the point has failed once the cone's own index, 1 at both
  // uniaxial strengths, reaches 1 (di1 <= 0 up to rounding).
  const Real index = (sum * mises - (*xt - *xc) * i1) / (2.0 * *xt * *xc);
  if (index >= 1.0) {
    *d = 1.0;
  } else if (*d < 0.0) {
    *d = 0.0;
  }
}

void GPBauwens(const Real* stress, const Real* xt, const Real* xc, Real* d) {
  if (!resin_stress_usable("GPBauwens", nullptr, stress)) return;
  if (!resin_strengths_usable("GPBauwens", *xt, *xc) || !resin_damage_usable("GPBauwens", d)) return;
  const Real f = 0.5 * (1.0 / *xt + 1.0 / *xc) * mises_of(stress) +
                 0.5 * (1.0 / *xt - 1.0 / *xc) * FirstStressInvariant(stress);
  *d = cap_at_one(raised(*d, f));
}

void GPRaghava(const Real* stress, const Real* xt, const Real* xc, Real* d) {
  if (!resin_stress_usable("GPRaghava", nullptr, stress)) return;
  if (!resin_strengths_usable("GPRaghava", *xt, *xc) || !resin_damage_usable("GPRaghava", d)) return;
  const Real mises = mises_of(stress);
  const Real f = (1.0 / *xt - 1.0 / *xc) * FirstStressInvariant(stress) + mises * mises / (*xt * *xc);
  *d = cap_at_one(raised(raised(0.0, *d), f));
}

void GPHa(const Real* stress, const Real* xt, const Real* xc, const Real* np, Real* d, Real* di1,
          Real* dmises, Real* i1cr, Real* misescr, Real* life) {
  if (!resin_stress_usable("GPHa", d, stress)) {
    *di1 = *dmises = *i1cr = *misescr = *d;
    return;
  }
  // An infinite exponent takes every power to 0, 1 or infinity.
  if (!resin_strengths_usable("GPHa", *xt, *xc) || !finite_input(np, "np", "GPHa")) {
    *d = *di1 = *dmises = *i1cr = *misescr = 0.0;
    return;
  }
  const Real r = *xc / *xt, n = *np;
  const Real rn = std::pow(r, n);
  *misescr = *xt * std::pow((rn + r) / (r + 1.0), 1.0 / n);
  *i1cr = *xt * (rn + r) / (rn - 1.0);
  *dmises = std::pow(mises_of(stress) / *misescr, n);
  *di1 = FirstStressInvariant(stress) / *i1cr;
  *d = cap_at_one(*dmises + *di1);
  if (*d >= 1.0) *life = 1.0;
}

}  // namespace qw
