/*
 * Evaluates the quadratic 6-node triangle using the third area coordinate l = 1 - xi - eta. Values
 * and first derivatives are explicit products for each node. The second derivatives are constant,
 * so they come from a table and Tria6SecondDerivSF ignores the point. Node numbers are rejected
 * through each switch's default case, while the first-derivative routine rejects only the selector
 * itself and leaves node checks to the helpers.
 */
#include "elements/shape_tria6.hpp"

#include "elements/shape_warning.hpp"

namespace qw {

Real Tria6SF(const Real* xi, const Real* eta, const Int* inode) {
  // l is 1 at node 1 and 0 on the opposite side; at node 4 (1/2, 0), l = 1/2, so N4 = 4 * 0.5 *
  // 0.5 = 1 and every other node gives 0.
  const Real x = *xi, y = *eta, l = 1.0 - x - y;
  switch (*inode) {
    case 1: return l * (2.0 * l - 1.0);
    case 2: return x * (2.0 * x - 1.0);
    case 3: return y * (2.0 * y - 1.0);
    case 4: return 4.0 * x * l;
    case 5: return 4.0 * x * y;
    case 6: return 4.0 * y * l;
    default: return shape_warning("Warning: Overflow in Tria6SF.");
  }
}

namespace {

Real tria6_dxi(Real x, Real y, Int inode) {
  switch (inode) {
    // d/dxi of l (2l - 1) is -(4l - 1), which expands to 4 xi + 4 eta - 3; the eta derivative has
    // the same form.
    case 1: return 4.0 * x + 4.0 * y - 3.0;
    case 2: return 4.0 * x - 1.0;
    case 3: return 0.0;
    case 4: return 4.0 * (1.0 - 2.0 * x - y);
    case 5: return 4.0 * y;
    case 6: return -4.0 * y;
    // An invalid node is reported from inside the helper, with the direction named in the message.
    default: return shape_warning("Warning: Overflow in Tria6.Xi.");
  }
}

Real tria6_deta(Real x, Real y, Int inode) {
  switch (inode) {
    case 1: return 4.0 * x + 4.0 * y - 3.0;
    case 2: return 0.0;
    case 3: return 4.0 * y - 1.0;
    case 4: return -4.0 * x;
    case 5: return 4.0 * x;
    case 6: return 4.0 * (1.0 - x - 2.0 * y);
    default: return shape_warning("Warning: Overflow in Tria6.Eta.");
  }
}

// The constant second derivatives, node by node: (xi xi, xi eta, eta eta).
constexpr Real kTria6Second[6][3] = {
    {4.0, 4.0, 4.0}, {4.0, 0.0, 0.0}, {0.0, 0.0, 4.0},
    {-8.0, -4.0, 0.0}, {0.0, 4.0, 0.0}, {0.0, -4.0, -8.0},
};

}  // namespace

Real Tria6FirstDerivSF(const Real* xi, const Real* eta, const Int* inode, const Int* idvar) {
  switch (*idvar) {
    case 1: return tria6_dxi(*xi, *eta, *inode);
    case 2: return tria6_deta(*xi, *eta, *inode);
    default: return shape_warning("Warning: Invalid ordinal in Tria6FirstDerivSF.");
  }
}

Real Tria6SecondDerivSF(const Real*, const Real*, const Int* inode, const Int* idvar,
                        const Int* iidvar) {
  if (*idvar != 1 && *idvar != 2) return shape_warning("Warning: Invalid 1st ordinal in Tria6");
  if (*iidvar != 1 && *iidvar != 2) return shape_warning("Warning: Invalid 2nd ordinal in Tria6.");
  static constexpr const char* kOverflow[2][2] = {
      {"Overflow in Tria6.XiXi.", "Warning: Overflow in Tria6.XiEta."},
      {"Warning: Overflow in Tria6.EtaXi.", "Warning: Overflow in Tria6.EtaEta."},
  };
  // The table column uses the same selector sum as the quadrilateral, so (1, 2) and (2, 1) both
  // read column 1; for example, node 4 with xi xi reads -8.
  if (*inode < 1 || *inode > 6) return shape_warning(kOverflow[*idvar - 1][*iidvar - 1]);
  // Column 0 xi xi, 1 the mixed derivative, 2 eta eta.
  return kTria6Second[*inode - 1][*idvar + *iidvar - 2];
}

}  // namespace qw
