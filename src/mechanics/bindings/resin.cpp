#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable resin_models;
static const RoutineTable* const tables[] = {&resin_models};

extern const NamespaceDef ns_resin = {"resin", {}, tables};

}  // namespace qw::py
