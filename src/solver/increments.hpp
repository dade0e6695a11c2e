// Per-increment work of the job-control routine: impactor contact resets,
// the element-length table and per-element stress stores, the fatigue cycle
// number from the solver's message file, and the motion of rigid impactors.
#pragma once

#include "core/native.hpp"

namespace qw {

void start_increment(Int kstep);
// explicit_side: the call comes from the explicit host (update gate applies).
void end_increment(Real dtime, Int kstep, Int kinc, bool explicit_side);

// Zeroes the first 2 nplies + 1 entries of every element's tnormalstress and
// tshearstress as (m nplies, 2, 4, nelem), m the largest nsectionpoints entry;
// each only where it is allocated, and never beyond its storage.
void clear_transverse_stores();

// Advances impactor i (a column of cprops) by dtime under gravity and its
// contact force, records its peaks and the rebound flag.
void advance_impactor(Int i, Real dtime);

}  // namespace qw
