#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable fatigue_shokrieh;
static const RoutineTable* const tables[] = {&fatigue_shokrieh};

extern const NamespaceDef ns_fatigue = {"fatigue", {}, tables};

}  // namespace qw::py
