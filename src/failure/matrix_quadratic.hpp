// Closed-form matrix-cracking criteria: Chang-Chang, Chai, Christensen and the
// Hashin family. Each returns a stress exposure (the root of a quadratic
// index, or the reciprocal load factor of a quadratic with a linear term).
#pragma once

#include "core/native.hpp"

namespace qw {

void MCrckChangChang(Real* rmc, const Real* s22, const Real* s12, const Real* xt22, const Real* xc22,
                     const Real* x12);

// dang is accepted and not used.
void MCrckChai(Real* rmc, const Real* s22, const Real* s12, const Real* s23, const Real* xt22,
               const Real* xc22, const Real* x12, const Real* x23, const Real* dang);

void MCrckChristensen(Real* rmc, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                      const Real* s23, const Real* xt22, const Real* xc22, const Real* xt33,
                      const Real* xc33, const Real* x12, const Real* x13, const Real* x23);

void MCrckHashin1989(Real* rmc, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                     const Real* s23, const Real* xt22, const Real* xc22, const Real* xt33,
                     const Real* xc33, const Real* x12, const Real* x13, const Real* x23);

void MCrckHashinComplete(Real* rmc, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                         const Real* s23, const Real* xt22, const Real* xc22, const Real* x12,
                         const Real* x23);

void MCrckHashin3D(Real* rmc, const Real* s22, const Real* s12, const Real* s13, const Real* s23,
                   const Real* xt22, const Real* xc22, const Real* x12, const Real* x23);

void MCrckHashinPS(Real* rmc, const Real* s22, const Real* s12, const Real* xt22, const Real* xc22,
                   const Real* x12, const Real* x23);

}  // namespace qw
