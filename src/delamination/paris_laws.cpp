#include "delamination/paris_laws.hpp"

#include <cmath>

namespace qw {

void GrowthRateParis(const Real* deltag, Real* dadn, const Real* cf, const Real* nf) {
  *dadn = std::pow(*deltag, *nf) * *cf;
}

void GrowthInitiationParis(Real* deltag, Real* n, const Real* c1, const Real* c2) {
  if (*n < 0.0)
    *n = std::pow(*c1 / *deltag, *c2);
  else
    *deltag = *c1 * std::pow(*n, 1.0 / *c2);
}

}  // namespace qw
