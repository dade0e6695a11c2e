// The rows of an impactor's column of impactdata.cprops: the record through
// which the job's start and increments, the impact elements, the sensor
// materials and the surface loads exchange the impactor's motion and its
// contact with the target. Rows that change meaning with the step kind have a
// name for each meaning.
#pragma once

#include "core/native.hpp"

namespace qw::impactor {

inline constexpr Int kRows = 20;

inline constexpr Int kForce = 1;              // contact force of the increment; negative: a compliance handed in
inline constexpr Int kRadius = 2;             // contact radius
inline constexpr Int kDepth = 3;              // indentation depth
inline constexpr Int kDisplacement = 4;       // impactor displacement u
inline constexpr Int kVelocity = 5;           // impactor velocity v
inline constexpr Int kAcceleration = 6;       // impactor acceleration a, gravity at the job start
inline constexpr Int kMass = 7;
inline constexpr Int kIntegration = 8;        // 8-10: alpha, beta, gamma; -1 or -2 in all three: explicit schemes
inline constexpr Int kPreviousForce = 11;     // contact force of the previous increment
inline constexpr Int kPreviousRadius = 12;    // contact radius of the previous increment
// Structural-response step: the target's recorded answer to the unit force (or
// the first table increment), 0 until recording is done. Impact step: the
// target displacement reference of the increment.
inline constexpr Int kUnitResponse = 13;
inline constexpr Int kTargetReference = 13;
// The impactor's number (its column of impactdata.csvars) until the first
// completed structural-response increment; in an impact step the peak force.
inline constexpr Int kNumber = 14;
inline constexpr Int kPeakForce = 14;
// Structural-response step: the lower end of the table of increments, then the
// largest double once recording is done; impact step: the peak indentation.
inline constexpr Int kTableEnd = 15;
inline constexpr Int kPeakDepth = 15;
inline constexpr Int kRebound = 16;           // non-zero once the force has passed its peak
inline constexpr Int kDimensions = 17;        // 17-18: the impactor's dimensions R1, R2
inline constexpr Int kHalfStepVelocity = 19;  // of the central-difference scheme
// The previous time increment of the central-difference scheme, or the weight
// of the new acceleration in the velocity update of the weighted scheme.
inline constexpr Int kPreviousIncrement = 20;
inline constexpr Int kVelocityWeight = 20;

}  // namespace qw::impactor
