// Matrix-cracking criteria evaluated on the most critical plane parallel to
// the fibres: VDI 2014 (Puck with the weakening by fibre-parallel stress),
// SPC3D, Camanho's, Wiegand's and Puck's. Each returns a stress exposure (or
// the root of a quadratic index). Angles a0, sainc and salims in degrees;
// outtheta (in/out) in radians.
#pragma once

#include "core/native.hpp"

namespace qw {

void MCrckVDI2014(Real* rmc, const Real* s11, const Real* s22, const Real* s33, const Real* s12,
                  const Real* s13, const Real* s23, const Real* xt11, const Real* xc11, const Real* xt22,
                  const Real* xc22, const Real* x12, Real* outtheta, const Real* gp, const Real* wp,
                  const Real* sainc, const Int* gsflag);

void MCrckSPC3D(Real* rmc, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                const Real* s23, const Real* xt11, const Real* xc11, const Real* xt22, const Real* xc22,
                const Real* xt33, const Real* xc33, const Real* xt12, const Real* xt13, const Real* xt23,
                const Real* xcs, Real* outtheta, const Real* gp, const Real* sainc, const Real* salims,
                const Int* gsflag);

void MCrckCamanho(Real* rmc, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                  const Real* s23, const Real* xt22, const Real* xc22, const Real* x12, const Real* x23,
                  Real* outtheta, const Real* a0, const Real* sainc, const Int* gsflag);

void MCrckWiegand(Real* rmc, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                  const Real* s23, const Real* xt22, const Real* xc22, const Real* x12, Real* outtheta,
                  const Real* a0, const Real* sainc, const Int* gsflag);

// tcflag (in/out): the sign of the normal stress on the last plane evaluated,
// set only on failure.
void MCrckPuck(Real* rmc, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
               const Real* s23, const Real* xt22, const Real* xc22, const Real* x12, Real* outtheta,
               const Real* gp, const Real* sainc, const Int* gsflag, Int* tcflag);

}  // namespace qw
