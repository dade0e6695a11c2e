// How the fatigue points (the resin point's fatigue stage, the Shokrieh law)
// read a step's time: a fatigue step is loaded by periods counted in its
// step time time(1), from the step's own first increment, in every solver
// step; time(2) is the total time.
#pragma once

#include <cmath>

#include "core/native.hpp"

namespace qw {

// The first call of a solver step after the first: step time 0 with a total
// time past the analysis's start, positive and finite (a UMAT host's total
// time; the USERMAT faces pass the largest double in a later load step). Like
// the analysis's first increment (total time 0), it completes no period and
// starts no block of cycles, and the step's first period collects its own
// extremes: none of an earlier step reaches it.
inline bool StartsLaterStep(const Real* time) {
  return time[0] == 0.0 && time[1] > 0.0 && std::isfinite(time[1]);
}

// Whether the step time t, counted in whole thousandths (halves away from
// zero), is a positive whole multiple of the period in thousandths
// `period_ticks`: a period of the step ends there. Step time 0 starts the
// step and ends no period of it.
inline bool EndsStepPeriod(Real t, Real period_ticks) {
  const Real ticks = std::round(1000.0 * t);
  return ticks > 0.0 && std::fmod(ticks, period_ticks) == 0.0;
}

}  // namespace qw
