/*
 * Evaluates the trilinear shape functions of the 8-node hexahedron and their first and mixed
 * second derivatives at one natural point. Each function is one eighth of the product of three
 * linear factors (1 + ai a), where ai is the node's natural coordinate. A derivative replaces the
 * factor of each differentiated direction by its constant ai. Selectors are checked before the
 * node number, so the overflow messages are indexed only by valid selectors, and any rejected
 * input returns 0 through shape_warning.
 */
#include "elements/shape_hex8.hpp"

#include <array>

#include "elements/shape_warning.hpp"

namespace qw {

namespace {

// Natural coordinates of nodes 1 to 8 in row inode - 1; since every entry is -1 or +1, the
// derivative of a factor is exactly the entry.
constexpr Real kNodePos[8][3] = {
    {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
    {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1},
};

bool is_node(Int inode) { return inode >= 1 && inode <= 8; }
bool is_selector(Int k) { return k >= 1 && k <= 3; }

// The three linear factors (1 + ai a) of node inode, 1 <= inode <= 8.
std::array<Real, 3> factors(const Real* xi, const Real* eta, const Real* zeta, Int inode) {
  // inode counts from 1 and every caller tests is_node first, so the row index stays within 0 to
  // 7.
  const Real* n = kNodePos[inode - 1];
  return {1.0 + n[0] * *xi, 1.0 + n[1] * *eta, 1.0 + n[2] * *zeta};
}

}  // namespace

Real Hex8SF(const Real* xi, const Real* eta, const Real* zeta, const Int* inode) {
  if (!is_node(*inode)) return shape_warning("Warning: Overflow in Hex8SF.");
  const auto f = factors(xi, eta, zeta, *inode);
  return 0.125 * f[0] * f[1] * f[2];
}

Real Hex8FirstDerivSF(const Real* xi, const Real* eta, const Real* zeta, const Int* inode,
                      const Int* idvar) {
  if (!is_selector(*idvar)) return shape_warning("Warning: Invalid 1st ordinal in Hex8FirstDerivSF.");
  static constexpr const char* kOverflow[3] = {
      "Warning: Overflow in Hex8FirstDerivSF.Xi.", "Warning: Overflow in Hex8FirstDerivSF.Eta.",
      "Warning: Overflow in Hex8FirstDerivSF.Zeta."};
  if (!is_node(*inode)) return shape_warning(kOverflow[*idvar - 1]);
  auto f = factors(xi, eta, zeta, *inode);
  f[*idvar - 1] = kNodePos[*inode - 1][*idvar - 1];  // d(1 + ai a)/da = ai
  // For example, node 2 (1, -1, -1) differentiated by xi at the centre gives 0.125 * 1 * 1 * 1 =
  // 0.125.
  return 0.125 * f[0] * f[1] * f[2];
}

Real Hex8SecondDerivSF(const Real* xi, const Real* eta, const Real* zeta, const Int* inode,
                       const Int* idvar, const Int* iidvar) {
  if (!is_selector(*idvar)) return shape_warning("Warning: Invalid 1st ordinal in Hex8SecondDerivSF");
  if (!is_selector(*iidvar)) return shape_warning("Warning: Invalid 2nd ordinal in Hex8SecondDerivSF.");
  static constexpr const char* kOverflow[3][3] = {
      {"Warning: Overflow in Hex8SecondDerivSF.XiXi.", "Warning: Overflow in Hex8SecondDerivSF.XiEta.",
       "Warning: Overflow in Hex8SecondDerivSF.XiZeta."},
      {"Warning: Overflow in Hex8SecondDerivSF.EtaXi.", "Warning: Overflow in Hex8SecondDerivSF.EtaEta.",
       "Warning: Overflow in Hex8SecondDerivSF.EtaZeta."},
      {"Warning: Overflow in Hex8SecondDerivSF.ZetaXi.", "Warning: Overflow in Hex8SecondDerivSF.ZetaEta.",
       "Warning: Overflow in Hex8SecondDerivSF.ZetaZeta."},
  };
  if (!is_node(*inode)) return shape_warning(kOverflow[*idvar - 1][*iidvar - 1]);
  if (*idvar == *iidvar) return 0.0;  // trilinear: no pure second derivative
  auto f = factors(xi, eta, zeta, *inode);
  // The two selectors differ here, so two distinct factors are replaced and the result is 0.125 ai
  // aj times the remaining factor.
  f[*idvar - 1] = kNodePos[*inode - 1][*idvar - 1];
  f[*iidvar - 1] = kNodePos[*inode - 1][*iidvar - 1];
  return 0.125 * f[0] * f[1] * f[2];
}

}  // namespace qw
