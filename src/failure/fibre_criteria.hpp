// Closed-form criteria of fibre failure in a unidirectional ply. The result
// rfb reaches 1 at failure; the tension strength xt11 serves s11 >= 0, the
// compression strength xc11 negative s11.
#pragma once

#include "core/native.hpp"

namespace qw {

// sqrt((s11/X)^2 + (s12/x12)^2).
void FBChangChang(Real* rfb, const Real* s11, const Real* s12, const Real* xt11, const Real* xc11,
                  const Real* x12);
// sqrt(alpha ((s12/x12)^2 + (s13/x13)^2) + (s11/X)^2); alpha absent means 1.
void FBHashin(Real* rfb, const Real* s11, const Real* s12, const Real* s13, const Real* xt11, const Real* xc11,
              const Real* x12, const Real* x13, const Real* alpha);
// Reciprocal load factor of Christensen's quadratic fibre criterion; a
// negative discriminant or a zero divisor records a note and gives 0.
void FBChristensen(Real* rfb, const Real* s11, const Real* s22, const Real* s33, const Real* xt11,
                   const Real* xc11);
// The largest of four efforts (fibre, longitudinal shear, transverse shear,
// transverse tension) with friction mu. stressvector is (s11, s22, s12) for
// nstress 3, (s11, s22, s33, s12) for 4, the Nye 6-vector otherwise; nstress
// absent means the extent of stressvector, nstvec. failmode, when present and
// negative, receives the mode of the largest effort once rfb >= 1.
void FBBahei(Real* rfb, const Real* stressvector, const Real* xlnorm, const Real* xtnorm, const Real* xlshear,
             const Real* xtshear, const Real* mu, const Int* nstress, Int* failmode, const Int* nstvec);

}  // namespace qw
