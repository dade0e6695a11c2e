// The 82 state variables of a point of the explicit continuum damage routine:
// the first entry of each block (entries counted from 1, modes 1-9 in the
// order fibre tension, fibre compression, transverse tension and compression,
// through-thickness tension and compression, shear 12, 23, 31).
#pragma once

#include "core/native.hpp"
#include "solver/explicit_block.hpp"

namespace qw::explicit_damage {

inline constexpr Int kStateCount = 82;

inline constexpr Int kStiffnessDamage = 1;    // 1-9: stiffness damage of the modes, mapped and capped
inline constexpr Int kModeDamage = 10;        // 10-18: damage of the modes
inline constexpr Int kDeletionFlag = 19;      // 0 once the point is deleted
inline constexpr Int kTotalStrain = 21;       // 21-26: cyclic order, tensorial shear
inline constexpr Int kInelasticStrain = 27;   // 27-32
inline constexpr Int kSpare = 33;             // 33-35: cleared by the first call, otherwise unused
inline constexpr Int kPeakShearStress = 36;   // 36-38: of the nonlinear shear law, components 12, 23, 31
inline constexpr Int kStrainMemory = 39;      // 39-44: shear strain at the peak stress; 39 also crushing
inline constexpr Int kOnsetStrain = 46;       // 46-54: equivalent strain at onset of the modes
inline constexpr Int kFinalStrain = 55;       // 55-63: equivalent strain of full damage
inline constexpr Int kOnsetStress = 64;       // 64-72: equivalent stress at onset
inline constexpr Int kFailureIndex = 73;      // 73-78: of modes 1-6
inline constexpr Int kMatrixPlaneAngle = 81;  // fracture-plane angle of the matrix mode, radians
inline constexpr Int kCompressionPlaneAngle = 82;   // of transverse compression (family 6)

using OldState = explicit_block::PointState<const Real>;
using NewState = explicit_block::PointState<Real>;

}  // namespace qw::explicit_damage
