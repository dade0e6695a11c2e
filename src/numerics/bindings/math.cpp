#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {nullptr};

extern const NamespaceDef ns_math = {"math", {}, std::span(tables, 0)};

}  // namespace qw::py
