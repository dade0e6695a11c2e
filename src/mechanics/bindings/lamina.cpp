#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable lamina_stiffness, lamina_transform, lamina_measures, lamina_curvefit;
static const RoutineTable* const tables[] = {&lamina_stiffness, &lamina_transform, &lamina_measures, &lamina_curvefit};

extern const NamespaceDef ns_lamina = {"lamina", {}, tables};

}  // namespace qw::py
