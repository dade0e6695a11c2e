// Matrix forms and sequences: symmetric part, transpose, diagonals, trace,
// min-max normalisation, cumulative sums and products, monotonicity.
#pragma once

#include "core/native.hpp"

namespace qw {

void MatrixSymmetrize(const Real* a, Real* sym, const Int* n);
void MatrixTranspose(const Real* a, Real* b, const Int* n, const Int* m);
// The k-th diagonal of a (n - |k| entries), k > 0 above the main diagonal.
void MatrixDiagonal(Real* diag, const Real* a, const Int* k, const Int* n);
Real Trace(const Real* x, const Int* n);
void MatrixNormalize(const Real* x, Real* z, const Int* n, const Int* m);
void VectorNormalize(const Real* x, Real* z, const Int* n);
// Optional: seed (0).
void CumulativeSum(Real* csum, const Real* a, const Int* n, const Real* seed);
void CumulativeProduct(Real* cprod, const Real* a, const Int* n, const Real* seed);
// -2 strictly falling (or n <= 1), -1 never rising, 2 strictly rising,
// 1 never falling, 0 otherwise.
Int Monoticity(const Real* x, const Int* n);

}  // namespace qw
