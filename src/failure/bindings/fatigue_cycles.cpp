/*
 * Routine table exposing the cycle counting, which sets the next cycle jump by one of five
 * algorithms.
 */
#include "failure/cycle_counting.hpp"
#include "python/binding.hpp"

namespace qw::py {

// n is inout, so the count runs on from one call to the next.
static const RoutineDef defs[] = {
    QW_ROUTINE("cyclecount",
               "njimp: out d; n: inout d; maxcycle: d; time: d; time_calc: d; time_period: d; njimp_min: d; "
               "njimp_max: d; njimp_zul: d; ncycles: i; nmaxcycles: i; istep: i; nstep: i; "
               "jumpalgo: i {1 fixed, 2 exponential, 3 cycle list, 4 permitted jump, 5 direct cycle number}; "
               "stepflag: i {1 counting in a fatigue step, else restart}",
               CycleCount),
};

// extern makes this table reachable from fatigue.cpp.
extern const RoutineTable fatigue_cycles{defs};

}  // namespace qw::py
