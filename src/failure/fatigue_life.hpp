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
// recorded, nf is the largest double and life is kept.
void GetFatigueLife(const Real* eq_min, const Real* eq_max, const Real* a_woehler, const Real* exp_woehler,
                    const Real* alpha, const Real* dn, Real* nf, Real* life, const Int* noel);

// Whether the Woehler law of GetFatigueLife can take the cycle between eq_min
// and eq_max: its equivalent amplitude is eq_a (times |R| on the
// compression-governed line) over the denominator of its mean-stress line,
// (eq_m + |R|) - eq_a/m_crit on the compression-governed line, and that must
// be positive. A critical stress ratio of the wrong sign for compression
// (positive, where about -Xc/Xt is meant) makes it negative for compressive
// cycles of a mean below about -|R|: a life that is not a number or that
// rises with the load. True without a critical stress ratio.
bool FatigueCycleUsable(Real eq_min, Real eq_max);

}  // namespace qw
