/*
 * Registers the explicit action-plane damage routine vumat_bogenfeld with the toplevel namespace.
 */
#include "python/binding.hpp"
#include "solver/explicit_action_plane.hpp"
#include "solver/explicit_vumat_args.hpp"

namespace qw::py {

// Explicit action-plane damage.
static const RoutineDef defs[] = {
    QW_ROUTINE("vumat_bogenfeld", QW_VUMAT_ARGS("inplace d"), vumat_bogenfeld),
};
extern const RoutineTable toplevel_actionplane{defs};

}  // namespace qw::py
