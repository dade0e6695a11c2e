#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable laminate_clt, laminate_shear, laminate_effective, laminate_curvature,
    laminate_shear_stiffness;
static const RoutineTable* const tables[] = {&laminate_clt, &laminate_shear, &laminate_effective, &laminate_curvature,
                                             &laminate_shear_stiffness};

extern const NamespaceDef ns_laminate = {"laminate", {}, tables};

}  // namespace qw::py
