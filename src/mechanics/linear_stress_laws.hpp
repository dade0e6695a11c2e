// Stress laws with the argument list that the numerical tangent calls:
// (stress out, strain, props, ntens, ndi, nprops).
#pragma once

#include "core/native.hpp"

namespace qw {

using StressLaw = void (*)(Real* stress, const Real* strain, const Real* props, const Int* ntens, const Int* ndi,
                           const Int* nprops);
using ComplexStressLaw = void (*)(Complex* stress, const Complex* strain, const Real* props, const Int* ntens,
                                  const Int* ndi, const Int* nprops);

// stress = C strain, C the full matrix (nprops >= ntens^2) or the symmetric
// matrix of the upper triangle packed row by row.
void fGetStressFromAnisotropicHyperelasticity(Real* stress, const Real* strain, const Real* props, const Int* ntens,
                                              const Int* ndi, const Int* nprops);
// The same in complex arithmetic (C real), the triangle packed column by column.
void cGetStressFromAnisotropicHyperelasticity(Complex* stress, const Complex* strain, const Real* props,
                                              const Int* ntens, const Int* ndi, const Int* nprops);
// stress = C strain with C the on-axis stiffness from engineering constants.
void GetStressFromOrthotropicElasticity(Real* stress, const Real* strain, const Real* props, const Int* ntens,
                                        const Int* ndi, const Int* nprops);

}  // namespace qw
