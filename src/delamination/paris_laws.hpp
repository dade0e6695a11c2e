// Paris-type laws of delamination growth: the growth rate and the onset of
// growth.
#pragma once

#include "core/native.hpp"

namespace qw {

// dadn := deltag^nf * cf for deltag > 0; 0 for deltag <= 0 (no growth).
void GrowthRateParis(const Real* deltag, Real* dadn, const Real* cf, const Real* nf);

// n < 0: n := (c1/deltag)^c2 (cycles to onset); otherwise deltag := c1 n^(1/c2)
// (the energy release rate whose onset life is n cycles).
void GrowthInitiationParis(Real* deltag, Real* n, const Real* c1, const Real* c2);

}  // namespace qw
