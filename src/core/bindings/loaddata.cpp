#include "python/binding.hpp"
#include "core/records/impact.hpp"

namespace qw::py {

static const VarDef variables[] = {
    QW_INT(nimp, loaddata::nimp),
    QW_ARRAY(dprops, loaddata::dprops),
};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {nullptr};

extern const NamespaceDef ns_loaddata = {"loaddata", variables, std::span(tables, 0)};

}  // namespace qw::py
