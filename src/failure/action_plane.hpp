// Puck's stress exposure on one action plane, shared by the matrix-cracking
// criterion (plane found by search) and the delamination criterion (the ply
// interface as the plane).
#pragma once

#include <cmath>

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
// transverse tensile strength. Inline: the plane search evaluates it for
// every plane it looks at.
inline Real PuckActionPlaneExposure(Real sn, Real tnl, Real tnt, Real yt, Real ra, Real rpar,
                                    const PuckParameters& p) {
  const Real tnl2 = tnl * tnl, tnt2 = tnt * tnt;
  const Real shear2 = tnt2 + tnl2;
  const Real shear_part = tnt2 / (ra * ra) + tnl2 / (rpar * rpar);
  if (sn < 0.0) {
    const Real psigma = shear2 > 0.0 ? (p.pparac * tnl2 / rpar + p.pperpc * tnt2 / ra) * sn / shear2 : 0.0;
    return std::sqrt(shear_part + psigma * psigma) + psigma;
  }
  const Real pt = shear2 > 0.0 ? (p.pparat * tnl2 / rpar + p.pperpt * tnt2 / ra) / shear2 : 0.0;
  const Real normal = (1.0 / yt - pt) * sn;
  return pt * sn + std::sqrt(normal * normal + shear_part);
}

}  // namespace qw
