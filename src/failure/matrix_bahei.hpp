// Two-mode matrix criterion with an optional fibre-matrix interface: a
// squared von Mises ratio of the matrix, or interface shear with friction and
// interface tension.
#pragma once

#include "core/native.hpp"

namespace qw {

// stressvector(nstress): 3 (s11, s22, s12), 4 (s11, s22, s33, s12) or the Nye
// 6-vector; interphase = (shear strength, friction coefficient), absent or an
// entry -1 for none; failmode (in/out) the governing mode on failure when
// negative on entry.
void MCrckBahei(Real* rmc, const Real* stressvector, const Real* xnorm, const Real* xshear,
                const Int* nstress, const Real* interphase, Int* failmode);

}  // namespace qw
