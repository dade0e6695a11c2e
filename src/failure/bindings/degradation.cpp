#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable degradation_factors, degradation_continuum;
static const RoutineTable* const tables[] = {&degradation_factors, &degradation_continuum};

extern const NamespaceDef ns_degradation = {"degradation", {}, tables};

}  // namespace qw::py
