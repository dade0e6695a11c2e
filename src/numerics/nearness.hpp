// Matrix nearness: projections onto positive semidefinite, symmetric positive
// definite and correlation matrices, the distance to the nearest positive
// definite matrix and a positive-definiteness test.
#pragma once

#include "core/native.hpp"

namespace qw {

// Shifts tried by the positive-definite repairs before they give up.
inline constexpr Int kMaxDefiniteShifts = 100;

void GetProjectedSPD(Real* ppd, const Real* a, const Int* n);
void GetNearestSPD(Real* pd, const Real* a, const Int* n);
// Optional: weights (all -1: ones), tol (<= 0: n eps), maxiter (100), cflag (0).
void GetNearestCorrelationMatrix(Real* corr, const Real* a, const Int* n, const Real* weights,
                                 const Real* tol, const Int* maxiter, const Int* cflag);
Real GetNearestPDNorm(const Real* x, const Int* n);
// Optional: tolerance (1e-8).
Logical IsPositiveDefinite(const Real* x, const Int* n, const Real* tolerance);

}  // namespace qw
