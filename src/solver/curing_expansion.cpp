#include <algorithm>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "solver/curing.hpp"
#include "solver/curing_cure.hpp"

namespace qw {

void uexpan_prony(Real* expan, Real* dexpandt, const Real* temp, const Real* time, const Real* dtime,
                  const Real* /*predef*/, const Real* /*dpred*/, Real* svar, const char* cmname,
                  const Int* nstatv, const Int* /*noel*/, TextLen cmname_len) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  std::fill_n(expan, 6, 0.0);
  std::fill_n(dexpandt, 6, 0.0);
  // The accumulated strains live in entries 503-508 whatever the solver allots.
  if (*nstatv < curing::kStateLength) {
    record_error(kError, "uexpan_prony needs 510 state variables", ".", {*nstatv, curing::kStateLength});
    return;
  }
  curing::CureSets sets;
  // The total time time(2) tells the analysis start.
  if (!curing::accept_cure_inputs("uexpan_prony", svar, *nstatv, &temp[0], &temp[1], dtime, temp[0] + temp[1],
                                  &time[1]) ||
      !curing::find_cure_sets(sets, cmname, cmname_len, 6, "uexpan_prony"))
    return;
  namespace e = curing::entry;
  const auto s = vec(svar, curing::kStateLength);
  const auto out = vec(expan, 6);

  // The analysis starts uncured: degree, rate and glass transition cleared.
  if (time[1] == 0.0) std::fill_n(&s(e::kDegree), 3, 0.0);
  const Real rate = curing::update_cure(sets, svar, temp[0] + temp[1], *dtime);

  // Glassy coefficients below Tg; above it none before gelation, rubbery after.
  const Real alpha = s(e::kDegree), gel = sets.at(1, 1);
  int first = 1;
  bool expands = true;
  if (temp[0] >= s(e::kGlassTransition)) {
    if (alpha < gel) expands = false;
    else if (alpha > gel) first = 4;
  }
  for (int i = 1; i <= 3; ++i) {
    const Real thermal = expands ? sets.at(3, first + i - 1) * temp[1] : 0.0;
    const Real chemical = expands ? sets.at(4, first + i - 1) * rate * *dtime : 0.0;
    out(i) = thermal + chemical;
    s(e::kThermalStrain + i - 1) += thermal;
    s(e::kChemicalStrain + i - 1) += chemical;
    if (i <= 2) s(e::kChemicalIncrement + i - 1) = chemical;
  }
}

}  // namespace qw
