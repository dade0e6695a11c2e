// The job-control routine of the solver's job life cycle and its two front
// ends: job start (input deck scan, impactor records, card readers, section
// transverse-shear matrices), increments (see increments.hpp) and job end.
#pragma once

#include "core/native.hpp"

namespace qw {

// Operation codes lop: 0 or 4 job start, 1 or 7 increment start (1 does
// nothing on the explicit side, exflag 1), 2 increment end, 3 job end; any
// other code does nothing. lrestart and time are not read.
void UEXTERNALDB_IOControl(const Int* lop, const Int* lrestart, const Real* time, const Real* dtime,
                           const Int* kstep, const Int* kinc, const Int* exflag);

// The explicit solver's codes 0 to 6 (analysis start, step start, increment
// set-up, increment start, increment end, step end, analysis end) passed on
// as 0, 5, 7, 1, 2, 6, 3 with the explicit flag. i_array(3:4) hold the step
// and increment, r_array(1:3) the total time, step time and time increment.
void VUEXTERNALDB_IOControl(const Int* lop, const Int* i_array, const Int* niarray, const Real* r_array,
                            const Int* nrarray, const Int* mpi_rank);

// lop 2 clears the transverse stress stores, lop 3 releases the job's arrays.
void UACCESS_IOControl(const Int* lop, const Real* dtime);

// The parts of the routine, for the front ends. A start that records an
// error (level -2 or graver) is refused: it releases what it filled and puts
// back the counts it set, so the corrected start in the same process begins
// afresh; a start while a job is still open is refused and changes nothing.
// Returns whether the job started.
bool start_job();
void end_job();

}  // namespace qw
