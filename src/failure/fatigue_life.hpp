// Stress-life fatigue of an isotropic (resin) material point: a signed,
// pressure-sensitive equivalent stress of a 3D stress state, and the cycles
// to failure of a load cycle (Woehler power law with a mean-stress correction
// on the critical stress ratio materialdata::r_crit(1)) with Miner's sum.
#pragma once

#include "core/native.hpp"

namespace qw {

// Positive when the first-invariant term of the resin criterion governs
// (measured against xt), negative otherwise (measured against xc).
void GetEquivalentFatigueStress(const Real* stress, const Real* xt, const Real* xc, const Real* np,
                                Real* eq_stress);
// nf cycles to failure; life := min(1, max(life, life + dn/nf)). alpha is
// accepted and not used. Without a critical stress ratio the error is
// recorded, nf is 0 and life is kept.
void GetFatigueLife(const Real* eq_min, const Real* eq_max, const Real* a_woehler, const Real* exp_woehler,
                    const Real* alpha, const Real* dn, Real* nf, Real* life, const Int* noel);

}  // namespace qw
