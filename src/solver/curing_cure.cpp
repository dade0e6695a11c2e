/*
 * Finds the curing data sets of a point from the ply and section tags of its material name, checks
 * the inputs of a cure update, and advances the degree of cure, cure rate and glass transition
 * kept in svar(1:4). find_cure_sets must succeed before glass_transition or update_cure run, since
 * both read the sets through sets.base.
 */
#include "solver/curing_cure.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/records/material.hpp"
#include "core/records/section.hpp"
#include "core/strings.hpp"
#include "io/identifier_tags.hpp"
#include "mechanics/cure_kinetics.hpp"
#include "solver/point_input_checks.hpp"

namespace qw::curing {
namespace {

constexpr Real kZeroCelsius = 273.15;

// Searches the trimmed name for the tag of the given kind; -1 when the name carries none.
Int tag_value(const char* name, TextLen name_len, const char* kind) {
  const Int length = clen_trim(name, name_len);
  const Int missing = -1;
  return getxidfromstring(name, &length, kind, &missing, name_len, 1);
}

// Position of section id among the first nsec listed ids; a non-positive id, an unallocated list
// or an unlisted id all give 1.
Int section_position(Int id) {
  if (id <= 0 || !sectiondata::secidlist.allocated()) return 1;
  const Int listed = std::min<Int>(sectiondata::nsec, sectiondata::secidlist.extent(0));
  for (Int k = 1; k <= listed; ++k)
    if (sectiondata::secidlist(k) == id) return k;
  return 1;
}

}  // namespace

bool find_cure_sets(CureSets& sets, const char* name, TextLen name_len, Int minimum, const char* routine) {
  // A missing (-1) or zero ply tag gives ply 1.
  const Int ply = std::max<Int>(1, tag_value(name, name_len, "l"));
  const Int section = section_position(tag_value(name, name_len, "s"));
  const auto& cuprops = materialdata::cuprops;
  // All four extents are checked so that cuprops(1, 1, ply, section) and eight sets of `minimum`
  // entries from it stay in range.
  if (!cuprops.allocated() || cuprops.extent(0) < minimum || cuprops.extent(1) < 8 ||
      cuprops.extent(2) < ply || cuprops.extent(3) < section) {
    record_error(kError, std::string(routine) + ": no curing data for ply and section", ".", {ply, section});
    return false;
  }
  sets.c = cuprops.extent(0);
  sets.base = &cuprops(1, 1, ply, section);
  return true;
}

bool accept_cure_inputs(const char* routine, const Real* svar, Int nsvar, const Real* temp, const Real* dtemp,
                        const Real* dtime, Real t, const Real* time) {
  if (!check_point_inputs(nullptr, nullptr, 0, nullptr, nullptr, svar, nsvar, routine,
                          {.temp = temp, .dtemp = dtemp, .dtime = dtime, .time = time}))
    return false;
  // The rate law is in kelvin, e^(-E/RT): no cure at or below absolute zero
  // (a temperature in degrees Celsius taken for kelvin).
  if (t > 0.0) return true;
  char what[80];
  std::snprintf(what, sizeof what, "%s: temperature %.6g K at or below absolute zero.", routine, t);
  record_error(kError, what, {}, {0, 0}, {t, 0.0});
  return false;
}

Real glass_transition(const CureSets& sets, Real alpha) {
  const Real tg0 = sets.at(6, 1), tginf = sets.at(6, 2), lambda = sets.at(6, 3);
  // Worked example: tg0 100, tginf 200, lambda 0.5, alpha 0.5 gives 100*0.25/0.75 + 100 + 273.15 =
  // 406.48 K; alpha 0 gives tg0 in kelvin and alpha 1 gives tginf.
  return (tginf - tg0) * lambda * alpha / (1.0 - (1.0 - lambda) * alpha) + tg0 + kZeroCelsius;
}

Real update_cure(const CureSets& sets, Real* svar, Real t, Real dtime) {
  const auto s = vec(svar, entry::kMaxDegree);
  const Real c1 = sets.at(5, 1), c2 = sets.at(5, 2);
  // A logistic in the Celsius temperature, strictly between 0 and 1.
  const Real reachable = 1.0 / (std::exp(c2 - (t - kZeroCelsius) * c1) + 1.0);
  // The maximum degree only grows, so cooling never lowers it.
  const Real degmax = std::max(s(entry::kMaxDegree), reachable);
  s(entry::kMaxDegree) = degmax;
  Real rate = 0.0;
  // At or above the maximum, the degree stays put and the rate is 0.
  if (s(entry::kDegree) < degmax) {
    const Real alpha = s(entry::kDegree);
    s(entry::kDegree) = FuncDegree(sets.set(7), &t, &alpha, &dtime, &degmax, &sets.c);
    rate = CureRate(sets.set(7), &t, &s(entry::kDegree), &degmax, &sets.c);
  }
  s(entry::kRate) = rate;
  s(entry::kGlassTransition) = glass_transition(sets, s(entry::kDegree));
  return rate;
}

}  // namespace qw::curing
