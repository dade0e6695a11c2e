#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable sublaminate_buckling, sublaminate_data;
static const RoutineTable* const tables[] = {&sublaminate_buckling, &sublaminate_data};

extern const NamespaceDef ns_sublaminate = {"sublaminate", {}, tables};

}  // namespace qw::py
