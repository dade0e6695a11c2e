// Ply criteria that do not separate failure modes. Each returns a stress
// exposure rgp: 1 at failure onset, linear in a proportional scaling of the
// stress. Tension strengths serve stresses of zero or more, compression
// strengths negative ones (GPMaxNominal takes compression already at zero).
// Strengths are magnitudes: one that is not a positive finite number records
// error -2 and gives 0 (StrengthsUsable), except GPMaxNominal's xc11, which
// may carry its sign (the fatigue law passes its stored negative value);
// GPMaxNominal checks only the strength its stress reads. A stress component
// that is not a finite number records error -2 and gives NaN (StressesUsable).
#pragma once

#include "core/native.hpp"

namespace qw {

void GPMaxNominal(Real* rgp, const Real* s11, const Real* xt11, const Real* xc11);
void GPQuadNominal(Real* rgp, const Real* s11, const Real* s12, const Real* s13, const Real* xt11,
                   const Real* x12, const Real* x13);
// |s11/X1 + s22/X2 + |s12|/x12|: the shear adds whatever its sign.
void GPLinInteraction(Real* rgp, const Real* s11, const Real* s22, const Real* s12, const Real* xt11,
                      const Real* xc11, const Real* xt22, const Real* xc22, const Real* x12);
void GPQuadInteraction(Real* rgp, const Real* s11, const Real* s22, const Real* s12, const Real* xt11,
                       const Real* xc11, const Real* xt22, const Real* xc22, const Real* x12);
void GPNorrisInteraction(Real* rgp, const Real* s11, const Real* s22, const Real* s12, const Real* xt11,
                         const Real* xc11, const Real* xt22, const Real* xc22, const Real* x12);
void GPYamadaSunInteraction(Real* rgp, const Real* s11, const Real* s12, const Real* s13, const Real* xt11,
                            const Real* xc11, const Real* x12, const Real* x13);

}  // namespace qw
