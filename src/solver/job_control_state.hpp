// Values the job-control routine keeps between its calls: the last contact
// forces of every impactor (for the rebound test), the shell count of the
// explicit front end, and the step kinds.
#pragma once

#include "core/allocatable.hpp"

namespace qw {

inline constexpr Real kGravity = 9.80665;   // standard gravity, m/s^2

// Step kinds of jobdata::stepid.
enum StepKind : Int {
  kStepInitialization = 0,
  kStepFatigue = 1,
  kStepStructResponse = 2,
  kStepImpact = 3,
  kStepRelaxation = 4,
  kStepImageCorrelation = 5,
  kStepUnknown = -1,   // the job has not started or the step lies outside stepid
};

namespace jobcontrol {
inline constexpr Int kForceWindow = 5;   // contact forces held per impactor
inline Allocatable<Real, 2> window;      // (kForceWindow, nimp) last contact forces
inline Allocatable<Int, 1> denom;        // (nimp) how many of them are held
inline Int nshell = 0;                   // shell count of the explicit side's last element reference rebuild
}  // namespace jobcontrol

// The kind of solver step kstep, or kStepUnknown when stepid does not hold it.
StepKind step_kind(Int kstep);

}  // namespace qw
