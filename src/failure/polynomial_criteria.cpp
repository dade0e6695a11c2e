#include "failure/polynomial_criteria.hpp"

#include <cmath>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/scalar_math.hpp"
#include "failure/strength_check.hpp"
#include "failure/strength_sign.hpp"

namespace qw {

namespace {

// 1/lambda of B lambda^2 + A lambda = 1, i.e. 2B/(sqrt(D) - A), taken for
// A > 0 in the equal form (sqrt(D) + A)/2, which neither cancels nor becomes
// 0/0 without a quadratic part (B = 0). An unloaded ply gets 0.
Real reciprocal_load_factor(Real a, Real b) {
  const Real discriminant = a * a + 4.0 * b;
  if (discriminant < 0.0) {
    record_error(kNote, "Note: Negative root during polynomial failure",
                 "evaluation. Please check your input parameters.");
    return 0.0;
  }
  const Real root = std::sqrt(discriminant);
  if (a > 0.0) return 0.5 * (root + a);
  const Real denominator = root - a;  // zero only for A = B = 0
  return denominator == 0.0 ? 0.0 : 2.0 * b / denominator;
}

}  // namespace

void GPPolyCamanho(Real* rgp, const Real* s11, const Real* s22, const Real* s33, const Real* s12,
                   const Real* s13, const Real* s23, const Real* xt11, const Real* xc11, const Real* xt22,
                   const Real* xc22, const Real* x12, const Real* x13, const Real* x23, const Real* xint,
                   const Int* ptype) {
  const Int type = opt(ptype, 0);
  // Only the Tsai-Wu row (ptype 0) reads the compressive strengths, only the
  // row of ptype 2 leaves x13 out.
  *rgp = 0.0;
  if (!PlyStressUsable("GPPolyCamanho", rgp, s11, s22, s33, s12, s13, s23)) return;
  if (!StrengthsUsable("GPPolyCamanho", {{"xt11", *xt11}, {"xt22", *xt22}, {"x12", *x12}, {"x23", *x23}}) ||
      (type != 2 && !StrengthsUsable("GPPolyCamanho", {{"x13", *x13}})) ||
      (type == 0 && !StrengthsUsable("GPPolyCamanho", {{"xc11", *xc11}, {"xc22", *xc22}})))
    return;
  // xint only selects, by its size, whether the s11-s22 term is there.
  if (!finite_input(xint, "xint", "GPPolyCamanho")) return;
  const Real xt = *xt11, xc = *xc11, yt = *xt22, yc = *xc22;
  const Real h = 0.5 / square(*x23);
  Real f1 = 0.0, f2 = 0.0, f11 = 0.0, f22 = 0.0, f33 = 0.0, f44 = 0.0, f55 = 0.0;
  const Real f66 = 1.0 / square(*x12);
  if (type == 0) {
    f1 = 1.0 / xt - 1.0 / xc;
    f2 = 1.0 / yt - 1.0 / yc;
    f11 = 1.0 / (xt * xc);
    f22 = 1.0 / (yt * yc);
  } else {
    f11 = 1.0 / square(xt);
    f22 = 1.0 / square(yt);
  }
  const Real f23 = f22 - h;
  if (type == 0 || type == 1) f33 = f22;
  if (type != 2) {
    f44 = 2.0 * (f22 - f23);
    f55 = 1.0 / square(*x13);
  }
  const Real c12 = (xint && std::abs(*xint) <= 1.0) ? 2.0 * *xint * std::sqrt(f11 * f22) : 0.0;

  const Real a = f1 * *s11 + f2 * *s22 + f2 * *s33;
  const Real b = f11 * square(*s11) + f22 * square(*s22) + f33 * square(*s33) + c12 * *s11 * *s22 + c12 * *s11 * *s33 +
                 2.0 * f23 * *s22 * *s33 + f44 * square(*s23) + f55 * square(*s13) + f66 * square(*s12);
  *rgp = reciprocal_load_factor(a, b);
}

void GPPolynomial(Real* rgp, const Real* s11, const Real* s22, const Real* s33, const Real* s12,
                  const Real* s13, const Real* s23, const Real* xt11, const Real* xc11, const Real* xt22,
                  const Real* xc22, const Real* xt33, const Real* xc33, const Real* x12, const Real* x13,
                  const Real* x23, const Real* xint, const Int* ptype) {
  *rgp = 0.0;
  if (!PlyStressUsable("GPPolynomial", rgp, s11, s22, s33, s12, s13, s23)) return;
  if (!StrengthsUsable("GPPolynomial", {{"xt11", *xt11}, {"xc11", *xc11}, {"xt22", *xt22}, {"xc22", *xc22},
                                        {"xt33", *xt33}, {"xc33", *xc33}, {"x12", *x12}, {"x13", *x13},
                                        {"x23", *x23}}))
    return;
  const Int type = opt(ptype, 0);
  Real f1 = 0.0, f2 = 0.0, f3 = 0.0, f11 = 0.0, f22 = 0.0, f33 = 0.0;
  if (type == 1) {
    // Hill's quadratic form with the strength of each stress's sign. A zero
    // transverse stress takes the side of its transverse partner: Yc with Zt
    // would turn the 1-2 interaction 2 xint (F11 + F22 - F33) of plane stress
    // away from Hill's -F11 (xint -0.5, Z = Y), so that the form could even be
    // indefinite. Both zero leave nothing for the side to change.
    f11 = 1.0 / square(StrengthBySign(*s11, *xt11, *xc11));
    f22 = 1.0 / square(StrengthBySign(SideOf(*s22, *s33), *xt22, *xc22));
    f33 = 1.0 / square(StrengthBySign(SideOf(*s33, *s22), *xt33, *xc33));
  } else {
    f1 = 1.0 / *xt11 - 1.0 / *xc11;
    f2 = 1.0 / *xt22 - 1.0 / *xc22;
    f3 = 1.0 / *xt33 - 1.0 / *xc33;
    f11 = 1.0 / (*xt11 * *xc11);
    f22 = 1.0 / (*xt22 * *xc22);
    f33 = 1.0 / (*xt33 * *xc33);
  }
  Real c12 = 0.0, c13 = 0.0, c23 = 0.0;
  if (xint && type == 0) {
    c12 = 2.0 * *xint * std::sqrt(f11 * f22);
    c13 = 2.0 * *xint * std::sqrt(f11 * f33);
    c23 = 2.0 * *xint * std::sqrt(f22 * f33);
  } else if (xint && (type == 1 || type == 2)) {
    c12 = 2.0 * *xint * (f11 + f22 - f33);
    c13 = 2.0 * *xint * (f11 + f33 - f22);
    c23 = 2.0 * *xint * (f22 + f33 - f11);
  }

  const Real a = f1 * *s11 + f2 * *s22 + f3 * *s33;
  const Real b = f11 * square(*s11) + f22 * square(*s22) + f33 * square(*s33) + c12 * *s11 * *s22 + c13 * *s11 * *s33 +
                 c23 * *s22 * *s33 + square(*s23 / *x23) + square(*s13 / *x13) + square(*s12 / *x12);
  *rgp = reciprocal_load_factor(a, b);
}

}  // namespace qw
