// The contact penalty that keeps the sublaminate over an elliptical
// delamination out of the base laminate, and the overlap area, summed over a
// grid of square cells: cell size d = min(a, b)/nk (3a for nk <= 0), centres
// x = -a + d/2 + i d < a, y = -b + d/2 + j d < b. A cell inside the ellipse
// whose deflection w = phi^2 P is negative there is in contact.
//
// A grid that would exceed kDg8MaxContactCells cells (a huge nk or aspect
// ratio) is not summed: the error is recorded in the name of the routine
// called and the results are zero.
#pragma once

#include "core/native.hpp"

namespace qw {

inline constexpr double kDg8MaxContactCells = 1.0e8;

// Whether the contact grid of the semi-axes a, b and count nk has at most
// kDg8MaxContactCells cells; otherwise records "Error: Contact grid has too
// many cells in <routine>!". Semi-axes that are not finite fit (the routines
// refuse them by name before). For the door of a routine that sums a grid
// through another.
bool contact_grid_fits(Real a, Real b, Int nk, const char* routine);

// Ec = sum over contact cells of kmd d^2 phi^4 P^2 / 2.
Real GetContactEnergy8(const Real* vec, const Real* a, const Real* b, const Real* kmd, const Int* nk);

// km(4,4), kv(4): Hessian and gradient of Ec with respect to (r1, r2, r3, r4),
// the contact set held fixed.
void GetKdfKf8(Real* km, Real* kv, const Real* vec, const Real* a, const Real* b, const Real* kmd, const Int* nk);

// The summed area of the contact cells.
Real GetAreaOfOverlap8(const Real* vec, const Real* a, const Real* b, const Int* nk);

}  // namespace qw
