// Norms, distances, angles, error measures and the modal assurance criterion
// of two vectors.
#pragma once

#include "core/native.hpp"

namespace qw {

// The smallest normal double: the floor of an Lp exponent, so that 1/p exists.
inline constexpr Real kTinyExponent = 2.2250738585072014e-308;

Real VectorNorm(const Real* x, const Int* n);
Real MatrixNorm(const Real* x, const Int* n, const Int* m);   // Frobenius, row by row
Real LpVectorNorm(const Real* x, const Real* p, const Int* n);
Real LpMatrixNorm(const Real* x, const Real* p, const Int* n, const Int* m);
Real EuclideanDistance(const Real* x, const Real* y, const Int* n);
Real EuclideanAngle(const Real* x, const Real* y, const Int* n);   // radians
Real RootMeanSquareError(const Real* x, const Real* y, const Int* n);
Real MeanAbsoluteError(const Real* x, const Real* y, const Int* n);
Real VectorModalAssuranceCriterion(const Real* a, const Real* b, const Int* n);

}  // namespace qw
