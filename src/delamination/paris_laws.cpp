#include "delamination/paris_laws.hpp"

#include <cmath>

#include "delamination/input_checks.hpp"

namespace qw {

void GrowthRateParis(const Real* deltag, Real* dadn, const Real* cf, const Real* nf) {
  // An infinite exponent or rate would give a rate of 0 in silence.
  if (!finite_inputs("GrowthRateParis", {{"deltag", deltag}, {"cf", cf}, {"nf", nf}})) {
    *dadn = 0.0;
    return;
  }
  // A release rate at or below 0 drives no growth (a negative one is the
  // rounding of an exact 0 where nothing buckles): its power would be NaN
  // for an exponent that is not an integer, a shrinking rate for an odd one.
  *dadn = *deltag > 0.0 ? std::pow(*deltag, *nf) * *cf : 0.0;
}

void GrowthInitiationParis(Real* deltag, Real* n, const Real* c1, const Real* c2) {
  // Refused: both values stay as they came.
  if (!finite_inputs("GrowthInitiationParis", {{"deltag", deltag}, {"n", n}, {"c1", c1}, {"c2", c2}})) return;
  if (*n < 0.0)
    *n = std::pow(*c1 / *deltag, *c2);
  else
    *deltag = *c1 * std::pow(*n, 1.0 / *c2);
}

}  // namespace qw
