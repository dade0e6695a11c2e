#include "elements/shape_quad8.hpp"
#include "python/binding.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("quad8sf", "quad8sf: ret d; xi: d; eta: d; inode: i", Quad8SF),
    QW_ROUTINE("quad8firstderivsf", "quad8firstderivsf: ret d; xi: d; eta: d; inode: i; idvar: i",
               Quad8FirstDerivSF),
    QW_ROUTINE("quad8secondderivsf",
               "quad8secondderivsf: ret d; xi: d; eta: d; inode: i; idvar: i; iidvar: i",
               Quad8SecondDerivSF),
};

static const RoutineTable quad8_shape{defs};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {&quad8_shape};

extern const NamespaceDef ns_quad8 = {"quad8", {}, tables};

}  // namespace qw::py
