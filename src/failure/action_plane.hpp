// Puck's stress exposure on one action plane, shared by the matrix-cracking
// criterion (plane found by search) and the delamination criterion (the ply
// interface as the plane).
#pragma once

#include "core/native.hpp"

namespace qw {

// Inclination parameters (p∥+, p∥−, p⊥+, p⊥−) of Puck's action-plane criteria.
struct PuckParameters {
  Real pparat, pparac, pperpt, pperpc;
};

inline PuckParameters PuckParametersFrom(const Real* gp) { return {gp[0], gp[1], gp[2], gp[3]}; }

// Resistance of the action plane against its transverse shear: 0.5 yc / (1 + p⊥−).
Real PuckTransverseResistance(Real yc, const PuckParameters& p);

// Exposure for the normal stress sn and the shear tractions tnl (along the
// fibres, resistance rpar) and tnt (transverse, resistance ra); yt the
// transverse tensile strength.
Real PuckActionPlaneExposure(Real sn, Real tnl, Real tnt, Real yt, Real ra, Real rpar,
                             const PuckParameters& p);

}  // namespace qw
