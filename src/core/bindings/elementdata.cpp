/*
 * Registers the element records under "elementdata": the integers nsens and nelem and seven
 * arrays, each bound to the elementdata member of the same name.
 */
#include "python/binding.hpp"
#include "core/records/section.hpp"

namespace qw::py {

static const VarDef variables[] = {
    QW_INT(nsens, elementdata::nsens),
    QW_INT(nelem, elementdata::nelem),
    QW_ARRAY(elemlist, elementdata::elemlist),
    QW_ARRAY(elemkind, elementdata::elemkind),
    QW_ARRAY(elemindices, elementdata::elemindices),
    QW_ARRAY(elemnodes, elementdata::elemnodes),
    QW_ARRAY(elemlength, elementdata::elemlength),
    QW_ARRAY(elemcurvatures, elementdata::elemcurvatures),
    QW_ARRAY(elemreforientation, elementdata::elemreforientation),
};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {nullptr};

// The null entry only fills the array, which C++ cannot leave empty; span(tables, 0) exposes no
// routine tables.
extern const NamespaceDef ns_elementdata = {"elementdata", variables, std::span(tables, 0)};

}  // namespace qw::py
