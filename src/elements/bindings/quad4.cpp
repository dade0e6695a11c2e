#include "elements/shape_quad4.hpp"
#include "python/binding.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("quad4sf", "quad4sf: ret d; xi: d; eta: d; inode: i", Quad4SF),
    QW_ROUTINE("quad4firstderivsf", "quad4firstderivsf: ret d; xi: d; eta: d; inode: i; idvar: i",
               Quad4FirstDerivSF),
};

static const RoutineTable quad4_shape{defs};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {&quad4_shape};

extern const NamespaceDef ns_quad4 = {"quad4", {}, tables};

}  // namespace qw::py
