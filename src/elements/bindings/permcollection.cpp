#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable permcollection_indentation;
static const RoutineTable* const tables[] = {&permcollection_indentation};

extern const NamespaceDef ns_permcollection = {"permcollection", {}, tables};

}  // namespace qw::py
