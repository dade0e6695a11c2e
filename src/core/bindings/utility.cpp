#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable utility_process, utility_construction, utility_search;
static const RoutineTable* const tables[] = {&utility_process, &utility_construction, &utility_search};

extern const NamespaceDef ns_utility = {"utility", {}, tables};

}  // namespace qw::py
