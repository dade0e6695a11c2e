#include "python/binding.hpp"
#include "solver/bindings/adapter_arguments.hpp"
#include "solver/forwarding.hpp"
#include "solver/curing.hpp"
#include "solver/lamina_points.hpp"
#include "solver/resin_point.hpp"
#include "solver/shokrieh_point.hpp"

namespace qw::py {

// Forwarding to the convention adapters with a fixed material routine.
static const RoutineDef defs[] = {
    QW_ROUTINE("usermat_lamina", QW_USERMAT_ARGS, UsermatForward<&umat_lamina>),
    QW_ROUTINE("usermat_prony", QW_USERMAT_ARGS, UsermatForward<&umat_prony>),
    QW_ROUTINE("usermat_resin", QW_USERMAT_ARGS, UsermatForward<&umat_resin>),
    QW_ROUTINE("usermat_shokrieh", QW_USERMAT_ARGS, UsermatForward<&umat_shokrieh>),
    QW_ROUTINE("upermat_lamina", QW_UPERMAT_ARGS, UpermatForward<&umat_lamina>),
};

extern const RoutineTable toplevel_forwarding{defs};

}  // namespace qw::py
