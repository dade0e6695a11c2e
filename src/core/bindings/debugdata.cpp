#include "python/binding.hpp"
#include "core/records/job.hpp"

namespace qw::py {

static const VarDef variables[] = {
    QW_INT(nupdate, debugdata::nupdate),
    QW_INT(edebug, debugdata::edebug),
    QW_INT(ndebug, debugdata::ndebug),
    QW_INT(fdebug, debugdata::fdebug),
    QW_INT(verbose, debugdata::verbose),
    QW_INT(unitid, debugdata::unitid),
};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {nullptr};

extern const NamespaceDef ns_debugdata = {"debugdata", variables, std::span(tables, 0)};

}  // namespace qw::py
