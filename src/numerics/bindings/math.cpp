#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable math_linalg, math_nearness, math_arithmetic, math_transform, math_roots, math_search, math_fitting, math_minors;
static const RoutineTable* const tables[] = {&math_linalg, &math_nearness, &math_arithmetic, &math_transform, &math_roots, &math_search, &math_fitting, &math_minors};

extern const NamespaceDef ns_math = {"math", {}, tables};

}  // namespace qw::py
