// Effective 6 x 6 stiffness of a stack of layers from the layers' stiffness
// in laminate axes (Voigt order 11, 22, 33, 23, 13, 12; axis 3 through the
// thickness) and their volume fractions, which are not normalised.
//
// Every routine: (result(6,6), volratios(nvols), rotatedstiffnessmatrices(6,6,nvols), nvols).
// The Chou, Sun and mixed-variable rules record no layers, or a result that
// is not finite (a zero layer, a NaN), at level -2 and return zeros.
#pragma once

#include "core/native.hpp"

namespace qw {

// Sum of v_k C^k.
void GetVoigtEffectiveStiffness(Real* cvoigt, const Real* volratios, const Real* rotatedstiffnessmatrices,
                                const Int* nvols);
// (sum of v_k (C^k)^-1)^-1.
void GetReussEffectiveStiffness(Real* creuss, const Real* volratios, const Real* rotatedstiffnessmatrices,
                                const Int* nvols);
// Layered-media rule; the entries coupling in-plane and transverse-shear
// components are 0.
void GetChouEffectiveStiffness(Real* chou, const Real* volratios, const Real* rotatedstiffnessmatrices,
                               const Int* nvols);
// Rule relative to the first layer; the coupling entries are 0.
void GetSunEffectiveStiffness(Real* csun, const Real* volratios, const Real* rotatedstiffnessmatrices,
                              const Int* nvols);
// Exact mixed-variable rule: in-plane strains and out-of-plane stresses equal
// in every layer, all 36 entries.
void GetHenryEffectiveStiffness(Real* chenry, const Real* volratios, const Real* rotatedstiffnessmatrices,
                                const Int* nvols);

}  // namespace qw
