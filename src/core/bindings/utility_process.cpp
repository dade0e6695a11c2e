/*
 * Registers the process lock and unlock routines as utility_process, the utility namespace's first
 * routine table.
 */
#include "python/binding.hpp"
#include "core/process_table.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("processlock", "flag: ret b; procid: i; maxid: i; wflag: i = 0", ProcessLock),
    QW_ROUTINE("processunlock", "ierror: out i", ProcessUnLock),
};

extern const RoutineTable utility_process{defs};

}  // namespace qw::py
