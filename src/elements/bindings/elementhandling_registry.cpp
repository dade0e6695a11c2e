/*
 * Exposes the element kind and connectivity lookups by element type string, and the
 * nodal-coordinate routine; this table comes first in the elementhandling namespace.
 */
#include "elements/element_registry.hpp"
#include "python/binding.hpp"

namespace qw::py {

// iele is inout with a default of 0, noted as the count of slots registered so far.
static const RoutineDef defs[] = {
    QW_ROUTINE("getabqelementkind", "getabqelementkind: ret i; elemtype: s(*)", getabqelementkind),
    QW_ROUTINE("getabqelementconnectivity",
               "iele: inout i = 0 {slots registered so far}; connectivity: i(nconnect); elemid: i; "
               "elemtype: s(*); nconnect: i = shape(connectivity, 0)",
               getabqelementconnectivity),
    QW_ROUTINE("getnodalcoordinates",
               "coordnp: d(ncoord,nblock); nodeid: i(nblock); ncoord: i = shape(coordnp, 0); "
               "nblock: i = shape(nodeid, 0)",
               GetNodalCoordinates),
};

extern const RoutineTable elementhandling_registry{defs};

}  // namespace qw::py
