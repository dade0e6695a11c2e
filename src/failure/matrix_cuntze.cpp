/*
 * Evaluates Cuntze's two inter-fibre exposures for one ply stress. Each function first sets *rmc
 * to 0 and validates the stresses, strengths and optional parameters, so any early return leaves
 * 0; a stress-free ply also stays at 0. It then forms transverse invariants, derives three mode
 * efforts and joins them with interaction. The 2012 form clamps each effort at zero, while the
 * 2004 form replaces a negative effort with kSmallEffort. A negative radicand records a severe
 * note through negative_root_note, and the evaluation then goes on.
 */
#include "failure/matrix_cuntze.hpp"

#include <algorithm>
#include <cmath>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"
#include "failure/strength_check.hpp"

namespace qw {

namespace {

constexpr Vec<2> kParameters2012{{0.16, 1.16}};
constexpr Vec<3> kParameters2004{{0.13, 1.5, 0.4}};
// Stands in for an effort that came out negative in the 2004 form.
constexpr Real kSmallEffort = 0.01;

void negative_root_note() {
  record_error(kSevere, "Note: Negative root during Cuntze failure",
               "evaluation. Please check your input parameters.");
}

// A stress-free ply has no effort (the invariants would divide 0 by 0).
bool stress_free(const Real* s22, const Real* s33, const Real* s12, const Real* s13, const Real* s23) {
  return *s22 == 0.0 && *s33 == 0.0 && *s12 == 0.0 && *s13 == 0.0 && *s23 == 0.0;
}

// A power mean of the three efforts. For example, efforts (0.5, 0.5, 0) with m = 2 give sqrt(0.5)
// ≈ 0.707. Both callers pass non-negative efforts, so the non-integer power stays real.
Real interaction(Real e1, Real e2, Real e3, Real m) {
  return std::pow(std::pow(e1, m) + std::pow(e2, m) + std::pow(e3, m), 1.0 / m);
}

}  // namespace

void MCrckCuntze2012(Real* rmc, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                     const Real* s23, const Real* xt22, const Real* xc22, const Real* x12, const Real* gp,
                     const Real* mint) {
  *rmc = 0.0;
  if (!TransverseStressUsable("MCrckCuntze2012", rmc, s22, s33, s12, s13, s23)) return;
  if (!StrengthsUsable("MCrckCuntze2012", {{"xt22", *xt22}, {"xc22", *xc22}, {"x12", *x12}})) return;
  // The exposures are clamped at 0 and joined with the exponent mint.
  if (!finite_inputs({{gp, 2, "gp"}, {mint, 1, "mint"}}, "MCrckCuntze2012")) return;
  if (stress_free(s22, s33, s12, s13, s23)) return;
  const Vec<2> b = gp ? Vec<2>::from(gp) : kParameters2012;
  const Real bpp = b(1), bp = b(2), m = opt(mint, 2.4);

  const Real i2 = *s22 + *s33;
  // r3 is the diameter of the transverse Mohr circle, so (i2 + r3) / 2 is the larger principal
  // stress in the 2-3 plane. For example, s22 = 50 and s33 = s23 = 0 give i2 = r3 = 50, so e1 = 50
  // / xt22.
  const Real r3 = std::sqrt(4.0 * *s23 * *s23 + (*s22 - *s33) * (*s22 - *s33));
  const Real i4 = *s12 * *s12 + *s13 * *s13;
  const Real i5 = 2.0 * *s22 * *s12 * *s12 + 2.0 * *s33 * *s13 * *s13 + 4.0 * *s23 * *s13 * *s12;

  const Real e1 = std::max(0.0, (i2 + r3) / (2.0 * *xt22));
  // The compressive effort. For example, with bp = 1.16 under pure s22 = -100 and s33 = 0, it is
  // (0.16·(-100) + 1.16·100) / xc22 = 100 / xc22.
  const Real e3 = std::max(0.0, ((bp - 1.0) * i2 + bp * r3) / *xc22);
  const Real w = bpp * i5 + std::sqrt(4.0 * *x12 * *x12 * i4 * i4 + bpp * i5 * bpp * i5);
  Real e2 = 0.0;
  // When w is negative, e2 stays 0 and only the note marks it.
  if (w < 0.0)
    negative_root_note();
  else
    e2 = std::max(0.0, std::sqrt(w / (2.0 * *x12 * *x12 * *x12)));
  *rmc = interaction(e1, e3, e2, m);
}

void MCrckCuntze2004(Real* rmc, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                     const Real* s23, const Real* xt22, const Real* xc22, const Real* x12, const Real* x13,
                     const Real* gp, const Real* mint) {
  *rmc = 0.0;
  if (!TransverseStressUsable("MCrckCuntze2004", rmc, s22, s33, s12, s13, s23)) return;
  if (!StrengthsUsable("MCrckCuntze2004", {{"xt22", *xt22}, {"xc22", *xc22}, {"x12", *x12}, {"x13", *x13}})) return;
  // The exposures are clamped at 0 and joined with the exponent mint.
  if (!finite_inputs({{gp, 3, "gp"}, {mint, 1, "mint"}}, "MCrckCuntze2004")) return;
  if (stress_free(s22, s33, s12, s13, s23)) return;
  const Vec<3> b = gp ? Vec<3>::from(gp) : kParameters2004;
  const Real bpp = b(1), bp = b(2), btau = b(3), m = opt(mint, 2.5);

  const Real i2 = *s22 + *s33;
  const Real i3 = (*s22 - *s33) * (*s22 - *s33) + 4.0 * *s23 * *s23;
  const Real i4 = *s12 * *s12 + *s13 * *s13;
  // sig1 and sig2 are the two principal stresses in the 2-3 plane.
  const Real sig1 = 0.5 * (i2 + std::sqrt(i3)), sig2 = 0.5 * (i2 - std::sqrt(i3));

  Real e1 = std::max(sig1, sig2) / *xt22;
  if (e1 < 0.0) e1 = kSmallEffort;

  // The shear strength used here is the mean of x12 and x13.
  const Real rpar = 0.5 * (*x12 + *x13);
  const Real u = (std::pow(i4, 1.5) + 2.0 * bpp * (*s22 * *s12 * *s12 + *s33 * *s13 * *s13 +
                                                    2.0 * *s12 * *s13 * *s23)) /
                 (rpar * rpar * rpar);
  const Real e2 = u < 0.0 ? kSmallEffort : std::pow(u, 1.0 / 3.0);

  const Real v = btau * i4 + bp * i3;
  // The compressive mode solves a quadratic whose roots are -j/2 ± k. If h is negative, k stays 0
  // and both roots coincide at -j/2.
  const Real j = (bp - 1.0) * i2 * *xc22 / v;
  const Real h = *xc22 * *xc22 / v + 0.25 * j * j;
  Real k = 0.0;
  if (h < 0.0)
    negative_root_note();
  else
    k = std::sqrt(h);
  // The larger reciprocal of the two roots is the effort; a negative result falls back to
  // kSmallEffort.
  Real e3 = std::max(1.0 / (-0.5 * j - k), 1.0 / (k - 0.5 * j));
  if (e3 < 0.0) e3 = kSmallEffort;

  *rmc = interaction(e1, e2, e3, m);
}

}  // namespace qw
