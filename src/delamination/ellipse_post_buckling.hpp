// The Newton-Raphson solve of the elliptical delamination's post-buckling
// state and the energy release rates of growth along its two semi-axes.
#pragma once

#include "core/native.hpp"

namespace qw {

// Newton steps on GetFdF8 at the applied strain epsnom * relepsellipse until
// the squared step length is below tolerance or maxiter steps are made;
// nrerr := the squared length of the last step (0 without a step). A singular
// Jacobian or a step that is not a number ends the solve with nrerr = the
// largest double and sol at the last iterate.
void NewtonRaphson8(Real* sol, Real* nrerr, const Real* a, const Real* b, const Real* kmd, const Real* g0,
                    const Real* epsnom, const Real* epsbucklin, const Real* relepsellipse, const Real* abd,
                    const Real* tolerance, const Int* maxiter, const Int* nk, const Logical* w);

// serr := the larger of the rates of growth along a and along b (a on a tie),
// from the total energy at the state vec and at the states re-solved for a
// and b enlarged by 1e-5; fa, fb := 1.001 for the growing axis, 1 for the
// other. tol (1e-15) and maxiter (100) control the solves; vec is not changed.
// A solve that does not converge is recorded and ends the routine with
// serr = -1 and fa = fb = 1.
void GetEnergyReleaseRate8(Real* serr, Real* fa, Real* fb, const Real* vec, const Real* a, const Real* b,
                           const Real* kmd, const Real* g0, const Real* epsnom, const Real* epsbucklin,
                           const Real* relepsellipse, const Real* abd, const Int* nk, const Logical* w,
                           const Real* tol, const Int* maxiter);

}  // namespace qw
