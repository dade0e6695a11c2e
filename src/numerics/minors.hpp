// Minors, cofactor signs, singular-value norms and the modal assurance
// criterion of two matrices.
#pragma once

#include "core/native.hpp"

namespace qw {

Real GetPrincipleMinor(const Real* sm, const Int* i, const Int* k);
Real GetFirstMinor(const Real* sm, const Int* i, const Int* j, const Int* k);
Real GetCofactor(const Real* mij, const Int* i, const Int* j);
Real SpectralNorm(const Real* x, const Int* m, const Int* n);
Real NuclearNorm(const Real* x, const Int* m, const Int* n);
Real SchattenNorm(const Real* x, const Real* p, const Int* m, const Int* n);
void MatrixModalAssuranceCriterion(const Real* xs, const Real* ys, Real* mac, const Int* n);

}  // namespace qw
