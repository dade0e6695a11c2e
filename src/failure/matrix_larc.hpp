// LaRC05 and LaRC04 matrix-cracking criteria: quadratic indices on the most
// critical plane parallel to the fibres (LaRC04 in tension a closed form).
// Angles a0 and sainc in degrees; outtheta (in/out) in radians.
#pragma once

#include "core/native.hpp"

namespace qw {

void MCrckLaRC05(Real* rmc, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                 const Real* s23, const Real* xt22, const Real* xc22, const Real* x12, const Real* a0,
                 Real* outtheta, const Real* sainc, const Int* gsflag);

void MCrckLaRC04(Real* rmc, const Real* s11, const Real* s22, const Real* s33, const Real* s12,
                 const Real* s13, const Real* s23, const Real* xt11, const Real* xc11, const Real* xt22,
                 const Real* xc22, const Real* x12, const Real* e11, const Real* e22, const Real* g12,
                 const Real* nu12, const Real* gc, const Real* a0, Real* outtheta, const Real* sainc,
                 const Real* fcl, const Int* gsflag);

}  // namespace qw
