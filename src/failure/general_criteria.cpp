/*
 * Evaluates six ply stress exposures that combine normal and shear ratios without naming a failure
 * mode. Each routine writes 0, checks its stresses (handing over the result), then checks its
 * strengths, and returns early on any refusal before forming the ratios. The three two-axis
 * interaction criteria share one five-strength check. They pick the tension or compression
 * strength for each normal stress from its sign through StrengthBySign.
 */
#include "failure/general_criteria.hpp"

#include <cmath>

#include "failure/strength_check.hpp"
#include "failure/strength_sign.hpp"

namespace qw {

namespace {

// Used by the linear, quadratic and Norris criteria; xc11 and xc22 are checked even when their
// stresses are tensile.
bool interaction_strengths_usable(const char* routine, Real xt11, Real xc11, Real xt22, Real xc22, Real x12) {
  return StrengthsUsable(routine, {{"xt11", xt11}, {"xc11", xc11}, {"xt22", xt22}, {"xc22", xc22}, {"x12", x12}});
}

}  // namespace

void GPMaxNominal(Real* rgp, const Real* s11, const Real* xt11, const Real* xc11) {
  // Only the strength the stress reads is checked. xc11 may carry its sign:
  // the fatigue law passes its negative stored compressive strength, and the
  // quotient is taken by magnitude.
  *rgp = 0.0;
  if (!StressesUsable("GPMaxNominal", rgp, {{"s11", *s11}})) return;
  // A zero stress takes the compression branch, whose quotient is 0 whatever strength it reads.
  const bool compression = *s11 <= 0.0;
  // A negative stored strength passes by magnitude. For example, s11 = -300 with xc11 = -600 is
  // checked as 600 and gives 0.5.
  const bool usable = compression ? StrengthsUsable("GPMaxNominal", {{"xc11", std::abs(*xc11)}})
                                  : StrengthsUsable("GPMaxNominal", {{"xt11", *xt11}});
  if (!usable) return;
  *rgp = std::abs(*s11 / (compression ? *xc11 : *xt11));
}

void GPQuadNominal(Real* rgp, const Real* s11, const Real* s12, const Real* s13, const Real* xt11,
                   const Real* x12, const Real* x13) {
  *rgp = 0.0;
  if (!StressesUsable("GPQuadNominal", rgp, {{"s11", *s11}, {"s12", *s12}, {"s13", *s13}})) return;
  if (!StrengthsUsable("GPQuadNominal", {{"xt11", *xt11}, {"x12", *x12}, {"x13", *x13}})) return;
  // s11 is divided by xt11 whatever its sign, and each ratio is squared, so the result does not
  // depend on the sign of any component.
  const Real f1 = *s11 / *xt11, f12 = *s12 / *x12, f13 = *s13 / *x13;
  *rgp = std::sqrt(f1 * f1 + f12 * f12 + f13 * f13);
}

void GPLinInteraction(Real* rgp, const Real* s11, const Real* s22, const Real* s12, const Real* xt11,
                      const Real* xc11, const Real* xt22, const Real* xc22, const Real* x12) {
  *rgp = 0.0;
  if (!StressesUsable("GPLinInteraction", rgp, {{"s11", *s11}, {"s22", *s22}, {"s12", *s12}})) return;
  if (!interaction_strengths_usable("GPLinInteraction", *xt11, *xc11, *xt22, *xc22, *x12)) return;
  // f1 and f2 keep the signs of their stresses, so tension and compression ratios can cancel. For
  // example, f1 = 0.5, f2 = -0.5 and zero shear give 0.
  const Real f1 = *s11 / StrengthBySign(*s11, *xt11, *xc11);
  const Real f2 = *s22 / StrengthBySign(*s22, *xt22, *xc22);
  // The sign of the in-plane shear is a choice of axes: a shear of either sign
  // adds to the normal ratios.
  *rgp = std::abs(f1 + f2 + std::abs(*s12) / *x12);
}

void GPQuadInteraction(Real* rgp, const Real* s11, const Real* s22, const Real* s12, const Real* xt11,
                       const Real* xc11, const Real* xt22, const Real* xc22, const Real* x12) {
  *rgp = 0.0;
  if (!StressesUsable("GPQuadInteraction", rgp, {{"s11", *s11}, {"s22", *s22}, {"s12", *s12}})) return;
  if (!interaction_strengths_usable("GPQuadInteraction", *xt11, *xc11, *xt22, *xc22, *x12)) return;
  const Real f1 = *s11 / StrengthBySign(*s11, *xt11, *xc11);
  const Real f2 = *s22 / StrengthBySign(*s22, *xt22, *xc22);
  const Real f12 = *s12 / *x12;
  *rgp = std::sqrt(f1 * f1 + f2 * f2 + f12 * f12);
}

void GPNorrisInteraction(Real* rgp, const Real* s11, const Real* s22, const Real* s12, const Real* xt11,
                         const Real* xc11, const Real* xt22, const Real* xc22, const Real* x12) {
  *rgp = 0.0;
  if (!StressesUsable("GPNorrisInteraction", rgp, {{"s11", *s11}, {"s22", *s22}, {"s12", *s12}})) return;
  if (!interaction_strengths_usable("GPNorrisInteraction", *xt11, *xc11, *xt22, *xc22, *x12)) return;
  const Real f1 = *s11 / StrengthBySign(*s11, *xt11, *xc11);
  const Real f2 = *s22 / StrengthBySign(*s22, *xt22, *xc22);
  // The -f1 f2 term lowers the exposure when both normal ratios share a sign. With f1 = f2 = 0.5
  // and no shear this gives sqrt(0.25) = 0.5, where the quadratic criterion gives sqrt(0.5), about
  // 0.71.
  const Real f12 = *s12 / *x12;
  *rgp = std::sqrt(f1 * f1 - f1 * f2 + f2 * f2 + f12 * f12);
}

void GPYamadaSunInteraction(Real* rgp, const Real* s11, const Real* s12, const Real* s13, const Real* xt11,
                            const Real* xc11, const Real* x12, const Real* x13) {
  *rgp = 0.0;
  if (!StressesUsable("GPYamadaSunInteraction", rgp, {{"s11", *s11}, {"s12", *s12}, {"s13", *s13}})) return;
  if (!StrengthsUsable("GPYamadaSunInteraction", {{"xt11", *xt11}, {"xc11", *xc11}, {"x12", *x12}, {"x13", *x13}}))
    return;
  // s22 is not read; only the fibre-direction stress and the two longitudinal shears count.
  const Real f1 = *s11 / StrengthBySign(*s11, *xt11, *xc11);
  const Real f12 = *s12 / *x12, f13 = *s13 / *x13;
  *rgp = std::sqrt(f1 * f1 + f12 * f12 + f13 * f13);
}

}  // namespace qw
