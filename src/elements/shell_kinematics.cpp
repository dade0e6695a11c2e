/*
 * Computes the shell's local derivatives, Jacobians, principal curvatures, displacement vector and
 * edge mid-points. ShellLocalDerivatives assembles J and jac2 from nshape and the node
 * coordinates, inverts J, and, when second derivatives are requested, builds jac1 from J and
 * inverts it by cofactors. GetCurvatures runs that routine on the element's local node table and
 * combines the z coordinates with the resulting second derivatives.
 */
#include "elements/shell_kinematics.hpp"

#include <algorithm>
#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"

namespace qw {

namespace {

constexpr Int kDofPerNode = 5;
constexpr Int kMaxNodes = 8;  // an element vector holds 40 values

}  // namespace

ShellNodeDerivatives ShellLocalDerivatives(const Real* nshape, Int inodes, const ShellPlaneCoords& c, bool second) {
  const auto N = mat(nshape, inodes, 6);
  // Zero starting values are needed because J and J2 are summed over the nodes below.
  Real jac[4] = {}, jac2[6] = {};
  auto J = mat(jac, 2, 2);
  auto J2 = mat(jac2, 3, 2);
  for (Int k = 1; k <= inodes; ++k) {
    J(1, 1) += c.xk(k) * N(k, 2);
    J(2, 1) += c.xk(k) * N(k, 3);
    J(1, 2) += c.yk(k) * N(k, 2);
    J(2, 2) += c.yk(k) * N(k, 3);
    for (Int r = 1; r <= 3; ++r) {
      // nshape columns 4 to 6 hold xi xi, eta eta and xi eta, so row r of J2 pairs with column r +
      // 3.
      J2(r, 1) += c.xk(k) * N(k, r + 3);
      J2(r, 2) += c.yk(k) * N(k, r + 3);
    }
  }
  Real jacinv[4], jac1[9], jac1inv[9] = {};
  ShellJacobianInverse(jacinv, jac);
  if (second) {
    // jac1 is built only when second derivatives are requested; otherwise jac1inv keeps its zero
    // initial value and is not read.
    ShellFirstDerivJacobian(jac1, jac);
    ShellFirstDerivJacobianInverse(jac1inv, jac1);
  }
  const auto Ji = mat(jacinv, 2, 2);
  const auto J1i = mat(jac1inv, 3, 3);
  ShellNodeDerivatives d(static_cast<std::size_t>(std::max<Int>(inodes, 0)));
  for (Int k = 1; k <= inodes; ++k) {
    auto& dk = d[k - 1];
    // J's rows are the natural directions, so the rows of its inverse give N,x and N,y.
    dk[0] = Ji(1, 1) * N(k, 2) + Ji(1, 2) * N(k, 3);
    dk[1] = Ji(2, 1) * N(k, 2) + Ji(2, 2) * N(k, 3);
    if (!second) continue;
    Real rest[3];
    // Chain rule: subtracting the part due to the map's own curvature (jac2 times N,x and N,y)
    // from the natural second derivatives leaves jac1 times the local second derivatives.
    for (Int r = 1; r <= 3; ++r) rest[r - 1] = N(k, r + 3) - J2(r, 1) * dk[0] - J2(r, 2) * dk[1];
    for (Int r = 1; r <= 3; ++r) dk[1 + r] = J1i(r, 1) * rest[0] + J1i(r, 2) * rest[1] + J1i(r, 3) * rest[2];
  }
  return d;
}

void ShellJacobianInverse(Real* jacinv, const Real* jac) {
  const auto J = mat(jac, 2, 2);
  auto Ji = mat(jacinv, 2, 2);
  // For example, jac = diag(2, 4) has det 8 and inverse diag(0.5, 0.25).
  const Real det = J(1, 1) * J(2, 2) - J(1, 2) * J(2, 1);
  Ji(1, 1) = J(2, 2) / det;
  Ji(1, 2) = -J(1, 2) / det;
  Ji(2, 1) = -J(2, 1) / det;
  Ji(2, 2) = J(1, 1) / det;
}

void ShellFirstDerivJacobian(Real* jac1, const Real* jac) {
  const auto J = mat(jac, 2, 2);
  auto J1 = mat(jac1, 3, 3);
  // Row r holds the coefficients of (N,xx, N,yy, N,xy) in a natural second derivative; for
  // example, N,xixi = x,xi^2 N,xx + y,xi^2 N,yy + 2 x,xi y,xi N,xy.
  J1(1, 1) = J(1, 1) * J(1, 1);
  J1(1, 2) = J(1, 2) * J(1, 2);
  J1(1, 3) = 2.0 * J(1, 1) * J(1, 2);
  J1(2, 1) = J(2, 1) * J(2, 1);
  J1(2, 2) = J(2, 2) * J(2, 2);
  J1(2, 3) = 2.0 * J(2, 1) * J(2, 2);
  J1(3, 1) = J(1, 1) * J(2, 1);
  J1(3, 2) = J(1, 2) * J(2, 2);
  J1(3, 3) = J(1, 1) * J(2, 2) + J(1, 2) * J(2, 1);
}

void ShellFirstDerivJacobianInverse(Real* jac1inv, const Real* jac1) {
  const auto A = mat(jac1, 3, 3);
  auto inv = mat(jac1inv, 3, 3);
  for (Int j = 1; j <= 3; ++j)
    for (Int i = 1; i <= 3; ++i) inv(i, j) = 0.0;
  // Cofactor of entry (i, j), with cyclic neighbours giving the sign.
  auto cofactor = [&](Int i, Int j) {
    // The cyclic order of the two other indices makes the 2 x 2 minor carry its own sign; for
    // example, i = 2 gives i1 = 3 and i2 = 1.
    const Int i1 = i % 3 + 1, i2 = (i + 1) % 3 + 1, j1 = j % 3 + 1, j2 = (j + 1) % 3 + 1;
    return A(i1, j1) * A(i2, j2) - A(i1, j2) * A(i2, j1);
  };
  // The determinant is expanded along the first row.
  const Real det = A(1, 1) * cofactor(1, 1) + A(1, 2) * cofactor(1, 2) + A(1, 3) * cofactor(1, 3);
  if (det == 0.0) {
    record_error(kSevere, "Singular first derivative of jacobian");
    return;
  }
  for (Int j = 1; j <= 3; ++j)
    for (Int i = 1; i <= 3; ++i) inv(i, j) = cofactor(j, i) / det;
}

void ShellSecondDerivJacobian(Real* jac2, const Real* nshape, const Real* ncoords, const Int* inodes,
                              const Real* /*xi*/, const Real* /*eta*/) {
  // ncoords is (3, n) here, unlike the (n, 3) table GetCurvatures takes.
  const Int n = std::max<Int>(*inodes, 0);
  const auto N = mat(nshape, n, 6);
  const auto P = mat(ncoords, 3, n);
  auto J2 = mat(jac2, 3, 2);
  for (Int r = 1; r <= 3; ++r) {
    J2(r, 1) = J2(r, 2) = 0.0;
    for (Int k = 1; k <= n; ++k) {
      J2(r, 1) += P(1, k) * N(k, r + 3);
      J2(r, 2) += P(2, k) * N(k, r + 3);
    }
  }
}

void GetCurvatures(Real* delta, Real* kappa, const Real* nshape, const Real* lncoords, const Int* inodes) {
  *delta = 0.0;
  kappa[0] = kappa[1] = 0.0;
  // A count below 1 leaves the zero outputs set above.
  const Int n = *inodes;
  if (n < 1) return;
  const auto coords = mat(lncoords, n, 3);
  // lncoords is (n, 3) by columns, so the x and y columns each run with stride 1.
  const ShellNodeDerivatives d = ShellLocalDerivatives(nshape, n, ShellPlaneCoords{&coords(1, 1), &coords(1, 2), 1}, true);
  // B = z,xx, C = z,yy and A = z,xy; k1 and k2 below are the eigenvalues of [[B, A], [A, C]].
  Real B = 0.0, C = 0.0, A = 0.0;
  for (Int k = 1; k <= n; ++k) {
    B += coords(k, 3) * d[k - 1][2];
    C += coords(k, 3) * d[k - 1][3];
    A += coords(k, 3) * d[k - 1][4];
  }
  const Real mean = 0.5 * (B + C);
  // For example, B = 2, C = 0, A = 0 gives mean 1, radius 1, k1 = 2 and k2 = 0, so kd = 2 and ks =
  // 0.
  const Real radius = std::sqrt(0.25 * (B - C) * (B - C) + A * A);
  const Real k1 = mean + radius, k2 = mean - radius;
  const bool first_dominant = std::fabs(k1) > std::fabs(k2);
  const Real kd = first_dominant ? k1 : k2;
  Real ks = first_dominant ? k2 : k1;
  // A surface that is flat within 1e-6 keeps zero curvatures and delta 0.
  if (std::fabs(kd) < 1e-6) return;
  // A secondary curvature more than 20 times smaller than the dominant one is set to zero; ks = 0
  // gives an infinite ratio and stays 0.
  if (std::fabs(kd / ks) > 20.0) ks = 0.0;
  kappa[0] = kd;
  kappa[1] = ks;
  if (std::fabs(A) > 1e-6) {
    // The two-argument arctangent keeps the quadrant: with B < C the quotient
    // alone would turn the result by 90 degrees, onto the curved direction,
    // and near B = C rounding would flip it between the two.
    *delta = 0.5 * std::atan2(2.0 * A, B - C);
    // Without twist, the branches below decide delta: B near zero gives 0, C near zero gives plus
    // or minus 90 degrees by the sign of kd, and otherwise delta keeps its initial 0.
    if (kd > 0.0) *delta += 0.5 * kPi;
  } else if (std::fabs(B) < 1e-6) {
    *delta = 0.0;
  } else if (std::fabs(C) < 1e-6) {
    *delta = kd < 0.0 ? -0.5 * kPi : 0.5 * kPi;
  }
  // Nearly equal curvatures without twist have no preferred direction; with
  // twist the direction above is well defined (a cylinder at 45 degrees).
  if (std::fabs(A) <= 1e-6 && std::fabs(std::fabs(B / C) - 1.0) < 0.01) *delta = 0.0;
}

void GetDisplacementVector(Real* u, const Real* nmotion, const Int* inodes, const Int* mdof) {
  std::fill(u, u + kDofPerNode * kMaxNodes, 0.0);
  // A non-positive mdof leaves u all zero.
  if (*mdof <= 0) return;
  const auto motion = mat(nmotion, *mdof, std::max<Int>(*inodes, 0));
  // Clipped to eight nodes and five values per node; for example, with mdof 6 the sixth row of
  // nmotion is skipped.
  const Int nodes = std::min(*inodes, kMaxNodes), values = std::min(*mdof, kDofPerNode);
  for (Int k = 1; k <= nodes; ++k)
    for (Int i = 1; i <= values; ++i) u[kDofPerNode * (k - 1) + i - 1] = motion(i, k);
}

void GetCenterNodes(Real* center, const Real* vertices, const Int* ndim, const Int* npt) {
  const Int dim = std::max<Int>(*ndim, 0), n = std::max<Int>(*npt, 0);
  auto mid = mat(center, dim, n);
  const auto V = mat(vertices, dim, n);
  for (Int j = 1; j <= n; ++j) {
    // The last vertex pairs with the first; with npt 3, center(:, 3) is the mid-point of vertices
    // 3 and 1.
    const Int next = j < n ? j + 1 : 1;
    for (Int i = 1; i <= dim; ++i) mid(i, j) = 0.5 * (V(i, j) + V(i, next));
  }
}

}  // namespace qw
