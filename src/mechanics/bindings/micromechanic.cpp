#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable micromechanic_inclusion, micromechanic_homogenisation, micromechanic_closed_form;
static const RoutineTable* const tables[] = {&micromechanic_inclusion, &micromechanic_homogenisation,
                                             &micromechanic_closed_form};

extern const NamespaceDef ns_micromechanic = {"micromechanic", {}, tables};

}  // namespace qw::py
