#include "elements/shape_hex8.hpp"
#include "python/binding.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("hex8sf", "hex8sf: ret d; xi: d; eta: d; zeta: d; inode: i", Hex8SF),
    QW_ROUTINE("hex8firstderivsf",
               "hex8firstderivsf: ret d; xi: d; eta: d; zeta: d; inode: i; idvar: i",
               Hex8FirstDerivSF),
    QW_ROUTINE("hex8secondderivsf",
               "hex8secondderivsf: ret d; xi: d; eta: d; zeta: d; inode: i; idvar: i; iidvar: i",
               Hex8SecondDerivSF),
};

static const RoutineTable hex8_shape{defs};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {&hex8_shape};

extern const NamespaceDef ns_hex8 = {"hex8", {}, tables};

}  // namespace qw::py
