#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable listhandling_lists;
static const RoutineTable* const tables[] = {&listhandling_lists};

extern const NamespaceDef ns_listhandling = {"listhandling", {}, tables};

}  // namespace qw::py
