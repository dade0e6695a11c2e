#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
// (Gradual fatigue degradation is listed in the namespace degradation.)
extern const RoutineTable fatigue_shokrieh, fatigue_life, fatigue_cycles;
static const RoutineTable* const tables[] = {&fatigue_shokrieh, &fatigue_life, &fatigue_cycles};

extern const NamespaceDef ns_fatigue = {"fatigue", {}, tables};

}  // namespace qw::py
