#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable degradation_factors, degradation_continuum, degradation_gradual;
static const RoutineTable* const tables[] = {&degradation_factors, &degradation_continuum, &degradation_gradual};

extern const NamespaceDef ns_degradation = {"degradation", {}, tables};

}  // namespace qw::py
