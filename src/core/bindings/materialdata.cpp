/*
 * Registers the material records under "materialdata": nine integers, modelid and the n...data
 * counts, then twenty-two arrays, each bound to the materialdata member of the same name, with no
 * routine tables.
 */
#include "python/binding.hpp"
#include "core/records/material.hpp"

namespace qw::py {

// The two arguments of every entry are spelled alike, so each exposed name matches its member name
// unless an entry is edited to differ.
static const VarDef variables[] = {
    QW_INT(modelid, materialdata::modelid),
    QW_INT(ntempdata, materialdata::ntempdata),
    QW_INT(nflowdata, materialdata::nflowdata),
    QW_INT(nsecantdata, materialdata::nsecantdata),
    QW_INT(nalpha1data, materialdata::nalpha1data),
    QW_INT(nalpha2data, materialdata::nalpha2data),
    QW_INT(nalpha3data, materialdata::nalpha3data),
    QW_INT(nnormaldata, materialdata::nnormaldata),
    QW_INT(nsheardata, materialdata::nsheardata),
    QW_ARRAY(matidlist, materialdata::matidlist),
    QW_ARRAY(pfflags, materialdata::pfflags),
    QW_ARRAY(peflags, materialdata::peflags),
    QW_ARRAY(regularization, materialdata::regularization),
    QW_ARRAY(temperatures, materialdata::temperatures),
    QW_ARRAY(pelimits, materialdata::pelimits),
    QW_ARRAY(peprops, materialdata::peprops),
    QW_ARRAY(psprops, materialdata::psprops),
    QW_ARRAY(pfprops, materialdata::pfprops),
    QW_ARRAY(phprops, materialdata::phprops),
    QW_ARRAY(pdprops, materialdata::pdprops),
    QW_ARRAY(cuprops, materialdata::cuprops),
    QW_ARRAY(r_crit, materialdata::r_crit),
    QW_ARRAY(i10, materialdata::i10),
    QW_ARRAY(equivalentstress, materialdata::equivalentstress),
    QW_ARRAY(flowprops, materialdata::flowprops),
    QW_ARRAY(secantprops, materialdata::secantprops),
    QW_ARRAY(normalprops, materialdata::normalprops),
    QW_ARRAY(shearprops, materialdata::shearprops),
    QW_ARRAY(alpha1props, materialdata::alpha1props),
    QW_ARRAY(alpha2props, materialdata::alpha2props),
    QW_ARRAY(alpha3props, materialdata::alpha3props),
};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {nullptr};

// The null entry is there because a C++ array cannot be empty; std::span(tables, 0) gives the
// namespace zero routine tables.
extern const NamespaceDef ns_materialdata = {"materialdata", variables, std::span(tables, 0)};

}  // namespace qw::py
