#include "python/binding.hpp"

namespace qw::py {

extern const RoutineTable dg8_functional, dg8_growth;

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {&dg8_functional, &dg8_growth};

extern const NamespaceDef ns_dg8 = {"dg8", {}, tables};

}  // namespace qw::py
