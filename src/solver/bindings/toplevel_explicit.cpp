#include "python/binding.hpp"
#include "solver/explicit_damage.hpp"
#include "solver/explicit_vumat_args.hpp"

namespace qw::py {

// Explicit continuum damage.
static const RoutineDef defs[] = {
    // `straininc` is declared in/out like the other explicit material points, though only read here.
    QW_ROUTINE("vumat_cartesian", QW_VUMAT_ARGS("inplace d"), vumat_cartesian),
};
extern const RoutineTable toplevel_explicit{defs};

}  // namespace qw::py
