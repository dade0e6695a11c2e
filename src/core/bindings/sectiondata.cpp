/*
 * Registers the section records under "sectiondata": the integers nsec and nplies and fifteen
 * arrays, each bound to the sectiondata member of the same name, with no routine tables.
 */
#include "python/binding.hpp"
#include "core/records/section.hpp"

namespace qw::py {

static const VarDef variables[] = {
    QW_INT(nsec, sectiondata::nsec),
    QW_INT(nplies, sectiondata::nplies),
    QW_ARRAY(nsectionpoints, sectiondata::nsectionpoints),
    QW_ARRAY(secidlist, sectiondata::secidlist),
    QW_ARRAY(seflags, sectiondata::seflags),
    QW_ARRAY(xcstrength, sectiondata::xcstrength),
    QW_ARRAY(plythickness, sectiondata::plythickness),
    QW_ARRAY(plyorientation, sectiondata::plyorientation),
    QW_ARRAY(plyzcoord, sectiondata::plyzcoord),
    QW_ARRAY(sehmatrix, sectiondata::sehmatrix),
    QW_ARRAY(sefmatrix, sectiondata::sefmatrix),
    QW_ARRAY(seuser, sectiondata::seuser),
    QW_ARRAY(seprops, sectiondata::seprops),
    QW_ARRAY(sestress, sectiondata::sestress),
    QW_ARRAY(sestrain, sectiondata::sestrain),
    QW_ARRAY(tnormalstress, sectiondata::tnormalstress),
    QW_ARRAY(tshearstress, sectiondata::tshearstress),
};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {nullptr};

// The length-0 span hides the null placeholder the array needs. To add a routine table, replace
// that entry and pass tables whole, as datahandling.cpp does.
extern const NamespaceDef ns_sectiondata = {"sectiondata", variables, std::span(tables, 0)};

}  // namespace qw::py
