// What a job leaves in the process beyond the arrays that deallocall
// releases, listed in one place (job_control_records.cpp): the counts and
// switches that its start, its cards, its model data and its increments set,
// the arrays deallocall keeps for their readers, and the values the job
// routines keep between their calls. The job end clears them all, so that the
// next job of the process reads, of everything its own deck and cards do not
// give, what a fresh process reads.
//
// Left as they are, because the host sets them or owns them: the job's paths
// and name, jobdata::stepcount, shokriehdata::dnf and dnfshok,
// elementdata::nsens, the arrival table jobdata::processid, the error record
// and the work lists 2 and 3.
#pragma once

#include <array>
#include <vector>

#include "core/allocatable.hpp"

namespace qw {

// The values the job routines keep between their calls: the saved force
// windows of the increment end, the hydrostatic cut-off, the shell count of
// the explicit front end, the element label index, the label and orientation
// lists (work list 1) of the element reference data and the impact element's
// table impactdata::csvars. The job start clears them too, so that no job
// that never reached its end hands them on.
void clear_routine_state();

// Job end, after deallocall: every value above back to its value at load
// (counts 0, arrays unallocated), clear_routine_state included.
void clear_job_values();

// The counts and arrays clear_job_values sets, as they stand when
// constructed: a refused job start puts them back, so that it leaves the
// records as it found them (the routines' saved values stay cleared).
class JobValues {
 public:
  JobValues();
  void restore() const;

 private:
  struct ArrayCopy {
    bool allocated = false;
    std::array<Int, AllocatableBase::kMaxRank> extents{};
    std::vector<unsigned char> bytes;
  };
  std::vector<Int> ints_;
  std::vector<ArrayCopy> arrays_;
};

}  // namespace qw
