/*
 * Computes delamination-onset efforts at a ply interface from through-thickness normal and
 * interlaminar shear stresses divided by strengths. Each function first zeroes rdel and returns
 * early unless the stress and strength checks pass. The normal stress is divided by the tensile
 * strength when it is positive and by the compressive one otherwise. The two-ply forms combine the
 * lower ply's s22 and s13 with the upper ply's s23.
 */
#include "failure/delamination_criteria.hpp"

#include <algorithm>
#include <cmath>

#include "core/finite_input.hpp"
#include "core/scalar_math.hpp"
#include "failure/action_plane.hpp"
#include "failure/strength_check.hpp"

namespace qw {

namespace {

// Normal strengths by the sign of the normal stress: a zero stress takes the
// compressive one.
Real by_sign(Real stress, Real tension, Real compression) { return stress > 0.0 ? tension : compression; }

}  // namespace

void DelLee(Real* rdel, const Real* s33, const Real* s12, const Real* s13, const Real* xt33,
            const Real* xc33, const Real* ilss) {
  *rdel = 0.0;
  // The stress check is also given rdel, so after a refusal rdel holds whatever that check leaves;
  // a refusal by the strength check alone leaves the 0 set above.
  if (!StressesUsable("DelLee", rdel, {{"s33", *s33}, {"s12", *s12}, {"s13", *s13}})) return;
  if (!StrengthsUsable("DelLee", {{"xt33", *xt33}, {"xc33", *xc33}, {"ilss", *ilss}})) return;
  // The normal quotient keeps its sign: with shear a compressive s33 never
  // governs; without shear it is the result (negative under compression).
  const Real normal = *s33 / by_sign(*s33, *xt33, *xc33);
  // Example: s33 = -50, xc33 = 200, s12 = 30, s13 = 40 and ilss = 100 give normal -0.25 and shear
  // 0.5, so rdel is 0.5; with s12 = s13 = 0 it would be -0.25.
  const Real shear = std::sqrt(square(*s12) + square(*s13)) / *ilss;
  *rdel = shear == 0.0 ? normal : std::max(shear, normal);
}

void DelOchoaEngblom(Real* rdel, const Real* s33, const Real* s13, const Real* s23, const Real* xt33,
                     const Real* xc33, const Real* ilss) {
  *rdel = 0.0;
  if (!StressesUsable("DelOchoaEngblom", rdel, {{"s33", *s33}, {"s13", *s13}, {"s23", *s23}})) return;
  if (!StrengthsUsable("DelOchoaEngblom", {{"xt33", *xt33}, {"xc33", *xc33}, {"ilss", *ilss}})) return;
  *rdel = std::sqrt((square(*s23) + square(*s13)) / square(*ilss) + square(*s33 / by_sign(*s33, *xt33, *xc33)));
}

void DelHashin(Real* rdel, const Real* s33, const Real* s13, const Real* s23, const Real* xt22,
               const Real* xc22, const Real* ilss) {
  *rdel = 0.0;
  if (!StressesUsable("DelHashin", rdel, {{"s33", *s33}, {"s13", *s13}, {"s23", *s23}})) return;
  if (!StrengthsUsable("DelHashin", {{"xt22", *xt22}, {"xc22", *xc22}, {"ilss", *ilss}})) return;
  *rdel = std::sqrt(square(*s33 / by_sign(*s33, *xt22, *xc22)) + square(*s23 / *ilss) + square(*s13 / *ilss));
}

void DelPuck(Real* rdel, const Real* s33, const Real* s13, const Real* s23, const Real* xt22,
             const Real* xc22, const Real* ilss, const Real* gp) {
  *rdel = 0.0;
  if (!StressesUsable("DelPuck", rdel, {{"s33", *s33}, {"s13", *s13}, {"s23", *s23}})) return;
  if (!StrengthsUsable("DelPuck", {{"xt22", *xt22}, {"xc22", *xc22}, {"ilss", *ilss}})) return;
  // The same parameters shape the transverse compressive resistance and the exposure, while xt22
  // enters the exposure directly.
  const PuckParameters p = PuckParametersFrom(gp);
  *rdel = PuckActionPlaneExposure(*s33, *s13, *s23, *xt22, PuckTransverseResistance(*xc22, p), *ilss, p);
}

void DelChoiChang(Real* rdel, const Real* s22l, const Real* s13l, const Real* s23u, const Real* xt22l,
                  const Real* xc22l, const Real* ilssl, const Real* ilssu, const Real* da) {
  *rdel = 0.0;
  if (!StressesUsable("DelChoiChang", rdel, {{"s22l", *s22l}, {"s13l", *s13l}, {"s23u", *s23u}})) return;
  if (!StrengthsUsable("DelChoiChang", {{"xt22l", *xt22l}, {"xc22l", *xc22l}, {"ilssl", *ilssl}, {"ilssu", *ilssu}}))
    return;
  // Example: s22l/y = 0.5, s23u/ilssu = 0.5, s13l = 0 and da at 1.8 give sqrt(1.8 × 0.5) ≈ 0.95.
  const Real y = by_sign(*s22l, *xt22l, *xc22l);
  *rdel = std::sqrt(opt(da, 1.8) * (square(*s23u / *ilssu) + square(*s22l / y) + square(*s13l / *ilssl)));
}

void DelChai(Real* rdel, const Real* s22l, const Real* s13l, const Real* s23u, const Real* xt22l,
             const Real* xc22l, const Real* x23u, const Real* ilssl, const Real* df1, const Real* df2,
             const Real* df3) {
  *rdel = 0.0;
  if (!StressesUsable("DelChai", rdel, {{"s22l", *s22l}, {"s13l", *s13l}, {"s23u", *s23u}})) return;
  if (!StrengthsUsable("DelChai", {{"xt22l", *xt22l}, {"xc22l", *xc22l}, {"x23u", *x23u}, {"ilssl", *ilssl}})) return;
  // The factors are checked separately from the stresses and strengths; a non-finite factor
  // returns with rdel 0.
  if (!finite_inputs({{df1, 1, "df1"}, {df2, 1, "df2"}, {df3, 1, "df3"}}, "DelChai")) return;
  const Real y = by_sign(*s22l, *xt22l, *xc22l);
  // A v that is not positive, which only a negative factor allows, gives 0 instead of a root; df =
  // (1, 0.5, 0.4) with quotients 0.5, 0.4, 0.2 give v = 0.25 + 0.08 + 0.03 = 0.36 and rdel 0.6.
  const Real v = *df1 * square(*s22l / y) + *df2 * square(*s23u / *x23u) + 1.875 * *df3 * square(*s13l / *ilssl);
  *rdel = v > 0.0 ? std::sqrt(v) : 0.0;
}

}  // namespace qw
