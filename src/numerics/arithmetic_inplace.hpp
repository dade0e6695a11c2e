// In-place sums, differences and scalings, and the shrinkage of one matrix
// towards another.
#pragma once

#include "core/native.hpp"

namespace qw {

void MatrixSum(Real* a, const Real* b, const Int* n, const Int* m);   // a = a + b
void MatrixSub(Real* a, const Real* b, const Int* n, const Int* m);   // a = a - b
void VectorSum(Real* a, const Real* b, const Int* n);
void VectorSub(Real* a, const Real* b, const Int* n);
// a = a + c b
void MatrixScalarMultiplication(Real* a, const Real* b, const Real* c, const Int* n, const Int* m);
void VectorScalarMultiplication(Real* a, const Real* b, const Real* c, const Int* n);
// a = c a on the nonzero entries only.
void MatrixAmplify(Real* a, const Real* c, const Int* n, const Int* m);
void VectorAmplify(Real* a, const Real* c, const Int* n);
// c = alpha a + (1 - alpha) b, alpha clamped to [0, 1].
void MatrixShrinkage(const Real* a, const Real* b, Real* c, const Real* alpha, const Int* n, const Int* m);

}  // namespace qw
