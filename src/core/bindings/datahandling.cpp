#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable datahandling_allocation;
static const RoutineTable* const tables[] = {&datahandling_allocation};

extern const NamespaceDef ns_datahandling = {"datahandling", {}, tables};

}  // namespace qw::py
