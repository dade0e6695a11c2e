#include "python/binding.hpp"
#include "core/records/job.hpp"

namespace qw::py {

static const VarDef variables[] = {
    QW_INT(stepcount, jobdata::stepcount),
    QW_INT(nsteps, jobdata::nsteps),
    QW_INT(solverid, jobdata::solverid),
    QW_ARRAY(stepid, jobdata::stepid),
    QW_ARRAY(processid, jobdata::processid),
    QW_TEXT(jobname, jobdata::jobname),
    QW_TEXT(joboutdir, jobdata::joboutdir),
    QW_TEXT(jobfilepath, jobdata::jobfilepath),
};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {nullptr};

extern const NamespaceDef ns_jobdata = {"jobdata", variables, std::span(tables, 0)};

}  // namespace qw::py
