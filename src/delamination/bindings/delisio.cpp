#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable delisio_energy, delisio_allowables, delisio_growth;
static const RoutineTable* const tables[] = {&delisio_energy, &delisio_allowables, &delisio_growth};

extern const NamespaceDef ns_delisio = {"delisio", {}, tables};

}  // namespace qw::py
