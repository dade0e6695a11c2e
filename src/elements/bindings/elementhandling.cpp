#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable elementhandling_registry, elementhandling_conversion, elementhandling_shape;
extern const RoutineTable elementhandling_shell, elementhandling_recovery, elementhandling_transform,
    elementhandling_reference, elementhandling_patches;
static const RoutineTable* const tables[] = {
    &elementhandling_registry, &elementhandling_conversion, &elementhandling_shape,
    &elementhandling_shell,    &elementhandling_recovery,   &elementhandling_transform,
    &elementhandling_reference, &elementhandling_patches,
};

extern const NamespaceDef ns_elementhandling = {"elementhandling", {}, tables};

}  // namespace qw::py
