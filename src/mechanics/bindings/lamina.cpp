#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable lamina_stiffness, lamina_transform, lamina_measures;
static const RoutineTable* const tables[] = {&lamina_stiffness, &lamina_transform, &lamina_measures};

extern const NamespaceDef ns_lamina = {"lamina", {}, tables};

}  // namespace qw::py
