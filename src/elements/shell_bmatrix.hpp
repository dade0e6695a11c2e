// The isoparametric Jacobian and the strain-displacement matrices of the
// shell element (rows eps_x, eps_y, gamma_xy, kappa_x, kappa_y, kappa_xy,
// gamma_yz, gamma_xz; five degrees of freedom per node, 40 columns), the
// in-plane derivatives of its transverse shear rows and of the shear force
// resultants.
#pragma once

#include "core/native.hpp"

namespace qw {

// jac(2, 2) and nshape(inodes, 6) at (xi, eta); inodes other than 6 or 8
// records a level -3 error and leaves both zero.
void ShellJacobian(Real* jac, Real* nshape, const Real* ncoords, const Int* inodes, const Real* xi, const Real* eta);
void ShellBMatrix(Real* b, const Real* ncoords, const Int* inodes, const Real* xi, const Real* eta);
void ShellxDerivBMatrix(Real* xderivb, const Real* ncoords, const Int* inodes, const Real* xi, const Real* eta);
void ShellyDerivBMatrix(Real* yderivb, const Real* ncoords, const Int* inodes, const Real* xi, const Real* eta);
// hmat (xderivb u) and hmat (yderivb u), u(40).
void ShellxDerivShearForces(Real* xderivr, const Real* u, const Real* hmat, const Real* ncoords, const Int* inodes,
                            const Real* xi, const Real* eta);
void ShellyDerivShearForces(Real* yderivr, const Real* u, const Real* hmat, const Real* ncoords, const Int* inodes,
                            const Real* xi, const Real* eta);

}  // namespace qw
