#include "solver/job_control_records.hpp"

#include <cstring>

#include "core/records/impact.hpp"
#include "core/records/job.hpp"
#include "core/records/material.hpp"
#include "core/records/section.hpp"
#include "core/records/work_lists.hpp"
#include "elements/element_index.hpp"
#include "solver/job_control_state.hpp"
#include "solver/mises_cutoff.hpp"

namespace qw {

namespace {

// The counts and switches of a job, all 0 at load: the start and the step
// card (steps, switches, sections, impactors, damage sites), the material
// card (resin law, numbers of temperatures and curve points) and the model
// data of the explicit analysis start (elements, nodes, degrees of freedom).
Int* const kJobInts[] = {
    &jobdata::nsteps,           &jobdata::solverid,         &debugdata::nupdate,
    &debugdata::edebug,         &debugdata::ndebug,         &debugdata::fdebug,
    &debugdata::verbose,        &debugdata::unitid,         &materialdata::modelid,
    &materialdata::ntempdata,   &materialdata::nflowdata,   &materialdata::nsecantdata,
    &materialdata::nalpha1data, &materialdata::nalpha2data, &materialdata::nalpha3data,
    &materialdata::nnormaldata, &materialdata::nsheardata,  &sectiondata::nsec,
    &sectiondata::nplies,       &nodaldata::nnodes,         &nodaldata::ndof,
    &elementdata::nelem,        &loaddata::nimp,            &damagedata::ndmg,
};

// The arrays that deallocall keeps for their readers, unallocated at load:
// the merged temperatures, the critical stress ratio and I10 of the material
// card, and the impact element's table.
AllocatableBase* const kJobArrays[] = {&materialdata::temperatures, &materialdata::r_crit, &materialdata::i10,
                                       &impactdata::csvars};

}  // namespace

void clear_routine_state() {
  jobcontrol::window.release();
  jobcontrol::denom.release();
  jobcontrol::nshell = 0;
  reset_hydrostatic_cutoff();
  ReleaseElementIndex();
  listhandling::dynintlist1.release();
  listhandling::dynreallist1.release();
  listhandling::dyncmplxlist1.release();
  impactdata::csvars.release();
}

void clear_job_values() {
  clear_routine_state();
  for (Int* n : kJobInts) *n = 0;
  for (AllocatableBase* a : kJobArrays) a->release();
}

JobValues::JobValues() {
  for (const Int* n : kJobInts) ints_.push_back(*n);
  for (const AllocatableBase* a : kJobArrays) {
    ArrayCopy& copy = arrays_.emplace_back();
    copy.allocated = a->allocated();
    if (!copy.allocated) continue;
    for (int k = 0; k < a->rank(); ++k) copy.extents[static_cast<std::size_t>(k)] = a->extent(k);
    const auto* data = static_cast<const unsigned char*>(a->raw());
    copy.bytes.assign(data, data + a->size() * static_cast<std::size_t>(a->elsize()));
  }
}

void JobValues::restore() const {
  std::size_t k = 0;
  for (Int* n : kJobInts) *n = ints_[k++];
  k = 0;
  for (AllocatableBase* a : kJobArrays) {
    const ArrayCopy& copy = arrays_[k++];
    a->release();
    if (!copy.allocated) continue;
    a->allocate_raw(copy.extents.data());
    if (!copy.bytes.empty()) std::memcpy(a->raw(), copy.bytes.data(), copy.bytes.size());
  }
}

}  // namespace qw
