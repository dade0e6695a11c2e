/*
 * Bilinear shape functions of the 4-node quadrilateral and their first derivatives, read from the
 * shared corner tables. The selector is checked before the node, and any rejected input returns 0
 * with a warning.
 */
#include "elements/shape_quad4.hpp"

#include "elements/shape_warning.hpp"

namespace qw {

namespace {
bool is_corner(Int inode) { return inode >= 1 && inode <= 4; }
}  // namespace

Real Quad4SF(const Real* xi, const Real* eta, const Int* inode) {
  if (!is_corner(*inode)) return shape_warning("Warning: Overflow in Quad4SF.");
  const Real xn = kQuadCornerXi[*inode - 1], yn = kQuadCornerEta[*inode - 1];
  return 0.25 * (1.0 + xn * *xi) * (1.0 + yn * *eta);
}

Real Quad4FirstDerivSF(const Real* xi, const Real* eta, const Int* inode, const Int* idvar) {
  if (*idvar != 1 && *idvar != 2) {
    return shape_warning("Warning: Invalid 1st ordinal in Quad4FirstDerivSF.");
  }
  if (!is_corner(*inode)) {
    return shape_warning(*idvar == 1 ? "Warning: Overflow in Quad4FirstDerivSF.Xi."
                                     : "Warning: Overflow in Quad4FirstDerivSF.Eta.");
  }
  const Real xn = kQuadCornerXi[*inode - 1], yn = kQuadCornerEta[*inode - 1];
  // Differentiating (1 + xn xi) by xi leaves xn; for example, node 3 (1, 1) at eta = 0 gives 0.25
  // * 1 * 1 = 0.25.
  if (*idvar == 1) return 0.25 * xn * (1.0 + yn * *eta);
  return 0.25 * yn * (1.0 + xn * *xi);
}

}  // namespace qw
