// Kinematics of a first-order shear-deformable shell element (6 or 8 nodes)
// in its local plane: Jacobians of the isoparametric map and their inverses,
// principal curvatures of the mid-surface, the element displacement vector
// (five degrees of freedom per node: u, v, w, theta1, theta2) and edge
// mid-points.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "core/native.hpp"

namespace qw {

// jacinv(2, 2) = jac^-1 (no test of the determinant).
void ShellJacobianInverse(Real* jacinv, const Real* jac);
// jac1(3, 3): maps the local second derivatives to the natural ones.
void ShellFirstDerivJacobian(Real* jac1, const Real* jac);
// jac1inv(3, 3) by cofactors; a singular jac1 records a level -3 error and
// gives zero.
void ShellFirstDerivJacobianInverse(Real* jac1inv, const Real* jac1);
// jac2(3, 2): rows (x, y) differentiated twice by (xi xi, eta eta, xi eta),
// from nshape(inodes, 6) and ncoords(3, inodes); xi and eta are not used.
void ShellSecondDerivJacobian(Real* jac2, const Real* nshape, const Real* ncoords, const Int* inodes,
                              const Real* xi, const Real* eta);
// Direction delta (radians) and principal curvatures kappa(2), dominant
// first, of the mid-surface z(x, y) given by lncoords(inodes, 3).
void GetCurvatures(Real* delta, Real* kappa, const Real* nshape, const Real* lncoords, const Int* inodes);
// u(40): the first min(mdof, 5) values of nmotion(mdof, inodes) per node.
void GetDisplacementVector(Real* u, const Real* nmotion, const Int* inodes, const Int* mdof);
// center(:, i) = the mid-point of vertices i and i + 1, the last one closing
// the polygon.
void GetCenterNodes(Real* center, const Real* vertices, const Int* ndim, const Int* npt);

// In-plane node coordinates x(k), y(k) (k from 1) read through a stride, so
// that both node layouts (3, inodes) and (inodes, 3) can be passed.
struct ShellPlaneCoords {
  const Real* x;
  const Real* y;
  std::ptrdiff_t stride;
  Real xk(Int k) const { return x[(k - 1) * stride]; }
  Real yk(Int k) const { return y[(k - 1) * stride]; }
};

// (N,x, N,y, N,xx, N,yy, N,xy) of every node at one point from nshape(inodes, 6):
// (N,x, N,y) = J^-1 (N,xi, N,eta) with J inverted without a test; with `second`
// also (N,xx, N,yy, N,xy) = jac1^-1 ((N,xixi, N,etaeta, N,xieta) - jac2 (N,x, N,y)),
// jac1 inverted by ShellFirstDerivJacobianInverse (zero and recorded when singular).
using ShellNodeDerivatives = std::vector<std::array<Real, 5>>;
ShellNodeDerivatives ShellLocalDerivatives(const Real* nshape, Int inodes, const ShellPlaneCoords& c, bool second);

}  // namespace qw
