#include "elements/shape_truss3.hpp"
#include "python/binding.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("truss3sf", "truss3sf: ret d; xi: d; inode: i", Truss3SF),
    QW_ROUTINE("truss3firstderivsf", "truss3firstderivsf: ret d; xi: d; inode: i", Truss3FirstDerivSF),
};

static const RoutineTable truss3_shape{defs};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {&truss3_shape};

extern const NamespaceDef ns_truss3 = {"truss3", {}, tables};

}  // namespace qw::py
