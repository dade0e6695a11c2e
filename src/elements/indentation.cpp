#include "elements/indentation.hpp"

#include <cmath>

namespace qw {

void PIOrvane(Real* a0, const Real* tges, const Real* delarea) {
  *a0 = 0.0009 * *delarea * std::pow(*tges, -0.81);
}

void PISuresh(Real* a0, Real* a1, const Real* amax, const Real* acr, const Real* kcce, const Logical* lbnds,
              const Logical* llesscrit) {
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
  *a0 = *amax > *acr ? *amax * (1.0 - std::pow(*acr / *amax, 0.4)) : 0.0;
}

void PITanSunLinear(Real* a0, const Real* amax, const Real* acr, const Real* ksc) {
  *a0 = *amax > *acr ? (*amax - *acr) * *ksc : 0.0;
}

}  // namespace qw
