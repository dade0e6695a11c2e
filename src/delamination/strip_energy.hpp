// Stored elastic energy of a laminate strip under a strain state: the full
// quadratic form and the form with one stress or strain component released.
#pragma once

#include "core/native.hpp"

namespace qw {

// energy := 1/2 strain^T abdmatrix strain * area; 0 when ncomp < 1.
void LinearElasticEnergy(const Real* strain, const Real* abdmatrix, const Real* area, Real* energy,
                         const Int* ncomp);

// The energy per unit area with column strainzero and then row stresszero of
// abdin cleared (0 leaves it in place); area does not scale the result. An
// index outside 0..ncomp records error -2 and gives 0.
void reducedElasticEnergy(const Real* strain, const Real* abdin, const Real* area, Real* energy,
                          const Int* stresszero, const Int* strainzero, const Int* ncomp);

}  // namespace qw
