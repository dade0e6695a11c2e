// Polynomial (Tsai-Wu type) ply criteria. Both return the reciprocal of the
// load factor lambda that brings the stress to the failure surface
// B lambda^2 + A lambda = 1, with A linear and B quadratic in the stress.
// Optional arguments may be absent (nullptr): then there is no interaction
// term and ptype is 0.
#pragma once

#include "core/native.hpp"

namespace qw {

// Transversely isotropic, Camanho's coefficients; xint counts only when
// |xint| <= 1.
void GPPolyCamanho(Real* rgp, const Real* s11, const Real* s22, const Real* s33, const Real* s12,
                   const Real* s13, const Real* s23, const Real* xt11, const Real* xc11, const Real* xt22,
                   const Real* xc22, const Real* x12, const Real* x13, const Real* x23, const Real* xint,
                   const Int* ptype);

// Orthotropic with separate through-thickness strengths; ptype 0 Tsai-Wu,
// 1 with xint -0.5 Tsai-Hill with sign-dependent strengths.
void GPPolynomial(Real* rgp, const Real* s11, const Real* s22, const Real* s33, const Real* s12,
                  const Real* s13, const Real* s23, const Real* xt11, const Real* xc11, const Real* xt22,
                  const Real* xc22, const Real* xt33, const Real* xc33, const Real* x12, const Real* x13,
                  const Real* x23, const Real* xint, const Int* ptype);

}  // namespace qw
