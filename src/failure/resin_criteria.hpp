// Criteria of an isotropic resin on the full stress (Nye 6-vector) with
// tension and compression strengths xt, xc. They keep a damage value d that
// never exceeds 1; I1 is the first stress invariant, mises the von Mises
// stress of the six components.
#pragma once

#include "core/native.hpp"
#include "core/small_matrix.hpp"

namespace qw {

// I1 = s11 + s22 + s33 of a Nye stress 6-vector.
inline Real FirstStressInvariant(const Real* stress) {
  const auto s = Vec<6>::from(stress);
  return s(1) + s(2) + s(3);
}

// di1 is the distance to the Drucker-Prager cone (positive inside); d becomes
// 1 when the state lies on or outside the cone (its index
// ((xt + xc) mises - (xt - xc) I1) / (2 xt xc) is 1 or more), otherwise it
// keeps its value, raised to 0 when negative.
void GPDruckerPrager(const Real* stress, const Real* xt, const Real* xc, Real* d, Real* di1);
// d = min(1, max(f, d)).
void GPBauwens(const Real* stress, const Real* xt, const Real* xc, Real* d);
// d = min(1, max(f, max(0, d))).
void GPRaghava(const Real* stress, const Real* xt, const Real* xc, Real* d);
// Deviatoric and volumetric parts of the damage with exponent np; life
// becomes 1 once d reaches 1 and is left as it came otherwise.
void GPHa(const Real* stress, const Real* xt, const Real* xc, const Real* np, Real* d, Real* di1,
          Real* dmises, Real* i1cr, Real* misescr, Real* life);

}  // namespace qw
