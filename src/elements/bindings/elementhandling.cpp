#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable elementhandling_shell;
extern const RoutineTable elementhandling_recovery;
extern const RoutineTable elementhandling_transform;
extern const RoutineTable elementhandling_reference;
extern const RoutineTable elementhandling_patches;
static const RoutineTable* const tables[] = {
    &elementhandling_shell,
    &elementhandling_recovery,
    &elementhandling_transform,
    &elementhandling_reference,
    &elementhandling_patches,
};

extern const NamespaceDef ns_elementhandling = {"elementhandling", {}, tables};

}  // namespace qw::py
