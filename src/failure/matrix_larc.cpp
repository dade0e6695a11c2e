/*
 * Evaluates the LaRC05 and LaRC04 exposures on fibre-parallel planes. Both score a plane with
 * shear_index, using constants from GetLaRCConstants, and find the worst plane with
 * SearchPlaneMaximum. The search steps by sainc (default 5 degrees), is bounded by kLaRCPoints,
 * and uses golden-section search when gsflag asks for it. LaRC05 adds a tensile normal term on
 * every plane. LaRC04 uses a closed form when s22 >= 0; in compression it searches the planes of
 * the stress, or of its misaligned frame when s11 < -xc22. The fracture angle is reported only
 * when the search reports a plane.
 */
#include "failure/matrix_larc.hpp"

#include <algorithm>
#include <cmath>

#include "core/finite_input.hpp"
#include "failure/larc_terms.hpp"
#include "failure/plane_search.hpp"
#include "failure/strength_check.hpp"
#include "mechanics/stress_rotation.hpp"

namespace qw {

namespace {

constexpr Int kLaRCPoints = 200;
constexpr Real kDefaultStep = 5.0;  // degrees

// The two shear terms common to both criteria.
Real shear_index(const PlaneTraction& t, const LaRCConstants& k) {
  // The normal traction enters both shear ratios through the friction terms etat and etal. For
  // example, tnt = 30, st = 60 and etat·sn = 0 give rt = 0.5, which adds 0.25 to the index.
  const Real rt = t.tnt / (k.st - k.etat * t.sn);
  const Real rl = t.tnl / (k.sl - k.etal * t.sn);
  return rt * rt + rl * rl;
}

}  // namespace

void MCrckLaRC05(Real* rmc, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                 const Real* s23, const Real* xt22, const Real* xc22, const Real* x12, const Real* a0,
                 Real* outtheta, const Real* sainc, const Int* gsflag) {
  *rmc = 0.0;
  if (!TransverseStressUsable("MCrckLaRC05", rmc, s22, s33, s12, s13, s23)) return;
  if (!StrengthsUsable("MCrckLaRC05", {{"xt22", *xt22}, {"xc22", *xc22}, {"x12", *x12}})) return;
  if (!finite_inputs({{a0, 1, "a0"}, {sainc, 1, "sainc"}}, "MCrckLaRC05")) return;
  const LaRCConstants k = GetLaRCConstants(FractureAngle(a0), *xc22, *x12);
  // The step is converted to radians; the default 5 degrees gives about 0.0873.
  const Real dx = opt(sainc, kDefaultStep) * kDeg2Rad;
  const Real yt = *xt22;
  // Only 0 to pi is searched, because normals at theta and at theta + pi describe the same plane.
  const auto search = SearchPlaneMaximum(0.0, kPi, dx, opt(gsflag, 0), kLaRCPoints, [&](Real theta) {
    const PlaneTraction t = TractionOnActionPlane(theta, *s22, *s33, *s12, *s13, *s23);
    // Only tensile normal traction adds the rn term; compression acts only through the friction in
    // shear_index.
    const Real rn = std::max(t.sn, 0.0) / yt;
    return shear_index(t, k) + rn * rn;
  });
  *rmc = search.value;
  if (search.found) ReportFractureAngle(outtheta, *rmc, search.theta);
}

void MCrckLaRC04(Real* rmc, const Real* s11, const Real* s22, const Real* s33, const Real* s12,
                 const Real* s13, const Real* s23, const Real* /*xt11*/, const Real* xc11, const Real* xt22,
                 const Real* xc22, const Real* x12, const Real* e11, const Real* e22, const Real* g12,
                 const Real* nu12, const Real* gc, const Real* a0, Real* outtheta, const Real* sainc,
                 const Real* fcl, const Int* gsflag) {
  *rmc = 0.0;
  if (!PlyStressUsable("MCrckLaRC04", rmc, s11, s22, s33, s12, s13, s23)) return;
  // xt11 is not read.
  if (!StrengthsUsable("MCrckLaRC04", {{"xc11", *xc11}, {"xt22", *xt22}, {"xc22", *xc22}, {"x12", *x12}})) return;
  // 1/e22 - nu12^2/e11 would take an infinite modulus as a vanishing term,
  // gc(1)/gc(2) an infinite toughness as a ratio of 0 or a plausible one.
  if (!finite_inputs({{e11, 1, "e11"}, {e22, 1, "e22"}, {g12, 1, "g12"}, {nu12, 1, "nu12"}, {gc, 2, "gc"},
                      {a0, 1, "a0"}, {sainc, 1, "sainc"}},
                     "MCrckLaRC04"))
    return;
  // g weights the linear and quadratic transverse tension terms below.
  const Real g = LaRCToughnessRatio(gc);
  const auto unsupported_fcl = [fcl] {
    return LaRCFclUnsupported(opt(fcl, 0.0), "Unsupported fcl in MCrckLaRC04: only fcl = 0 is evaluated");
  };
  const LaRCConstants k = GetLaRCConstants(FractureAngle(a0), *xc22, *x12);

  // In tension, g = 0 gives rt + rl², and g = 1 gives rt² + rl². An unsupported fcl returns with
  // *rmc still 0.
  if (*s22 >= 0.0) {
    if (unsupported_fcl()) return;
    const Real rt = *s22 / *xt22, rl = *s12 / k.sl;
    *rmc = (1.0 - g) * rt + g * rt * rt + rl * rl + LaRCTransverseShearTerm(*s23, k.sl, *e11, *e22, *nu12, *g12);
    return;
  }

  // Compression: the stress whose planes are searched, and their range. The
  // fibres kink (the misaligned frame) only under a fibre compression beyond
  // the transverse compression strength, s11 < -Yc (xc22 is positive).
  Vec<6> sig{{*s11, *s22, *s33, *s12, *s13, *s23}};
  // Without kinking, the compressive search spans -pi to pi on the ply stress itself.
  Real lower = -kPi;
  if (*s11 < -*xc22) {
    const Real psi = PrincipalPlaneAngle(*s22, *s33, *s23);  // in the 2-3 plane
    const Vec<6> sigpsi = StressTurnedAboutFibre(psi, s11, s22, s33, s12, s13, s23);
    if (unsupported_fcl()) return;
    const KinkMisalignment m = GetKinkMisalignment(k.sl, *xc11, k.etal, *g12);
    // Under kinking, the searched stress becomes the misaligned one, and the lower bound moves to
    // 0.
    sig = Misaligned(sigpsi, *s11, *s22, *s12, *g12, m.phi0).sig;
    lower = 0.0;
  }

  const Real dx = opt(sainc, kDefaultStep) * kDeg2Rad;
  // In compression, only the shear index is maximised; there is no normal-tension term.
  const auto search = SearchPlaneMaximum(lower, kPi, dx, opt(gsflag, 0), kLaRCPoints, [&](Real theta) {
    return shear_index(TractionOnActionPlane(theta, sig(2), sig(3), sig(4), sig(5), sig(6)), k);
  });
  *rmc = search.value;
  if (search.found) ReportFractureAngle(outtheta, *rmc, search.theta);
}

}  // namespace qw
