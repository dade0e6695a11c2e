#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
// (Gradual fatigue degradation is listed in the namespace degradation.)
extern const RoutineTable fatigue_life, fatigue_cycles;
static const RoutineTable* const tables[] = {
    // >>> Shokrieh properties and progressive fatigue (in-cycle and end-of-cycle) tables go here,
    // >>> in that order, between gradual degradation (namespace degradation) and the fatigue life.
    &fatigue_life,
    &fatigue_cycles,
};

extern const NamespaceDef ns_fatigue = {"fatigue", {}, tables};

}  // namespace qw::py
