/*
 * Computes four fibre-failure exposures from ply stresses and strengths. Each routine first sets
 * its result to 0. It then returns early if the stress check, which is handed the result pointer,
 * or the strength check refuses an input, so a refused call keeps 0 or whatever the stress check
 * wrote. StrengthBySign picks the tension or compression strength for s11 from its sign.
 * FBChristensen solves a quadratic in the exposure, while FBBahei keeps the largest of several
 * efforts and can report which one it was.
 */
#include "failure/fibre_criteria.hpp"

#include <cmath>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/scalar_math.hpp"
#include "core/small_matrix.hpp"
#include "failure/strength_check.hpp"
#include "failure/strength_sign.hpp"
#include "mechanics/nye_vector.hpp"

namespace qw {

namespace {

// The second half of the note text, shared by both early exits of FBChristensen.
constexpr char kChristensenAdvice[] = "evaluation. Please check your input parameters.";

}  // namespace

void FBChangChang(Real* rfb, const Real* s11, const Real* s12, const Real* xt11, const Real* xc11,
                  const Real* x12) {
  *rfb = 0.0;
  if (!StressesUsable("FBChangChang", rfb, {{"s11", *s11}, {"s12", *s12}})) return;
  if (!StrengthsUsable("FBChangChang", {{"xt11", *xt11}, {"xc11", *xc11}, {"x12", *x12}})) return;
  *rfb = std::sqrt(square(*s11 / StrengthBySign(*s11, *xt11, *xc11)) + square(*s12 / *x12));
}

void FBHashin(Real* rfb, const Real* s11, const Real* s12, const Real* s13, const Real* xt11, const Real* xc11,
              const Real* x12, const Real* x13, const Real* alpha) {
  *rfb = 0.0;
  if (!StressesUsable("FBHashin", rfb, {{"s11", *s11}, {"s12", *s12}, {"s13", *s13}})) return;
  if (!StrengthsUsable("FBHashin", {{"xt11", *xt11}, {"xc11", *xc11}, {"x12", *x12}, {"x13", *x13}})) return;
  // alpha scales only the shear pair, so alpha 0 reduces the criterion to the pure fibre ratio
  // |s11/X|.
  const Real shear = square(*s12 / *x12) + square(*s13 / *x13);
  *rfb = std::sqrt(opt(alpha, 1.0) * shear + square(*s11 / StrengthBySign(*s11, *xt11, *xc11)));
}

void FBChristensen(Real* rfb, const Real* s11, const Real* s22, const Real* s33, const Real* xt11,
                   const Real* xc11) {
  *rfb = 0.0;
  if (!StressesUsable("FBChristensen", rfb, {{"s11", *s11}, {"s22", *s22}, {"s33", *s33}})) return;
  if (!StrengthsUsable("FBChristensen", {{"xt11", *xt11}, {"xc11", *xc11}})) return;
  // a and b are the coefficients of r^2 - a r - b = 0 in the exposure r. For s11 alone with xt11
  // 2000, xc11 1000 and s11 1000, a = -0.5 and b = 0.5.
  const Real a = (1.0 / *xt11 - 1.0 / *xc11) * *s11;
  const Real b = square(*s11) / (*xt11 * *xc11) - 0.25 * square(1.0 / *xt11 + 1.0 / *xc11) * *s11 * (*s22 + *s33);
  const Real discriminant = a * a + 4.0 * b;
  if (discriminant < 0.0) {
    record_error(kNote, "Note: Negative root during Christensen failure", kChristensenAdvice);
    return;
  }
  // 2b/q equals (a + sqrt(discriminant))/2, the larger root. In the example the root is 1.5, q is
  // 2 and rfb is 0.5, which equals s11/xt11.
  const Real q = std::sqrt(discriminant) - a;
  // q is zero when b is zero and a is not negative. For example s11 = 0 gives a = b = 0, so an
  // unstressed fibre records this note and keeps rfb 0.
  if (q == 0.0) {
    record_error(kNote, "Note: Division by Zero during Christensen failure", kChristensenAdvice);
    return;
  }
  *rfb = 2.0 * b / q;
}

void FBBahei(Real* rfb, const Real* stressvector, const Real* xlnorm, const Real* xtnorm, const Real* xlshear,
             const Real* xtshear, const Real* mu, const Int* nstress, Int* failmode, const Int* nstvec) {
  *rfb = 0.0;
  // An absent nstress takes the layout from the vector's extent; any n other than 3 or 4 expects
  // six components.
  const Int n = opt(nstress, *nstvec);
  // The layout of n components; a vector shorter than its layout is refused
  // rather than read past its end.
  const Int needed = (n == 3 || n == 4) ? n : 6;
  if (needed > *nstvec) {
    record_error(kError, "Unsupported length of the stress vector in FBBahei");
    return;
  }
  if (!StressVectorUsable("FBBahei", rfb, "stressvector", stressvector, needed)) return;
  if (!StrengthsUsable("FBBahei", {{"xlnorm", *xlnorm}, {"xtnorm", *xtnorm}, {"xlshear", *xlshear},
                                   {"xtshear", *xtshear}}))
    return;
  // The largest effort is chosen by comparisons, which a NaN fails in silence.
  if (!finite_input(mu, "mu", "FBBahei")) return;
  // The reduced layouts are expanded to six Nye components so that one set of formulas serves all
  // three.
  const Vec<6> v = NyeFromReduced(stressvector, needed);
  const Real s11 = v(1), s22 = v(2), s33 = v(3), s12 = v(4), s13 = v(5), s23 = v(6);

  Vec<4> efforts;
  // Fibre tension above xlnorm computes only the fibre effort; the shear and transverse efforts
  // are formed only in the other branch.
  if (s11 > *xlnorm) {
    efforts(1) = std::abs(s11 / *xlnorm);
  } else {
    // Longitudinal shear with friction from the normal stress on the plane of
    // the resultant shear; without longitudinal shear there is no such plane
    // and no friction term (the quotient would be 0/0).
    const Real shear2 = square(s12) + square(s13);
    const Real taus = std::sqrt(shear2);
    const Real sigman = shear2 > 0.0 ? (square(s12) * s22 + square(s13) * s33 + 2.0 * s12 * s13 * s23) / shear2 : 0.0;
    // fmin with 0 lets only a compressive normal stress enter the friction term, which lowers the
    // effort for positive mu; tension on the plane adds nothing.
    efforts(2) = std::abs((taus + *mu * std::fmin(sigman, 0.0)) / *xlshear);
    const Real w = 0.5 * (s22 + s33);
    // taut is the radius of the transverse Mohr circle, the largest shear in the 2-3 plane, and w
    // is its centre.
    const Real taut = std::abs(0.5 * std::sqrt(4.0 * square(s23) + square(s22 - s33)));
    efforts(3) = std::abs((taut + *mu * std::fmin(w, 0.0)) / *xtshear);
    // sigmax is the larger principal transverse stress, so a wholly compressive transverse state
    // gives effort 0.
    const Real sigmax = w + std::sqrt(0.25 * square(s22 - s33) + square(s23));
    efforts(4) = std::fmax(sigmax, 0.0) / *xtnorm;
  }

  // The strict comparison keeps the lowest index on ties, so an equal effort never displaces an
  // earlier mode.
  Int mode = 1;
  for (Int k = 2; k <= 4; ++k)
    if (efforts(k) > efforts(mode)) mode = k;
  *rfb = efforts(mode);
  // A failmode that is already zero or positive is never overwritten.
  if (failmode && *failmode < 0 && *rfb >= 1.0) *failmode = mode;
}

}  // namespace qw
