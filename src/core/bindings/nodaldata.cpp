#include "python/binding.hpp"
#include "core/records/section.hpp"

namespace qw::py {

static const VarDef variables[] = {
    QW_INT(nnodes, nodaldata::nnodes),
    QW_INT(ndof, nodaldata::ndof),
    QW_ARRAY(tnodalmatrices, nodaldata::tnodalmatrices),
    QW_ARRAY(tcurvmatrices, nodaldata::tcurvmatrices),
    QW_ARRAY(nodalcoords, nodaldata::nodalcoords),
    QW_ARRAY(nodesmotion, nodaldata::nodesmotion),
};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {nullptr};

extern const NamespaceDef ns_nodaldata = {"nodaldata", variables, std::span(tables, 0)};

}  // namespace qw::py
