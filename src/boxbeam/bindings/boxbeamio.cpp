#include "python/binding.hpp"
#include "boxbeam/box_main.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("box_initialize", "nw: i = ?100; ng: i = ?100; nz: i = ?100", Box_Initialize),
    QW_ROUTINE("box_getxsection", "", Box_GetXSection),
};
extern const RoutineTable boxbeamio_main{defs};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {&boxbeamio_main};

extern const NamespaceDef ns_boxbeamio = {"boxbeamio", {}, tables};

}  // namespace qw::py
