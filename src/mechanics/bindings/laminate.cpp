#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable laminate_clt;
static const RoutineTable* const tables[] = {&laminate_clt};

extern const NamespaceDef ns_laminate = {"laminate", {}, tables};

}  // namespace qw::py
