#include "python/binding.hpp"
#include "solver/bindings/material_point_arguments.hpp"
#include "solver/mises_cutoff.hpp"

namespace qw::py {

// Mises plasticity with a hydrostatic cut-off.
static const RoutineDef defs[] = {
    QW_ROUTINE("umat_hail", QW_UMAT_ARGS("jstep: i(4); kinc: i"), umat_hail),
};

extern const RoutineTable toplevel_mises{defs};

}  // namespace qw::py
