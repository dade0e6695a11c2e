// Cuntze's invariant-based inter-fibre criteria (2012 and 2004 forms): the
// mode efforts joined by the interaction exponent mint.
#pragma once

#include "core/native.hpp"

namespace qw {

// gp = (b⊥∥, b⊥), default (0.16, 1.16); mint default 2.4.
void MCrckCuntze2012(Real* rmc, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                     const Real* s23, const Real* xt22, const Real* xc22, const Real* x12, const Real* gp,
                     const Real* mint);

// gp = (b⊥∥, b⊥, bτ), default (0.13, 1.5, 0.4); mint default 2.5.
void MCrckCuntze2004(Real* rmc, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                     const Real* s23, const Real* xt22, const Real* xc22, const Real* x12, const Real* x13,
                     const Real* gp, const Real* mint);

}  // namespace qw
