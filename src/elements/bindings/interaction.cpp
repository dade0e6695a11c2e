#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable interaction_contact;
static const RoutineTable* const tables[] = {&interaction_contact};

extern const NamespaceDef ns_interaction = {"interaction", {}, tables};

}  // namespace qw::py
