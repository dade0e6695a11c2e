#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable dic_failure;
static const RoutineTable* const tables[] = {&dic_failure};

extern const NamespaceDef ns_dic = {"dic", {}, tables};

}  // namespace qw::py
