/*
 * Lists the four allocation routines under their exported names, each with a text naming its
 * arguments in order, with istat first and marked out.
 */
#include "python/binding.hpp"
#include "core/allocation.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("allocateelementdata", "istat: out i; knodes: i; kelem: i", allocateelementdata),
    QW_ROUTINE("allocatenodaldata", "istat: out i; kdof: i; knodes: i; kelem: i", allocatenodaldata),
    QW_ROUTINE("allocatedamagedata", "istat: out i; kplies: i; ksec: i; kdmg: i", allocatedamagedata),
    QW_ROUTINE("deallocall", "istat: out i", deallocall),
};

extern const RoutineTable datahandling_allocation{defs};

}  // namespace qw::py
