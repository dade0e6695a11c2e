#include "python/binding.hpp"
#include "core/records/impact.hpp"

namespace qw::py {

static const VarDef variables[] = {
    QW_ARRAY(cprops, impactdata::cprops),
    QW_ARRAY(csvars, impactdata::csvars),
};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {nullptr};

extern const NamespaceDef ns_impactdata = {"impactdata", variables, std::span(tables, 0)};

}  // namespace qw::py
