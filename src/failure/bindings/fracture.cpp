#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable fracture_laws;
static const RoutineTable* const tables[] = {&fracture_laws};

extern const NamespaceDef ns_fracture = {"fracture", {}, tables};

}  // namespace qw::py
