/*
 * Exposes the three job life-cycle control routines. The braces in the specs record what each lop
 * and k value means. exflag and mpi_rank default to 0 when the caller leaves them out.
 */
#include "python/binding.hpp"
#include "solver/job_control.hpp"

namespace qw::py {

// Job life cycle: dispatch, start, end, increments.
static const RoutineDef defs[] = {
    QW_ROUTINE("uexternaldb_iocontrol",
               "lop: i {0/4 job start, 1/7 increment start, 2 increment end, 3 job end}; lrestart: i; "
               "time: d(2); dtime: d; kstep: i; kinc: i; exflag: i = 0 {1: call from the explicit side}",
               UEXTERNALDB_IOControl),
    QW_ROUTINE("vexternaldb_iocontrol",
               "k: i {0 analysis start .. 6 analysis end}; i_array: i(niarray); niarray: i = shape(i_array, 0); "
               "r_array: d(nrarray); nrarray: i = shape(r_array, 0); mpi_rank: i = 0",
               VUEXTERNALDB_IOControl),
    QW_ROUTINE("uaccess_iocontrol", "lop: i; dtime: d", UACCESS_IOControl),
};
// Declared extern so other files can name this table.
extern const RoutineTable toplevel_jobcycle{defs};

}  // namespace qw::py
