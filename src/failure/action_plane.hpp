// Puck's stress exposure on one action plane, shared by the matrix-cracking
// criterion (plane found by search) and the delamination criterion (the ply
// interface as the plane).
#pragma once

#include "core/native.hpp"
#include "core/small_matrix.hpp"

namespace qw {

// Inclination parameters (p∥+, p∥−, p⊥+, p⊥−) of Puck's action-plane criteria.
struct PuckParameters {
  Real pparat, pparac, pperpt, pperpc;
};

// Puck's recommended inclinations, taken when a caller gives none.
inline constexpr PuckParameters kPuckDefaults{0.3, 0.2, 0.15, 0.15};

// The parameters gp(1..4) in the order above; `fallback` when gp is absent.
inline PuckParameters PuckParametersFrom(const Real* gp, const PuckParameters& fallback = kPuckDefaults) {
  if (!gp) return fallback;
  const auto g = Vec<4>::from(gp);
  return {g(1), g(2), g(3), g(4)};
}

// Resistance of the action plane against its transverse shear: 0.5 yc / (1 + p⊥−).
Real PuckTransverseResistance(Real yc, const PuckParameters& p);

// Exposure for the normal stress sn and the shear tractions tnl (along the
// fibres, resistance rpar) and tnt (transverse, resistance ra); yt the
// transverse tensile strength.
Real PuckActionPlaneExposure(Real sn, Real tnl, Real tnt, Real yt, Real ra, Real rpar,
                             const PuckParameters& p);

}  // namespace qw
