#include "python/binding.hpp"
#include "solver/bindings/adapter_arguments.hpp"
#include "solver/forwarding.hpp"
#include "solver/lamina_points.hpp"

namespace qw::py {

// The USERMAT faces of the material points, and the Peridigm form of the lamina point.
static const RoutineDef defs[] = {
    QW_ROUTINE("usermat_lamina", QW_USERMAT_ARGS, usermat_lamina),
    QW_ROUTINE("usermat_prony", QW_USERMAT_ARGS, usermat_prony),
    QW_ROUTINE("usermat_resin", QW_USERMAT_ARGS, usermat_resin),
    QW_ROUTINE("usermat_shokrieh", QW_USERMAT_ARGS, usermat_shokrieh),
    QW_ROUTINE("upermat_lamina", QW_UPERMAT_ARGS, upermat_lamina),
};

extern const RoutineTable toplevel_forwarding{defs};

}  // namespace qw::py
