// The argument vectors of the contact laws of contact_laws.hpp whose
// positions carry more than a few values: the first entry of each.
#pragma once

#include "core/native.hpp"

namespace qw {

// Of ContactStiffness; flags 0 and 1 read entries 1-8, flags 2 and 3 also 9-12,
// flag 6 entries 1-13.
namespace stiffness_arg {
inline constexpr Int kImpactorRadius = 1;    // R1
inline constexpr Int kLength = 2;            // the second impactor dimension, a cylinder's length
inline constexpr Int kImpactorModulus = 3;
inline constexpr Int kImpactorPoisson = 4;
inline constexpr Int kCurvature = 5;         // 5-6: target surface curvatures in x and y
inline constexpr Int kTargetModulus = 7;
inline constexpr Int kTargetPoisson = 8;
inline constexpr Int kExponent = 9;          // of the power law of unloading
inline constexpr Int kPeakForce = 10;
inline constexpr Int kPeakDepth = 11;
inline constexpr Int kPermanentDepth = 12;   // a0, the permanent indentation
inline constexpr Int kForce = 13;            // the force a cylinder is pressed with
}  // namespace stiffness_arg

// Of ContactLaw: the contact force x solves k (wi - wpn - a0 - x (wiun + wpun))^p = x.
namespace law_arg {
inline constexpr Int kStiffness = 1;           // k
inline constexpr Int kImpactorDisplacement = 2;  // wi, the impactor's displacement without contact force
inline constexpr Int kImpactorCompliance = 3;  // wiun, its displacement per unit force
inline constexpr Int kTargetDisplacement = 4;  // wpn
inline constexpr Int kTargetCompliance = 5;    // wpun
inline constexpr Int kExponent = 6;            // p
inline constexpr Int kPermanentDepth = 7;      // a0
// Selector 1: a stiffness table k(F) of ns forces from entry 8, then the ns
// stiffness values.
inline constexpr Int kTableForces = 8;
}  // namespace law_arg

}  // namespace qw
