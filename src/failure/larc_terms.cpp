/*
 * Computes the quantities that the LaRC fracture-plane and kink criteria share. It derives the
 * friction coefficients and shear strengths from the fracture angle, and the initial and failure
 * fibre misalignment. It rotates a ply stress about the fibres and then into the misaligned frame.
 * It also places a state relative to the 0.8 G12 limit on its load ray, and the KinkLimit it
 * returns must be used for both evaluated and index.
 */
#include "failure/larc_terms.hpp"

#include <cmath>

#include "core/error_record.hpp"
#include "mechanics/ply_transformation.hpp"
#include "mechanics/stress_rotation.hpp"

namespace qw {

LaRCConstants GetLaRCConstants(Real a0, Real yc, Real x12) {
  // Example: a0 = 53° gives tan(106°) ≈ −3.487, so etat ≈ 0.287.
  const Real tan2a0 = std::tan(2.0 * a0);
  const Real ca = std::cos(a0), sa = std::sin(a0);
  LaRCConstants k{};
  k.etat = -1.0 / tan2a0;
  k.st = yc * ca * (ca / tan2a0 + sa);
  k.sl = x12;
  k.etal = k.sl * k.etat / k.st;
  return k;
}

Real LaRCToughnessRatio(const Real* gc) {
  if (!gc) return kLaRCToughnessRatio;
  const auto g = Vec<2>::from(gc);   // (GIc, GIIc)
  // A zero toughness would make the ratio 0 or divide by 0, so either one falls back on the
  // default.
  return g(1) != 0.0 && g(2) != 0.0 ? g(1) / g(2) : kLaRCToughnessRatio;
}

bool LaRCFclUnsupported(Real fcl, const char* message) {
  if (fcl == 0.0) return false;
  record_error(kError, message);
  return true;
}

Real LaRCTransverseShearTerm(Real tau, Real sl, Real e11, Real e22, Real nu12, Real g12) {
  const Real transverse_compliance = 1.0 / e22 - nu12 * nu12 / e11;
  const Real r = tau / sl;
  return transverse_compliance * g12 * r * r;
}

KinkMisalignment GetKinkMisalignment(Real sl, Real xc, Real etal, Real g12) {
  const Real r = sl / xc;
  KinkMisalignment m{};
  // Example: SL = 100, Xc = 1000 and ηL = 0.1 give r = 0.1 and √(1 − 0.08) ≈ 0.959, so φc =
  // atan(0.0408/0.4) ≈ 0.102 rad; with G12 = 5000 the next line gives φ0 ≈ 0.081.
  m.phic = std::atan((1.0 - std::sqrt(1.0 - 4.0 * (r + etal) * r)) / (2.0 * (r + etal)));
  m.phi0 = m.phic - xc * m.phic / g12;
  return m;
}

Vec<6> StressTurnedAboutFibre(Real psi, const Real* s11, const Real* s22, const Real* s33, const Real* s12,
                              const Real* s13, const Real* s23) {
  static constexpr Real fibre_axis[3] = {1.0, 0.0, 0.0};
  const Int nye = 0;
  Vec<6> spsi;
  GetRotatedStresses(spsi.data(), &psi, fibre_axis, s11, s22, s33, s12, s13, s23, &nye);
  return spsi;
}

MisalignedStress Misaligned(const Vec<6>& sigpsi, Real s11, Real s22, Real s12, Real g12, Real phi0) {
  const Real gammam = (phi0 * g12 + std::abs(s12)) / (g12 + s11 - s22) - phi0;
  // The sign bit of τ12 in the ψ frame (Nye slot 4) sets the turning sense, so a −0.0 turns
  // negatively.
  const Real phi = std::copysign(1.0, sigpsi(4)) * (gammam + phi0);
  const Int six = 6, forward = 0, stress_form = 0;
  Mat<6> T;
  GetNyeTransformationMatrix(T.data(), &phi, &six, &forward, &stress_form);
  return {T * sigpsi, phi};
}

namespace {
// The compression s22 - s11, as a fraction of G12, up to which the kink index
// is taken as it comes: without shear the misalignment is then at most 5
// times its initial value.
constexpr Real kKinkLimit = 0.8;
}  // namespace

KinkLimit KinkLimitOnRay(Real s11, Real s22, Real g12) {
  KinkLimit limit{};
  const Real compression = s22 - s11;
  // Example: G12 = 5000, s11 = −6000 and s22 = 0 give a compression of 6000 > 4000, so q = 1.5.
  if (g12 > 0.0 && compression > kKinkLimit * g12) {
    limit.past = true;
    limit.q = compression / (kKinkLimit * g12);
  }
  return limit;
}

Vec<6> KinkLimit::evaluated(const Real* s11, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                            const Real* s23) const {
  Vec<6> s{{*s11, *s22, *s33, *s12, *s13, *s23}};
  if (past)
    for (int i = 1; i <= 6; ++i) s(i) /= q;
  return s;
}

Real KinkLimit::index(Real f) const {
  if (!past) return f;
  // With q = 1.5 the index is max(2.25 f, 2); at q = 1.25, where the ray meets the pole, the floor
  // is exactly 1.
  return std::fmax(q * q * f, 4.0 * (q - 1.0));
}

}  // namespace qw
