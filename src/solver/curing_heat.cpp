/*
 * Gives the heat flux of the cure reaction as entry 1 of set 2 times the cure rate at temp(1). A
 * failed check leaves flux(1) at 0 without advancing the cure.
 */
#include "core/error_record.hpp"
#include "solver/curing.hpp"
#include "solver/curing_cure.hpp"

namespace qw {

void hetval_prony(const char* cmname, const Real* temp, const Real* /*time*/, const Real* dtime, Real* svar,
                  Real* flux, const Real* /*predef*/, const Real* /*dpred*/, const Int* nsvar,
                  TextLen cmname_len) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  // Four entries suffice, since update_cure writes only svar(1:4).
  if (*nsvar < curing::entry::kMaxDegree) {
    record_error(kError, "hetval_prony needs 4 state variables", ".", {*nsvar, curing::entry::kMaxDegree});
    flux[0] = 0.0;
    return;
  }
  curing::CureSets sets;
  if (!curing::accept_cure_inputs("hetval_prony", svar, *nsvar, temp, nullptr, dtime, temp[0]) ||
      !curing::find_cure_sets(sets, cmname, cmname_len, 3, "hetval_prony")) {
    flux[0] = 0.0;
    return;
  }
  const Real rate = curing::update_cure(sets, svar, temp[0], *dtime);
  flux[0] = sets.at(2, 1) * rate;
}

}  // namespace qw
