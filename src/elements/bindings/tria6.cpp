#include "elements/shape_tria6.hpp"
#include "python/binding.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("tria6sf", "tria6sf: ret d; xi: d; eta: d; inode: i", Tria6SF),
    QW_ROUTINE("tria6firstderivsf", "tria6firstderivsf: ret d; xi: d; eta: d; inode: i; idvar: i",
               Tria6FirstDerivSF),
    QW_ROUTINE("tria6secondderivsf",
               "tria6secondderivsf: ret d; xi: d; eta: d; inode: i; idvar: i; iidvar: i",
               Tria6SecondDerivSF),
};

static const RoutineTable tria6_shape{defs};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {&tria6_shape};

extern const NamespaceDef ns_tria6 = {"tria6", {}, tables};

}  // namespace qw::py
