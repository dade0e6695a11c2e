/*
 * Computes closed-form matrix exposures. Every routine sets *rmc to 0, then validates stresses and
 * strengths and returns early on failure, which leaves 0. Tension branches take the square root of
 * a quadratic index. The compressive Hashin branches, and Christensen, have a linear term a and a
 * quadratic term b, and they pass both to quadratic_exposure. A negative discriminant in
 * Christensen or Hashin1989 records a note and leaves 0.
 */
#include "failure/matrix_quadratic.hpp"

#include <cmath>
#include <string_view>

#include "core/error_record.hpp"
#include "core/scalar_math.hpp"
#include "failure/strength_check.hpp"

namespace qw {

namespace {

constexpr std::string_view kCheckInput = "evaluation. Please check your input parameters.";

// The exposure f of A f + B f^2 = ... written as 2 B / (sqrt(4 B + A^2) - A):
// the reciprocal of the positive load factor of the criterion's quadratic.
// The denominator vanishes for B = 0 and A >= 0, where the criterion is the
// linear A f = 1 and the exposure A (0 for a stress-free ply).
Real quadratic_exposure(Real a, Real b) {
  // This form comes from solving a·λ + b·λ² = 1 for the load factor λ and inverting it. For
  // example, a = 0 and b = 0.25 give d = 1 and an exposure of 0.5, since λ = 2. With b = 0 and a <
  // 0, d = 2|a| and the exposure is 0.
  const Real d = std::sqrt(4.0 * b + a * a) - a;
  return d == 0.0 ? a : 2.0 * b / d;
}

// These bundle the strength lists so each criterion checks all of its strengths in one call.
bool transverse_strengths_usable(const char* routine, Real xt22, Real xc22, Real x12, Real x23) {
  return StrengthsUsable(routine, {{"xt22", xt22}, {"xc22", xc22}, {"x12", x12}, {"x23", x23}});
}

bool orthotropic_strengths_usable(const char* routine, Real xt22, Real xc22, Real xt33, Real xc33, Real x12,
                                  Real x13, Real x23) {
  return StrengthsUsable(routine, {{"xt22", xt22}, {"xc22", xc22}, {"xt33", xt33}, {"xc33", xc33}, {"x12", x12},
                                   {"x13", x13}, {"x23", x23}});
}

}  // namespace

void MCrckChangChang(Real* rmc, const Real* s22, const Real* s12, const Real* xt22, const Real* xc22,
                     const Real* x12) {
  *rmc = 0.0;
  if (!StressesUsable("MCrckChangChang", rmc, {{"s22", *s22}, {"s12", *s12}})) return;
  if (!StrengthsUsable("MCrckChangChang", {{"xt22", *xt22}, {"xc22", *xc22}, {"x12", *x12}})) return;
  // Only strictly positive s22 takes xt22. At s22 = 0 the term is 0 whichever strength is used.
  const Real y = *s22 > 0.0 ? *xt22 : *xc22;
  *rmc = std::sqrt(square(*s22 / y) + square(*s12 / *x12));
}

void MCrckChai(Real* rmc, const Real* s22, const Real* s12, const Real* s23, const Real* xt22,
               const Real* xc22, const Real* x12, const Real* x23, const Real* /*dang*/) {
  *rmc = 0.0;
  if (!StressesUsable("MCrckChai", rmc, {{"s22", *s22}, {"s12", *s12}, {"s23", *s23}})) return;
  if (!StrengthsUsable("MCrckChai", {{"xt22", *xt22}, {"xc22", *xc22}, {"x12", *x12}, {"x23", *x23}})) return;
  // Unlike ChangChang, this uses >=, so s22 = 0 selects xt22; the term is 0 either way.
  const Real y = *s22 >= 0.0 ? *xt22 : *xc22;
  *rmc = std::sqrt(square(*s22 / y) + square(*s12 / *x12) + square(*s23 / *x23));
}

void MCrckChristensen(Real* rmc, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                      const Real* s23, const Real* xt22, const Real* xc22, const Real* xt33,
                      const Real* xc33, const Real* x12, const Real* x13, const Real* x23) {
  *rmc = 0.0;
  if (!TransverseStressUsable("MCrckChristensen", rmc, s22, s33, s12, s13, s23)) return;
  if (!orthotropic_strengths_usable("MCrckChristensen", *xt22, *xc22, *xt33, *xc33, *x12, *x13, *x23)) return;
  // a is the linear term from the tension/compression strength differences. Equal strengths make
  // it 0, and the criterion becomes a pure quadratic.
  const Real a = (1.0 / *xt22 - 1.0 / *xc22) * *s22 + (1.0 / *xt33 - 1.0 / *xc33) * *s33;
  const Real b = (square(*s23) - *s22 * *s33) / square(*x23) + square(*s12 / *x12) + square(*s13 / *x13) +
                 square(*s22 + *s33) / std::sqrt(*xt22 * *xc22 * *xt33 * *xc33);
  // A negative discriminant records a note and returns with *rmc still 0.
  if (a * a + 4.0 * b < 0.0) {
    record_error(kNote, "Note: Negative root during Christensen failure", kCheckInput);
    return;
  }
  *rmc = quadratic_exposure(a, b);
}

void MCrckHashin1989(Real* rmc, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                     const Real* s23, const Real* xt22, const Real* xc22, const Real* xt33,
                     const Real* xc33, const Real* x12, const Real* x13, const Real* x23) {
  *rmc = 0.0;
  if (!TransverseStressUsable("MCrckHashin1989", rmc, s22, s33, s12, s13, s23)) return;
  if (!orthotropic_strengths_usable("MCrckHashin1989", *xt22, *xc22, *xt33, *xc33, *x12, *x13, *x23)) return;
  const Real m = *s22 + *s33;
  const Real shear = square(*s12 / *x12) + square(*s13 / *x13);
  const Real transverse = (square(*s23) - *s22 * *s33) / square(*x23);
  auto note = [] { record_error(kNote, "Note: Negative root during Hashin failure", kCheckInput); };
  // The mode is chosen by the sign of the transverse sum m = s22 + s33; m = 0 counts as tension.
  if (m >= 0.0) {
    const Real v = m * m / (*xt22 * *xt33) + transverse + shear;
    // A non-positive tensile index records a note instead of producing a square root, leaving 0.
    if (v > 0.0)
      *rmc = std::sqrt(v);
    else
      note();
    return;
  }
  const Real b = m * m / (4.0 * square(*x23)) + transverse + shear;
  // The linear compression term vanishes when xc22·xc33 equals 4·x23².
  const Real a = (*s22 / *xc22 + *s33 / *xc33) * (*xc22 * *xc33 / (4.0 * square(*x23)) - 1.0);
  // A negative discriminant records the note and returns with *rmc still 0.
  if (4.0 * b + a * a < 0.0) return note();
  *rmc = quadratic_exposure(a, b);
}

void MCrckHashinComplete(Real* rmc, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                         const Real* s23, const Real* xt22, const Real* xc22, const Real* x12,
                         const Real* x23) {
  *rmc = 0.0;
  if (!TransverseStressUsable("MCrckHashinComplete", rmc, s22, s33, s12, s13, s23)) return;
  if (!transverse_strengths_usable("MCrckHashinComplete", *xt22, *xc22, *x12, *x23)) return;
  const Real m = *s22 + *s33;
  const Real shear = (square(*s13) + square(*s12)) / square(*x12);
  const Real transverse = (square(*s23) - *s22 * *s33) / square(*x23);
  if (m >= 0.0) {
    // Unlike Hashin1989, a non-positive v here sets 0 silently, with no note.
    const Real v = square(m / *xt22) + transverse + shear;
    *rmc = v > 0.0 ? std::sqrt(v) : 0.0;
    return;
  }
  const Real b = m * m / (4.0 * square(*x23)) + transverse + shear;
  // This matches Hashin1989's compression term with both compressive strengths equal to xc22.
  const Real a = (square(*xc22) / (4.0 * square(*x23)) - 1.0) * m / *xc22;
  *rmc = quadratic_exposure(a, b);
}

void MCrckHashin3D(Real* rmc, const Real* s22, const Real* s12, const Real* s13, const Real* s23,
                   const Real* xt22, const Real* xc22, const Real* x12, const Real* x23) {
  *rmc = 0.0;
  if (!StressesUsable("MCrckHashin3D", rmc, {{"s22", *s22}, {"s12", *s12}, {"s13", *s13}, {"s23", *s23}})) return;
  if (!transverse_strengths_usable("MCrckHashin3D", *xt22, *xc22, *x12, *x23)) return;
  const Real shear = (square(*s12) + square(*s13)) / square(*x12);
  const Real transverse = square(*s23 / *x23);
  if (*s22 >= 0.0) {
    *rmc = std::sqrt(square(*s22 / *xt22) + shear + transverse);
    return;
  }
  // Here b and a are the plane-stress terms plus s13 in the shear sum.
  const Real b = square(*s22 / (2.0 * *x23)) + shear + transverse;
  const Real a = (square(*xc22 / (2.0 * *x23)) - 1.0) * *s22 / *xc22;
  *rmc = quadratic_exposure(a, b);
}

void MCrckHashinPS(Real* rmc, const Real* s22, const Real* s12, const Real* xt22, const Real* xc22,
                   const Real* x12, const Real* x23) {
  *rmc = 0.0;
  if (!StressesUsable("MCrckHashinPS", rmc, {{"s22", *s22}, {"s12", *s12}})) return;
  if (!transverse_strengths_usable("MCrckHashinPS", *xt22, *xc22, *x12, *x23)) return;
  const Real shear = square(*s12 / *x12);
  if (*s22 >= 0.0) {
    *rmc = std::sqrt(square(*s22 / *xt22) + shear);
    return;
  }
  // Example: xc22 = 200, x23 = 50 and s22 = -100 with no shear give r = 2, a = -1.5, q = -1 and b
  // = 1. Then quadratic_exposure returns 2 / (2.5 + 1.5) = 0.5, half of the compressive strength.
  const Real q = *s22 / (2.0 * *x23), r = *xc22 / (2.0 * *x23);
  const Real a = (r * r - 1.0) * *s22 / *xc22;
  *rmc = quadratic_exposure(a, shear + q * q);
}

}  // namespace qw
