#include "failure/core_crushing.hpp"
#include "python/binding.hpp"

namespace qw::py {

#define QW_CORE_STRESS \
  "s33u: d; s33m: d; s33l: d; taou: d(2) {(with x23, with x13)}; taom: d(2); taol: d(2); xc33: d; x13: d; x23: d"

static const RoutineDef defs[] = {
    QW_ROUTINE("ccpetras", "rcc: out d; " QW_CORE_STRESS, CCPetras),
    QW_ROUTINE("ccbesant", "rcc: out d; " QW_CORE_STRESS "; besantexponent: d", CCBesant),
};

#undef QW_CORE_STRESS

static const RoutineTable cccollection_criteria{defs};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {&cccollection_criteria};

extern const NamespaceDef ns_cccollection = {"cccollection", {}, tables};

}  // namespace qw::py
