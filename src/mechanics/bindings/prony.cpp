#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable prony_cure;
static const RoutineTable* const tables[] = {&prony_cure};

extern const NamespaceDef ns_prony = {"prony", {}, tables};

}  // namespace qw::py
