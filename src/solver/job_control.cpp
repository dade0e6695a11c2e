#include "solver/job_control.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/allocation.hpp"
#include "core/error_record.hpp"
#include "core/records/job.hpp"
#include "core/text.hpp"
#include "elements/reference_data.hpp"
#include "io/model_data.hpp"
#include "solver/increments.hpp"
#include "solver/job_control_records.hpp"
#include "solver/job_control_state.hpp"

namespace qw {

StepKind step_kind(Int kstep) {
  const auto& stepid = jobdata::stepid;
  if (!stepid.allocated() || kstep < 1 || kstep > stepid.extent(0)) return kStepUnknown;
  return static_cast<StepKind>(stepid(kstep));
}

void UEXTERNALDB_IOControl(const Int* lop, const Int* /*lrestart*/, const Real* /*time*/, const Real* dtime,
                           const Int* kstep, const Int* kinc, const Int* exflag) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  const bool explicit_side = exflag != nullptr && *exflag == 1;
  switch (*lop) {
    case 0:
    case 4:
      start_job();
      break;
    case 1:
      if (!explicit_side) start_increment(*kstep);
      break;
    case 7:
      start_increment(*kstep);
      break;
    case 2:
      end_increment(*dtime, *kstep, *kinc, explicit_side);
      break;
    case 3:
      end_job();
      break;
    default:
      break;
  }
}

void end_job() {
  Int istat = 0;
  deallocall(&istat);
  // What deallocall leaves of the job: the next job reads none of it.
  clear_job_values();
}

namespace {

// Explicit operation code -> code of the job-control routine.
constexpr std::array<Int, 7> kExplicitCodes = {0, 5, 7, 1, 2, 6, 3};
constexpr Int kExplicitStepStart = 1, kExplicitIncrementEnd = 4, kExplicitStepEnd = 5;

}  // namespace

void VUEXTERNALDB_IOControl(const Int* lop, const Int* i_array, const Int* niarray, const Real* r_array,
                            const Int* nrarray, const Int* mpi_rank) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  if (*lop < 0 || *lop > 6 || *niarray < 4 || *nrarray < 3) {
    record_error(kError, "Unknown operation code or short argument arrays.", " Nothing done.",
                 {*lop, *niarray}, {static_cast<Real>(*nrarray), 0.0});
    return;
  }
  const Int kstep = i_array[2], kinc = i_array[3];
  const Real time[2] = {r_array[1], r_array[0]};
  const Real dtime = r_array[2];
  const Int lrestart = 0, exflag = 1;
  const Int code = kExplicitCodes[static_cast<std::size_t>(*lop)];

  if (mpi_rank != nullptr && *mpi_rank != 0) {
    // Parallel ranks pass on only increment and step ends of a started job.
    if (!jobdata::stepid.allocated()) return;
    if (*lop != kExplicitIncrementEnd && *lop != kExplicitStepEnd) return;
    UEXTERNALDB_IOControl(&code, &lrestart, time, &dtime, &kstep, &kinc, &exflag);
  } else if (*lop == kExplicitStepStart) {
    jobdata::stepcount = std::max(jobdata::stepcount, kstep);
    UEXTERNALDB_IOControl(&code, &lrestart, time, &dtime, &kstep, &kinc, &exflag);
    return;
  } else if (*lop == 0) {
    // The analysis start (code 0 of the job-control routine); the model data
    // belong to a job that started, never to a refused start.
    if (start_job()) {
      const std::string datfile = std::string(rtrim(text(jobdata::jobfilepath, sizeof jobdata::jobfilepath))) + ".dat";
      getabqdatafromfile(datfile.data(), datfile.size());
    }
    return;
  } else {
    UEXTERNALDB_IOControl(&code, &lrestart, time, &dtime, &kstep, &kinc, &exflag);
  }
  // The element reference data collected during an initialisation step.
  if (*lop == kExplicitStepEnd && kstep > 0 && step_kind(kstep) == kStepInitialization) {
    Int ierror = 0;
    const Int ind = 1;
    GetElementReferenceData(&jobcontrol::nshell, &ierror, &ind);
  }
}

void UACCESS_IOControl(const Int* lop, const Real* /*dtime*/) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  if (*lop == 2) {
    clear_transverse_stores();
  } else if (*lop == 3) {
    end_job();   // also what the job leaves beside the arrays, so the next job starts afresh
  }
}

}  // namespace qw
