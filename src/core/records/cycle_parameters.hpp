// The rows of a step's column of shokriehdata.cycleprops: the fatigue loading
// parameters of the step, which the step card fills and the fatigue laws, the
// resin point and the job's increments read. Row 1 is read by no routine.
#pragma once

#include "core/native.hpp"

namespace qw::cycle_row {

inline constexpr Int kFatigueStep = 2;       // 1.0 in a fatigue step
inline constexpr Int kJumpAlgorithm = 3;     // the cycle-jump algorithm
inline constexpr Int kPeriod = 4;            // the cycle period
inline constexpr Int kCalculationTime = 5;
inline constexpr Int kMaxCycles = 6;         // the maximum number of cycles; the length of the step card's cycle lists
inline constexpr Int kSmallestJump = 7;
inline constexpr Int kLargestJump = 8;
inline constexpr Int kPermittedJump = 9;
inline constexpr Int kLargestCycle = 10;     // the largest cycle number
// The strength drop a jump of algorithm 4 may cause, read only from a table of
// exactly this many rows.
inline constexpr Int kJumpTolerance = 11;

// The rows a fatigue law or point needs in the column of its step.
inline constexpr Int kRows = 10;

}  // namespace qw::cycle_row
