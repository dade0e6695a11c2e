/*
 * Routine table of the mixed-mode energy release rate and a crack's open or closed state.
 */
#include "failure/fracture_laws.hpp"
#include "python/binding.hpp"

namespace qw::py {

// n defaults to gc's length, so gc may hold any number of entries.
static const RoutineDef defs[] = {
    QW_ROUTINE("getequivalentmixedmodeerr", "geq: out d; traction: d(3); gc: d(n); n: i = shape(gc, 0)",
               GetEquivalentMixedModeERR),
    QW_ROUTINE("getcrackstatus", "crckstatus: out i {1 open, -1 closed}; svoigt: d(6); nrot: d(3); phi: d; baseid: i",
               GetCrackStatus),
};

extern const RoutineTable fracture_laws{defs};

}  // namespace qw::py
