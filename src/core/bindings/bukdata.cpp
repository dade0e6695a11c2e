#include "python/binding.hpp"
#include "core/records/impact.hpp"

namespace qw::py {

static const VarDef variables[] = {
    QW_ARRAY(bukintdatalist, bukdata::bukintdatalist),
    QW_ARRAY(bukrealdatalist, bukdata::bukrealdatalist),
};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {nullptr};

extern const NamespaceDef ns_bukdata = {"bukdata", variables, std::span(tables, 0)};

}  // namespace qw::py
