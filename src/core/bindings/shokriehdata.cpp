#include "python/binding.hpp"
#include "core/records/impact.hpp"

namespace qw::py {

static const VarDef variables[] = {
    QW_REAL(dnf, shokriehdata::dnf),
    QW_REAL(dnfshok, shokriehdata::dnfshok),
    QW_ARRAY(cycles, shokriehdata::cycles),
    QW_ARRAY(cycleprops, shokriehdata::cycleprops),
};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {nullptr};

extern const NamespaceDef ns_shokriehdata = {"shokriehdata", variables, std::span(tables, 0)};

}  // namespace qw::py
