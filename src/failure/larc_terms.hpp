// Quantities shared by the LaRC criteria of matrix cracking and fibre kinking:
// the friction coefficients and shear strengths of the fracture plane, and
// the fibre misalignment that turns a compressed ply into its kinked frame.
#pragma once

#include "core/native.hpp"
#include "core/small_matrix.hpp"

namespace qw {

// Fracture angle of pure transverse compression when a caller gives none.
inline constexpr Real kLaRCFractureAngle = 53.0 * kDeg2Rad;  // 0.9250245035569946 rad
// The fracture-toughness ratio GIc/GIIc of the LaRC04 criteria without data,
// held in single precision.
inline constexpr Real kLaRCToughnessRatio = static_cast<Real>(0.35f);

// The fracture angle a0_d (degrees) in radians, the default when absent.
inline Real FractureAngle(const Real* a0_d) { return a0_d ? *a0_d * kDeg2Rad : kLaRCFractureAngle; }

struct LaRCConstants {
  Real etat;  // transverse friction coefficient
  Real st;    // transverse shear strength
  Real sl;    // longitudinal shear strength
  Real etal;  // longitudinal friction coefficient
};

// ηT = −1/tan(2 a0), ST = yc cos a0 (cos a0 / tan(2 a0) + sin a0), SL = x12,
// ηL = SL ηT / ST; a0 in radians.
LaRCConstants GetLaRCConstants(Real a0, Real yc, Real x12);

// The toughness ratio gc(1)/gc(2), or the default when gc is absent or holds
// a zero.
Real LaRCToughnessRatio(const Real* gc);

// Only fcl = 0 has an evaluation. Another setting leaves the criterion at 0
// and records `message`, so that the 0 is not read as no failure; true then,
// and the caller returns.
bool LaRCFclUnsupported(Real fcl, const char* message);

// The transverse shear term of the LaRC04 matrix-tension forms: the shear
// energy (1/E22 - nu12^2/E11) tau^2 over the in-situ shear energy SL^2/G12 of
// linear shear, as the in-plane term (tau12/SL)^2 is, so the index is free of
// units.
Real LaRCTransverseShearTerm(Real tau, Real sl, Real e11, Real e22, Real nu12, Real g12);

struct KinkMisalignment {
  Real phic;  // misalignment at failure under pure compression
  Real phi0;  // initial misalignment
};

// φc from SL, Xc and ηL; φ0 = φc − Xc φc / G12.
KinkMisalignment GetKinkMisalignment(Real sl, Real xc, Real etal, Real g12);

// The ply stress (Nye 6-vector) in the axes turned by psi about the fibres.
Vec<6> StressTurnedAboutFibre(Real psi, const Real* s11, const Real* s22, const Real* s33, const Real* s12,
                              const Real* s13, const Real* s23);

// A stress in the misaligned (kink) frame and the angle φ that turned it there.
struct MisalignedStress {
  Vec<6> sig;
  Real phi;
};

// The stress sigpsi (Nye 6-vector of the frame turned about the fibres)
// turned further by the misalignment angle φ = sign(τ12ψ) (γm + φ0), where
// γm = (φ0 G12 + |s12|)/(G12 + s11 − s22) − φ0 uses the unturned ply stresses.
MisalignedStress Misaligned(const Vec<6>& sigpsi, Real s11, Real s22, Real s12, Real g12, Real phi0);

// The misalignment's denominator G12 + s11 - s22 passes 0 (the pole of the
// fibres' shear instability) when the compression s22 - s11 reaches G12. Up to
// 0.8 G12 the kink index is that of the state. Beyond it the state has kinked:
// its index continues from the kink index f of the state where its load ray
// crossed 0.8 G12 (the limit state, the stress over q = (s22 - s11)/(0.8 G12)),
// as q^2 f, a quadratic index scaled with the load, and is at least
// 4 (q - 1), which is 1 at the pole and grows past it. So along any ray the
// index is continuous and, past the limit, rises with the load.
struct KinkLimit {
  bool past = false;  // the state lies beyond the limit on its ray
  Real q = 1.0;       // its load over that of the limit state

  // The stress the kink index is evaluated on: the state's own, or the
  // limit state's.
  Vec<6> evaluated(const Real* s11, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                   const Real* s23) const;
  // The criterion's index from the kink index f of the evaluated stress.
  Real index(Real f) const;
};

// The limit of a compressed state (s11 < 0) with shear modulus g12; a state
// with s22 - s11 <= 0.8 g12, or a g12 that is not positive, is not past it.
KinkLimit KinkLimitOnRay(Real s11, Real s22, Real g12);

}  // namespace qw
