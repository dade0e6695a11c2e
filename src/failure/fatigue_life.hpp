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
// accepted and not used. A cycle at or past the Woehler line (the
// denominator of its mean-stress line not positive, or its mean at or beyond
// the line's foot, 1 or -|R|) has an infinite
// equivalent amplitude: no cycles to failure (for a negative exponent) and
// its whole life used. Without a critical stress ratio the error is
// recorded, nf is the largest double and life is kept.
void GetFatigueLife(const Real* eq_min, const Real* eq_max, const Real* a_woehler, const Real* exp_woehler,
                    const Real* alpha, const Real* dn, Real* nf, Real* life, const Int* noel);

// Whether the cycle between eq_min and eq_max lies at or past the Woehler
// line of GetFatigueLife: the denominator of its mean-stress line,
// (1 - eq_m) + eq_a/m_crit on the tension-governed line, (eq_m + |R|) -
// eq_a/m_crit on the compression-governed one, is not positive, or its mean
// lies at or beyond the line's foot (eq_m >= 1 on the tension-governed line,
// eq_m <= -|R| on the compression-governed one), whatever its amplitude. A
// mean at the strength's ratio 1 with no amplitude lies on it; so does, with a
// critical stress ratio of the wrong sign for compression (positive, where
// about -Xc/Xt is meant), a compressive cycle of a mean below about -|R|.
// False without a critical stress ratio.
bool FatigueCyclePastWoehlerLine(Real eq_min, Real eq_max);

}  // namespace qw
