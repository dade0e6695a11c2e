/*
 * Five matrix-cracking criteria share one scheme. Each sets rmc to 0, checks the stresses, the
 * strengths and the optional numeric inputs, and returns with rmc still 0 when any check fails. It
 * then builds an exposure of the plane angle theta from TractionOnActionPlane and hands it to
 * SearchPlaneMaximum. The largest exposure goes to rmc, and its angle is reported only when the
 * search found a plane. VDI 2014 further scales the result by the fibre-parallel stress, and
 * Puck's criterion also sets tcflag.
 */
#include "failure/matrix_action_plane.hpp"

#include <cmath>
#include <utility>

#include "core/finite_input.hpp"
#include "core/scalar_math.hpp"
#include "failure/action_plane.hpp"
#include "failure/larc_terms.hpp"
#include "failure/plane_search.hpp"
#include "failure/strength_check.hpp"

namespace qw {

namespace {

constexpr Int kPlanePoints = 100;
constexpr Real kDefaultStep = 5.0;      // degrees
constexpr Real kSPC3DDefaultStep = 2.0;  // degrees, for a library caller that gives none

// These defaults apply when gp is absent and only for VDI 2014; MCrckPuck calls PuckParametersFrom
// without a fallback.
constexpr PuckParameters kVDIParameters{0.3, 0.3, 0.25, 0.25};
constexpr Vec<2> kVDIWeakening{{0.5, 0.5}};   // (m, s)
constexpr Vec<2> kSPC3DParameters{{0.3, -0.3}};
// The default SPC3D range when salims is absent, staying 2° clear of 0° and 180°.
constexpr Vec<2> kSPC3DRange{{2.0, 178.0}};  // degrees

// A missing sainc gives the fallback step; either way degrees become radians, so 5 gives about
// 0.0873 rad.
Real step_of(const Real* sainc, Real fallback) { return opt(sainc, fallback) * kDeg2Rad; }

// η = −1/(2 tan(2 a0)) of Camanho's and Wiegand's criteria.
Real half_friction(const Real* a0) { return -1.0 / (2.0 * std::tan(2.0 * FractureAngle(a0))); }

// The plane of largest exposure over half a turn, 0 <= theta <= pi.
template <class Exposure>
PlaneMaximum search_action_planes(const Real* sainc, const Int* gsflag, Exposure&& exposure) {
  // Half a turn covers every plane, since theta and theta + π name the same plane.
  return SearchPlaneMaximum(0.0, kPi, step_of(sainc, kDefaultStep), opt(gsflag, 0), kPlanePoints,
                            std::forward<Exposure>(exposure));
}

}  // namespace

void MCrckVDI2014(Real* rmc, const Real* s11, const Real* s22, const Real* s33, const Real* s12,
                  const Real* s13, const Real* s23, const Real* xt11, const Real* xc11, const Real* xt22,
                  const Real* xc22, const Real* x12, Real* outtheta, const Real* gp, const Real* wp,
                  const Real* sainc, const Int* gsflag) {
  *rmc = 0.0;
  if (!PlyStressUsable("MCrckVDI2014", rmc, s11, s22, s33, s12, s13, s23)) return;
  if (!StrengthsUsable("MCrckVDI2014", {{"xt11", *xt11}, {"xc11", *xc11}, {"xt22", *xt22}, {"xc22", *xc22},
                                        {"x12", *x12}}))
    return;
  // The search's maximum passes over planes whose exposure is not a number.
  if (!finite_inputs({{gp, 4, "gp"}, {wp, 2, "wp"}, {sainc, 1, "sainc"}}, "MCrckVDI2014")) return;
  const PuckParameters p = PuckParametersFrom(gp, kVDIParameters);
  const Vec<2> weakening = wp ? Vec<2>::from(wp) : kVDIWeakening;
  const Real m = weakening(1), s = weakening(2);
  // The fibre exposure divides s11 by the strength of its own sign, so it is never negative; e.g.
  // s11 = −500 with xc11 = 1000 gives 0.5.
  const Real fibre = *s11 >= 0.0 ? *s11 / *xt11 : -*s11 / *xc11;
  const Real ra = PuckTransverseResistance(*xc22, p), rpar = *x12, yt = *xt22;

  const auto search = search_action_planes(sainc, gsflag, [&](Real theta) {
    const PlaneTraction t = TractionOnActionPlane(theta, *s22, *s33, *s12, *s13, *s23);
    Real c2 = 3.749399456654644e-33, s2 = 1.0;
    // When tnt is within 1e-6 of 0, ψ is not formed from a near-zero divisor, and the shear is
    // taken as purely longitudinal with sin²ψ = 1.
    if (std::abs(t.tnt) > 1e-6) {
      const Real psi = std::atan(t.tnl / t.tnt);
      c2 = square(std::cos(psi));
      s2 = square(std::sin(psi));
    }
    const Real shear = square(t.tnt / ra) + square(t.tnl / rpar);
    if (t.sn >= 0.0) {
      // Under tension the inclination blends the transverse and longitudinal parameters by cos²ψ
      // and sin²ψ of the shear direction on the plane.
      const Real pt = p.pperpt / ra * c2 + p.pparat / rpar * s2;
      return pt * t.sn + std::sqrt(square((1.0 / yt - pt) * t.sn) + shear);
    }
    // pc carries the negative sn, so pc + √(shear + pc²) is never negative and is 0 without shear.
    const Real pc = (p.pperpc / ra * c2 + p.pparac / rpar * s2) * t.sn;
    return pc + std::sqrt(shear + pc * pc);
  });

  // Weakening of the inter-fibre exposure by the fibre-parallel stress.
  const Real fiff = search.value;
  // A fibre exposure at or below 1e-6 sets a to 10^6, outside [m, 1/s] for the defaults, so no
  // weakening applies.
  const Real a = fibre > 1e-6 ? fiff / fibre : 1000000.0;
  *rmc = fiff;
  // With the defaults m = s = 0.5 the band is [0.5, 2]. At a = 2 etaw is 1; at a = 1 it is about
  // 0.826, raising rmc to fiff/0.826. Near a = m, etaw approaches a, so rmc approaches the fibre
  // exposure.
  if (m <= a && a <= 1.0 / s) {
    const Real c = (1.0 - s) / std::sqrt(1.0 - m * m);
    const Real etaw = a * (c * std::sqrt((c * c - s * s) * a * a + 1.0) + s) / (square(c * a) + 1.0);
    *rmc = fiff / etaw;
  }
  if (search.found) ReportFractureAngle(outtheta, *rmc, search.theta);
}

void MCrckSPC3D(Real* rmc, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                const Real* s23, const Real* /*xt11*/, const Real* /*xc11*/, const Real* xt22,
                const Real* xc22, const Real* xt33, const Real* xc33, const Real* xt12, const Real* xt13,
                const Real* xt23, const Real* xcs, Real* outtheta, const Real* gp, const Real* sainc,
                const Real* salims, const Int* gsflag) {
  *rmc = 0.0;
  if (!TransverseStressUsable("MCrckSPC3D", rmc, s22, s33, s12, s13, s23)) return;
  // xt11 and xc11 are not read; the compression shear strengths when given.
  const Vec<3> shear_c = xcs ? Vec<3>::from(xcs) : Vec<3>{{*xt12, *xt13, *xt23}};
  if (!StrengthsUsable("MCrckSPC3D", {{"xt22", *xt22}, {"xc22", *xc22}, {"xt33", *xt33}, {"xc33", *xc33},
                                      {"xt12", *xt12}, {"xt13", *xt13}, {"xt23", *xt23}}) ||
      (xcs && !StrengthsUsable("MCrckSPC3D",
                               {{"xcs(1)", shear_c(1)}, {"xcs(2)", shear_c(2)}, {"xcs(3)", shear_c(3)}})))
    return;
  const Vec<2> par = gp ? Vec<2>::from(gp) : kSPC3DParameters;
  const Vec<2> range = salims ? Vec<2>::from(salims) : kSPC3DRange;
  // Neither search ends on an infinite range (the golden section would give
  // NaN, the scan would not end).
  if (!RangeEndsUsable("MCrckSPC3D", {{"salims(1)", range(1)}, {"salims(2)", range(2)}})) return;
  // The search's maximum passes over planes whose exposure is not a number.
  if (!finite_inputs({{gp, 2, "gp"}, {sainc, 1, "sainc"}}, "MCrckSPC3D")) return;
  const Real x1 = shear_c(1), x2 = shear_c(2), x3 = shear_c(3);

  const auto search = SearchPlaneMaximum(range(1) * kDeg2Rad, range(2) * kDeg2Rad,
                                         step_of(sainc, kSPC3DDefaultStep), opt(gsflag, 0), kPlanePoints,
                                         [&](Real theta) {
    const PlaneTraction t = TractionOnActionPlane(theta, *s22, *s33, *s12, *s13, *s23);
    // k = |sin 2θ| weights the 23 strength, counting fully at 45° and not at all at 0° or 90°.
    const Real c = std::cos(theta), s = std::sin(theta), k = std::abs(std::sin(2.0 * theta));
    if (t.sn >= 0.0) {
      // The normal strength blends xt22 and xt33 by sin²θ and cos²θ; at θ = 90° it is xt22 alone.
      const Real sig = t.sn / (s * s * *xt22 + c * c * *xt33 + k * *xt23);
      const Real tt = t.tnt / ((*xt22 + *xt33) * k + *xt23);
      const Real tl = t.tnl / (std::abs(s) * *xt12 + std::abs(c) * *xt13);
      return par(1) * sig + std::sqrt(square(1.0 - par(1)) * sig * sig + tt * tt + tl * tl);
    }
    // With the default par(2) = −0.3 and sn < 0, sig is positive, so normal compression adds to
    // the exposure.
    const Real sig = par(2) * t.sn / (c * c * *xc33 + s * s * *xc22 + k * x3);
    const Real tt = t.tnt / ((*xc22 + *xc33) * k + x3);
    const Real tl = t.tnl / (std::abs(s) * x1 + std::abs(c) * x2);
    return std::sqrt(sig * sig + tt * tt + tl * tl) + sig;
  });
  *rmc = search.value;
  if (search.found) ReportFractureAngle(outtheta, *rmc, search.theta);
}

void MCrckCamanho(Real* rmc, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                  const Real* s23, const Real* xt22, const Real* /*xc22*/, const Real* x12, const Real* x23,
                  Real* outtheta, const Real* a0, const Real* sainc, const Int* gsflag) {
  *rmc = 0.0;
  if (!TransverseStressUsable("MCrckCamanho", rmc, s22, s33, s12, s13, s23)) return;
  // xc22 is not read.
  if (!StrengthsUsable("MCrckCamanho", {{"xt22", *xt22}, {"x12", *x12}, {"x23", *x23}})) return;
  if (!finite_inputs({{a0, 1, "a0"}, {sainc, 1, "sainc"}}, "MCrckCamanho")) return;
  // With the default 53° fracture angle, eta ≈ 0.143.
  const Real eta = half_friction(a0);
  const Real sl = *x12, st = *x23, yt = *xt22;
  const Real etal = sl * eta / st;
  // With only sn = yt on the plane, a² + k·a = yt²/st² + (st² − yt²)/st² = 1, so the tension
  // branch reaches 1 at the transverse tensile strength.
  const Real k = (st * st - yt * yt) / (yt * st);
  const Real mc = 2.0 * etal * st / sl - k;

  const auto search = search_action_planes(sainc, gsflag, [&](Real theta) {
    const PlaneTraction t = TractionOnActionPlane(theta, *s22, *s33, *s12, *s13, *s23);
    // For sn ≤ 0 and a positive eta, compression raises both effective shear strengths, so
    // friction lowers the exposure.
    if (t.sn <= 0.0)
      return std::sqrt(square(t.tnl / (sl - etal * t.sn)) + square(t.tnt / (st - eta * t.sn)));
    const Real a = t.sn / st, b = t.tnl / sl;
    return std::sqrt(a * a + b * b + square(t.tnt / st) + mc * a * b * b + k * a);
  });
  *rmc = search.value;
  if (search.found) ReportFractureAngle(outtheta, *rmc, search.theta);
}

void MCrckWiegand(Real* rmc, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                  const Real* s23, const Real* xt22, const Real* xc22, const Real* x12, Real* outtheta,
                  const Real* a0, const Real* sainc, const Int* gsflag) {
  *rmc = 0.0;
  if (!TransverseStressUsable("MCrckWiegand", rmc, s22, s33, s12, s13, s23)) return;
  if (!StrengthsUsable("MCrckWiegand", {{"xt22", *xt22}, {"xc22", *xc22}, {"x12", *x12}})) return;
  if (!finite_inputs({{a0, 1, "a0"}, {sainc, 1, "sainc"}}, "MCrckWiegand")) return;
  const Real eta = half_friction(a0);
  // At 53°, tan ≈ 1.327 gives ST ≈ 0.377 xc22.
  const Real st = *xc22 / (2.0 * std::tan(FractureAngle(a0)));
  const Real sl = *x12, etal = sl * eta / st;

  const auto search = search_action_planes(sainc, gsflag, [&](Real theta) {
    const PlaneTraction t = TractionOnActionPlane(theta, *s22, *s33, *s12, *s13, *s23);
    const Real shear = square(t.tnt / (st - eta * t.sn)) + square(t.tnl / (sl - etal * t.sn));
    // At sn = 0 both branches give √shear, so the exposure is continuous in sn.
    return t.sn < 0.0 ? std::sqrt(shear) : std::sqrt(shear + square(t.sn / *xt22));
  });
  *rmc = search.value;
  if (search.found) ReportFractureAngle(outtheta, *rmc, search.theta);
}

void MCrckPuck(Real* rmc, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
               const Real* s23, const Real* xt22, const Real* xc22, const Real* x12, Real* outtheta,
               const Real* gp, const Real* sainc, const Int* gsflag, Int* tcflag) {
  *rmc = 0.0;
  if (!TransverseStressUsable("MCrckPuck", rmc, s22, s33, s12, s13, s23)) return;
  if (!StrengthsUsable("MCrckPuck", {{"xt22", *xt22}, {"xc22", *xc22}, {"x12", *x12}})) return;
  // The search's maximum passes over planes whose exposure is not a number.
  if (!finite_inputs({{gp, 4, "gp"}, {sainc, 1, "sainc"}}, "MCrckPuck")) return;
  const PuckParameters p = PuckParametersFrom(gp);
  const Real ra = PuckTransverseResistance(*xc22, p);

  const auto search = search_action_planes(sainc, gsflag, [&](Real theta) {
    const PlaneTraction t = TractionOnActionPlane(theta, *s22, *s33, *s12, *s13, *s23);
    return PuckActionPlaneExposure(t.sn, t.tnl, t.tnt, *xt22, ra, *x12, p);
  });
  *rmc = search.value;
  // When no plane is found, rmc keeps the search value, and neither outtheta nor tcflag is
  // touched.
  if (!search.found) return;
  ReportFractureAngle(outtheta, *rmc, search.theta);
  // Tension or compression failure: the normal stress on the plane of the maximum.
  if (tcflag && *rmc >= 1.0) {
    // The traction is recomputed at the maximum's angle; tcflag becomes −1 when its sn has the
    // sign bit set, −0.0 included, and +1 otherwise.
    const Real sn = TractionOnActionPlane(search.theta, *s22, *s33, *s12, *s13, *s23).sn;
    *tcflag = std::signbit(sn) ? -1 : 1;
  }
}

}  // namespace qw
