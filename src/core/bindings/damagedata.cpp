/*
 * Registers the damage records under "damagedata": the integer ndmg and ten arrays, each bound to
 * the damagedata member of the same name, with no routines.
 */
#include "python/binding.hpp"
#include "core/records/impact.hpp"

namespace qw::py {

static const VarDef variables[] = {
    QW_INT(ndmg, damagedata::ndmg),
    QW_ARRAY(damagedds, damagedata::damagedds),
    QW_ARRAY(generaldds, damagedata::generaldds),
    QW_ARRAY(fiberdds, damagedata::fiberdds),
    QW_ARRAY(matrixdds, damagedata::matrixdds),
    QW_ARRAY(delamdds, damagedata::delamdds),
    QW_ARRAY(coredds, damagedata::coredds),
    QW_ARRAY(userdds, damagedata::userdds),
    QW_ARRAY(dmgshape, damagedata::dmgshape),
    QW_ARRAY(dmgplane, damagedata::dmgplane),
    QW_ARRAY(dmgpoints, damagedata::dmgpoints),
};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {nullptr};

// The null entry exists only because a C++ array cannot be empty; span(tables, 0) gives the
// namespace zero routine tables.
extern const NamespaceDef ns_damagedata = {"damagedata", variables, std::span(tables, 0)};

}  // namespace qw::py
