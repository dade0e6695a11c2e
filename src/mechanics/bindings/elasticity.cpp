#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable elasticity_tangent, elasticity_plasticity, elasticity_nonlinear;
static const RoutineTable* const tables[] = {&elasticity_tangent, &elasticity_plasticity, &elasticity_nonlinear};

extern const NamespaceDef ns_elasticity = {"elasticity", {}, tables};

}  // namespace qw::py
