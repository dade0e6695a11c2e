/*
 * Evaluates the 8-node serendipity quadrilateral, giving values, first derivatives and second
 * derivatives. Two helpers hold the formulas, indexed by d, and the public routines test the
 * selectors and then the node number before mapping the selectors onto d. Corners use one general
 * formula over the 4-node corner tables, while the mid-sides 5 to 8 are written out case by case.
 * Any rejected input returns 0 with a warning.
 */
#include "elements/shape_quad8.hpp"

#include "elements/shape_quad4.hpp"
#include "elements/shape_warning.hpp"

namespace qw {

namespace {

bool is_node(Int inode) { return inode >= 1 && inode <= 8; }

// Value (d = 0), d/dxi (1), d/deta (2) of node inode, 1 <= inode <= 8.
Real quad8_first(Real x, Real y, Int inode, int d) {
  if (inode <= 4) {
    const Real xn = kQuadCornerXi[inode - 1], yn = kQuadCornerEta[inode - 1];
    const Real fx = 1.0 + xn * x, fy = 1.0 + yn * y;
    switch (d) {
      // At its own corner, node 1 (-1, -1) gives fx = fy = 2 and xn x + yn y - 1 = 1, so 0.25 * 2
      // * 2 * 1 = 1; at the centre it gives -0.25.
      case 0: return 0.25 * fx * fy * (xn * x + yn * y - 1.0);
      case 1: return 0.25 * xn * fy * (2.0 * xn * x + yn * y);
      default: return 0.25 * yn * fx * (xn * x + 2.0 * yn * y);
    }
  }
  switch (inode) {
    // Each case chooses among the value, d/dxi and d/deta of one mid-side function; for example,
    // node 5 at its position (0, -1) has value 0.5 * 1 * 2 = 1.
    case 5: return d == 0 ? 0.5 * (1.0 - x * x) * (1.0 - y) : d == 1 ? -x * (1.0 - y) : -0.5 * (1.0 - x * x);
    case 6: return d == 0 ? 0.5 * (1.0 + x) * (1.0 - y * y) : d == 1 ? 0.5 * (1.0 - y * y) : -y * (1.0 + x);
    case 7: return d == 0 ? 0.5 * (1.0 - x * x) * (1.0 + y) : d == 1 ? -x * (1.0 + y) : 0.5 * (1.0 - x * x);
    default: return d == 0 ? 0.5 * (1.0 - x) * (1.0 - y * y) : d == 1 ? -0.5 * (1.0 - y * y) : -y * (1.0 - x);
  }
}

// d2/dxi2 (d = 0), d2/dxi deta (1), d2/deta2 (2) of node inode, 1 <= inode <= 8.
Real quad8_second(Real x, Real y, Int inode, int d) {
  if (inode <= 4) {
    const Real xn = kQuadCornerXi[inode - 1], yn = kQuadCornerEta[inode - 1];
    switch (d) {
      case 0: return 0.5 * (1.0 + yn * y);
      // This is the eta derivative of the corner d/dxi formula: 0.25 xn yn (2 xn x + yn y) plus
      // 0.25 xn fy yn, which collects to the expression shown.
      case 1: return 0.25 * xn * yn * (2.0 * xn * x + 2.0 * yn * y + 1.0);
      default: return 0.5 * (1.0 + xn * x);
    }
  }
  switch (inode) {
    // Mid-side functions are quadratic in one direction only, so one of the pure second
    // derivatives is 0.
    case 5: return d == 0 ? -(1.0 - y) : d == 1 ? x : 0.0;
    case 6: return d == 0 ? 0.0 : d == 1 ? -y : -(1.0 + x);
    case 7: return d == 0 ? -(1.0 + y) : d == 1 ? -x : 0.0;
    default: return d == 0 ? 0.0 : d == 1 ? y : -(1.0 - x);
  }
}

}  // namespace

Real Quad8SF(const Real* xi, const Real* eta, const Int* inode) {
  if (!is_node(*inode)) return shape_warning("Warning: Overflow in Quad8SF.");
  return quad8_first(*xi, *eta, *inode, 0);
}

Real Quad8FirstDerivSF(const Real* xi, const Real* eta, const Int* inode, const Int* idvar) {
  if (*idvar != 1 && *idvar != 2) {
    return shape_warning("Warning: Invalid 1st ordinal in Quad8FirstDerivSF.");
  }
  if (!is_node(*inode)) {
    return shape_warning(*idvar == 1 ? "Warning: Overflow in Quad8FirstDerivSF.Xi."
                                     : "Warning: Overflow in Quad8FirstDerivSF.Eta.");
  }
  return quad8_first(*xi, *eta, *inode, *idvar);
}

Real Quad8SecondDerivSF(const Real* xi, const Real* eta, const Int* inode, const Int* idvar,
                        const Int* iidvar) {
  if (*idvar != 1 && *idvar != 2) {
    return shape_warning("Warning: Invalid 1st ordinal in Quad8SecondDerivSF");
  }
  if (*iidvar != 1 && *iidvar != 2) {
    return shape_warning("Warning: Invalid ordinal in Quad8SecondDerivSF.");
  }
  static constexpr const char* kOverflow[2][2] = {
      {"Warning: Overflow in Quad8SecondDerivSF.XiXi.", "Warning: Overflow in Quad8SecondDerivSF.XiEta."},
      {"Warning: Overflow in Quad8SecondDerivSF.EtaXi.", "Warning: Overflow in Quad8SecondDerivSF.EtaEta."},
  };
  if (!is_node(*inode)) return shape_warning(kOverflow[*idvar - 1][*iidvar - 1]);
  // idvar + iidvar - 2 maps (1, 1) to 0, both (1, 2) and (2, 1) to 1, and (2, 2) to 2, so the
  // mixed derivative is symmetric in its selectors.
  return quad8_second(*xi, *eta, *inode, *idvar + *iidvar - 2);
}

}  // namespace qw
