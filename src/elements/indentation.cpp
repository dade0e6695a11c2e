#include "elements/indentation.hpp"

#include <cmath>
#include <string_view>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"

namespace qw {

namespace {

// Indentation depths are finite and not negative (a negative ratio has no
// real power); otherwise records the error of the law named in `in_law` and
// gives false.
bool depths_usable(Real amax, Real acr, std::string_view in_law) {
  auto depth = [](Real a) { return a >= 0.0 && std::isfinite(a); };
  if (depth(amax) && depth(acr)) return true;
  record_error(kError, "Indentation depth negative or not finite", in_law, {}, {amax, acr});
  return false;
}

}  // namespace

void PIOrvane(Real* a0, const Real* tges, const Real* delarea) {
  if (!(*tges > 0.0)) {   // a power of a thickness that is not positive is not finite
    *a0 = 0.0;
    record_error(kError, "Laminate thickness not positive", " in PIOrvane.", {}, {*tges, 0.0});
    return;
  }
  if (!finite_input(tges, "tges", "PIOrvane")) {  // its power would be 0
    *a0 = 0.0;
    return;
  }
  if (!(*delarea >= 0.0 && std::isfinite(*delarea))) {  // an area is a finite, non-negative number
    *a0 = 0.0;
    record_error(kError, "Delaminated area negative or not finite", " in PIOrvane.", {}, {*delarea, 0.0});
    return;
  }
  *a0 = 0.0009 * *delarea * std::pow(*tges, -0.81);
}

void PISuresh(Real* a0, Real* a1, const Real* amax, const Real* acr, const Real* kcce, const Logical* lbnds,
              const Logical* llesscrit) {
  if (!depths_usable(*amax, *acr, " in PISuresh.")) {
    *a0 = 0.0;
    *a1 = 0.0;
    return;
  }
  const bool beyond = *llesscrit != 0 && *amax > *acr;
  if (*lbnds != 0) {
    constexpr Real kBoundCoefficient = 0.667;
    *a1 = beyond ? *amax - *acr : 0.0;
    *a0 = beyond ? (1.0 - kBoundCoefficient) * (*amax - *acr) : 0.0;
  } else {
    *a1 = -1.0;
    *a0 = beyond ? (1.0 - *kcce) * (*amax - *acr) : 0.0;
  }
}

void PITanSunNonLinear(Real* a0, const Real* amax, const Real* acr) {
  if (!depths_usable(*amax, *acr, " in PITanSunNonLinear.")) {
    *a0 = 0.0;
    return;
  }
  *a0 = *amax > *acr ? *amax * (1.0 - std::pow(*acr / *amax, 0.4)) : 0.0;
}

void PITanSunLinear(Real* a0, const Real* amax, const Real* acr, const Real* ksc) {
  if (!depths_usable(*amax, *acr, " in PITanSunLinear.")) {
    *a0 = 0.0;
    return;
  }
  *a0 = *amax > *acr ? (*amax - *acr) * *ksc : 0.0;
}

}  // namespace qw
