/*
 * Quadratic Lagrange functions of the 3-node line and their xi derivatives; any other node number
 * gives 0 with a warning.
 */
#include "elements/shape_truss3.hpp"

#include "elements/shape_warning.hpp"

namespace qw {

Real Truss3SF(const Real* xi, const Int* inode) {
  const Real x = *xi;
  switch (*inode) {
    // At xi = -1 this is 0.5 * -1 * -2 = 1 while nodes 2 and 3 are 0, which is the interpolation
    // property at node 1.
    case 1: return 0.5 * x * (x - 1.0);
    case 2: return 1.0 - x * x;
    case 3: return 0.5 * x * (x + 1.0);
    default: return shape_warning("Warning: Overflow in Truss3SF.");
  }
}

Real Truss3FirstDerivSF(const Real* xi, const Int* inode) {
  const Real x = *xi;
  switch (*inode) {
    case 1: return x - 0.5;
    case 2: return -2.0 * x;
    case 3: return x + 0.5;
    default: return shape_warning("Warning: Overflow in Truss3FirstDerivSF.");
  }
}

}  // namespace qw
