// Volume fractions of the micromechanics are shares of one volume: each a
// number in [0, 1] and together at most 1. The porosity of a resin is the void
// share of the resin alone, a number in [0, 1): a resin that is all void has no
// stiffness. A routine refuses fractions that are not (a percentage, a
// negative share, a value that is no finite number) instead of clamping them
// into a result that looks like a valid one.
#pragma once

#include <initializer_list>
#include <string_view>

#include "core/native.hpp"

namespace qw {

// One volume-fraction argument of a routine, by its argument name.
struct NamedFraction {
  std::string_view name;
  Real value;
};

// Whether every fraction lies in [0, 1] and their sum, taken in the order
// given, is at most 1. Otherwise records error -2 for the first fraction out
// of range ("Volume fraction <name> not within [0, 1] in <routine>") or for the
// sum ("Volume fractions <a> + <b> above 1 in <routine>") and returns false;
// the routine then returns zero results.
bool FractionsUsable(std::string_view routine, std::initializer_list<NamedFraction> fractions);

// The same for the n fractions of the array `name`, whose entries the message
// names name(k).
bool FractionArrayUsable(std::string_view routine, std::string_view name, const Real* fractions, Int n);

// Whether the porosity `name` of a resin lies in [0, 1). Otherwise records
// error -2 "Porosity <name> not within [0, 1) in <routine>" and returns false.
bool PorosityUsable(std::string_view routine, std::string_view name, Real porosity);

// The phases of a fibre-matrix scheme: the fibre (vf) and its interphase
// (vint), shares of the ply that together make at most 1, and the porosity
// vvoid of the resin that fills the rest, refused as the two checks above.
bool PhaseFractionsUsable(std::string_view routine, Real vf, Real vint, Real vvoid);

}  // namespace qw
