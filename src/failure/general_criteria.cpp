#include "failure/general_criteria.hpp"

#include <cmath>

#include "failure/strength_sign.hpp"

namespace qw {

void GPMaxNominal(Real* rgp, const Real* s11, const Real* xt11, const Real* xc11) {
  const Real x1 = *s11 <= 0.0 ? *xc11 : *xt11;
  *rgp = std::abs(*s11 / x1);
}

void GPQuadNominal(Real* rgp, const Real* s11, const Real* s12, const Real* s13, const Real* xt11,
                   const Real* x12, const Real* x13) {
  const Real f1 = *s11 / *xt11, f12 = *s12 / *x12, f13 = *s13 / *x13;
  *rgp = std::sqrt(f1 * f1 + f12 * f12 + f13 * f13);
}

void GPLinInteraction(Real* rgp, const Real* s11, const Real* s22, const Real* s12, const Real* xt11,
                      const Real* xc11, const Real* xt22, const Real* xc22, const Real* x12) {
  const Real f1 = *s11 / StrengthBySign(*s11, *xt11, *xc11);
  const Real f2 = *s22 / StrengthBySign(*s22, *xt22, *xc22);
  *rgp = std::abs(f1 + f2 + *s12 / *x12);
}

void GPQuadInteraction(Real* rgp, const Real* s11, const Real* s22, const Real* s12, const Real* xt11,
                       const Real* xc11, const Real* xt22, const Real* xc22, const Real* x12) {
  const Real f1 = *s11 / StrengthBySign(*s11, *xt11, *xc11);
  const Real f2 = *s22 / StrengthBySign(*s22, *xt22, *xc22);
  const Real f12 = *s12 / *x12;
  *rgp = std::sqrt(f1 * f1 + f2 * f2 + f12 * f12);
}

void GPNorrisInteraction(Real* rgp, const Real* s11, const Real* s22, const Real* s12, const Real* xt11,
                         const Real* xc11, const Real* xt22, const Real* xc22, const Real* x12) {
  const Real f1 = *s11 / StrengthBySign(*s11, *xt11, *xc11);
  const Real f2 = *s22 / StrengthBySign(*s22, *xt22, *xc22);
  const Real f12 = *s12 / *x12;
  *rgp = std::sqrt(f1 * f1 - f1 * f2 + f2 * f2 + f12 * f12);
}

void GPYamadaSunInteraction(Real* rgp, const Real* s11, const Real* s12, const Real* s13, const Real* xt11,
                            const Real* xc11, const Real* x12, const Real* x13) {
  const Real f1 = *s11 / StrengthBySign(*s11, *xt11, *xc11);
  const Real f12 = *s12 / *x12, f13 = *s13 / *x13;
  *rgp = std::sqrt(f1 * f1 + f12 * f12 + f13 * f13);
}

}  // namespace qw
