// The 47 state variables of a point of the explicit action-plane damage
// routine: the entry, or the first entry of a block, of each quantity
// (counted from 1).
#pragma once

#include "core/native.hpp"
#include "solver/explicit_block.hpp"

namespace qw::explicit_action_plane {

inline constexpr Int kStateCount = 47;

inline constexpr Int kDamage = 1;                  // 1-4: fibre tension, fibre compression, inter-fibre, fourth
// The four-value state of the Bogenfeld degradation on the fracture plane,
// fixed in the first increment from inter-fibre onset on in which the plane
// carries strain, all -1 before: entries 7, 8, 9 and 11.
inline constexpr Int kPlaneOnsetStrain = 7;
inline constexpr Int kPlaneOnsetStress = 8;
inline constexpr Int kPlaneToughness = 9;
inline constexpr Int kInterFibreIndex = 10;        // largest inter-fibre failure index reached
inline constexpr Int kPlaneFinalStrain = 11;
inline constexpr Int kPlaneAngle = 12;             // fracture-plane angle, degrees from the xz-plane
inline constexpr Int kTensionOnsetStrain = 13;     // fibre tension: onset and final equivalent strain
inline constexpr Int kTensionFinalStrain = 14;
inline constexpr Int kTensionToughness = 15;
inline constexpr Int kCompressionOnsetStrain = 16;   // fibre compression: onset and final equivalent strain
inline constexpr Int kCompressionFinalStrain = 17;
inline constexpr Int kTensionIndex = 18;           // largest fibre tension index reached
inline constexpr Int kDeletionFlag = 19;           // 0 once the point is deleted
inline constexpr Int kCompressionIndex = 20;       // largest fibre compression index reached
inline constexpr Int kTotalStrain = 21;            // 21-26: cyclic order, tensorial shear
inline constexpr Int kPlyEntry = 21;               // the one-value property form: ply and section of the
inline constexpr Int kSectionEntry = 22;           // first point, before its first increment
inline constexpr Int kInelasticStrain = 27;        // 27-32
inline constexpr Int kStrainMemory = 39;           // 39-44
inline constexpr Int kTensionOnsetStress = 45;     // equivalent stress at fibre tension onset
inline constexpr Int kCompressionOnsetStress = 46;
inline constexpr Int kCrackStatus = 47;            // 1 open, -1 closed, 0 before the first evaluation

using OldState = explicit_block::PointState<const Real>;
using NewState = explicit_block::PointState<Real>;

}  // namespace qw::explicit_action_plane
