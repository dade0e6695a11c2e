#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable imageprocessing_shapes;
static const RoutineTable* const tables[] = {&imageprocessing_shapes};

extern const NamespaceDef ns_imageprocessing = {"imageprocessing", {}, tables};

}  // namespace qw::py
