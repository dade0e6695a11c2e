// Cycle counting in fatigue steps: each solver increment stands for a block
// of cycles, and the counter advances by a cycle jump once per increment.
#pragma once

#include "core/native.hpp"

namespace qw {

// njimp by jump algorithm 1 (fixed), 2 (exponential over the calculation
// time), 3 (cycle list per time block of shokriehdata::cycles), 4 (permitted
// jump, limited by the next listed cycle number and maxcycle) or 5 (entry 1 of
// the step's column); then n := n + njimp. A stepflag other than 1 restarts
// at n = 1, njimp = 1. njimp_max and nmaxcycles are accepted and not used.
// The block of algorithm 3 is the nearest whole number of periods in time,
// plus 1. An unknown algorithm, a cycle table without the entry an algorithm
// needs, an undefined permitted jump or an exponential growth without a curve
// (time_calc equal to time_period) or beyond the largest double records an
// error and leaves njimp as it came; a permitted jump that would advance the
// count by less than one cycle (njimp_zul <= -1) also leaves n as it came.
void CycleCount(Real* njimp, Real* n, const Real* maxcycle, const Real* time, const Real* time_calc,
                const Real* time_period, const Real* njimp_min, const Real* njimp_max, const Real* njimp_zul,
                const Int* ncycles, const Int* nmaxcycles, const Int* istep, const Int* nstep, const Int* jumpalgo,
                const Int* stepflag);

}  // namespace qw
