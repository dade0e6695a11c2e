#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable evocollection_laws;
static const RoutineTable* const tables[] = {&evocollection_laws};

extern const NamespaceDef ns_evocollection = {"evocollection", {}, tables};

}  // namespace qw::py
