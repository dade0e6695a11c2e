#include "python/binding.hpp"
#include "solver/explicit_damage.hpp"
#include "solver/explicit_vumat_args.hpp"

namespace qw::py {

// Explicit continuum damage.
static const RoutineDef defs[] = {
    QW_ROUTINE("vumat_cartesian", QW_VUMAT_ARGS("d"), vumat_cartesian),
};
extern const RoutineTable toplevel_explicit{defs};

}  // namespace qw::py
