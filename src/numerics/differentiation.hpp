// Finite-difference derivatives of sampled data.
#pragma once

#include "core/native.hpp"

namespace qw {

// jac(i, j) = dy(i, j) / dx(j), i = 1..a, j = 1..b.
void Gradient(Real* jac, const Real* dy, const Real* dx, const Int* a, const Int* b);
// derivative(i) = Im y(i) / Im x(i) for values y = f(x) taken at complex points.
void ComplexStepDerivative(Real* derivative, const Complex* y, const Complex* x, const Int* n);
// One-sided differences at the ends, central differences inside; n >= 2 and
// x finite, strictly increasing or strictly decreasing (otherwise level -2
// and zeros).
void CentralStepDerivative(Real* derivative, const Real* y, const Real* x, const Int* n);

}  // namespace qw
