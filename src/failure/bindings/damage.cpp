#include "python/binding.hpp"

namespace qw::py {

extern const RoutineTable damage_drivers, damage_data_sets;

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {&damage_drivers, &damage_data_sets};

extern const NamespaceDef ns_damage = {"damage", {}, tables};

}  // namespace qw::py
