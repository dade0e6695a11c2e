#include "python/binding.hpp"

namespace qw::py {

extern const RoutineTable wrapper_adapters;

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {&wrapper_adapters};

extern const NamespaceDef ns_wrapper = {"wrapper", {}, tables};

}  // namespace qw::py
