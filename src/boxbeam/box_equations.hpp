// The equation solver of the box-beam shear-flow systems.
#pragma once

#include "core/native.hpp"

namespace qw {

// Solves n + 1 equations in n unknowns (a stored by columns with leading
// dimension kl, overwritten by the multipliers) by Gaussian elimination with
// row pivoting; the redundant equation is left to the caller's residuals.
// ifail: 0 success, i a too-small pivot in step i, n or n + 1 a vanishing last
// coefficient with a non-vanishing right-hand side in row ip(n) or ip(n + 1).
// n < 1 gives ifail 1 and leaves x alone.
void TVERT(Real* a, const Int* n, const Int* kl, const Real* eps, const Real* b, Int* ip, Real* x,
           Int* ifail);

// Strided dot product: sum of a(1 + (i-1)*la) * b(1 + (i-1)*lb), i = 1..n.
Real QVSKPX(const Real* a, const Real* b, const Int* n, const Int* la, const Int* lb);

}  // namespace qw
