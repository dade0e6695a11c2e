/*
 * Builds the shell's 8 x 40 strain-displacement matrix, the 2 x 40 matrices of the x and y
 * derivatives of its transverse-shear rows, and the shear-force derivatives from those. Every
 * builder goes through shell_point, which evaluates the shape matrix via ShellJacobian and turns
 * natural derivatives into local ones with ShellLocalDerivatives. The derivative builders also ask
 * for second derivatives. Node k owns columns 5(k - 1) + 1 to 5k, and nodes past the eighth get no
 * columns.
 */
#include "elements/shell_bmatrix.hpp"

#include "elements/shell_shape.hpp"


#include <algorithm>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "elements/shell_kinematics.hpp"

namespace qw {

namespace {

constexpr Int kDofPerNode = 5;
constexpr Int kMaxNodes = 8;  // an element vector holds 40 values
constexpr Int kColumns = kDofPerNode * kMaxNodes;

// The shape-function matrix and the local derivatives of every node (at most
// the eight an element vector holds) at (xi, eta).
struct ShellPoint {
  std::vector<Real> nshape;
  ShellNodeDerivatives d;
  Int nodes = 0;
  // The value of node k from the first column of nshape; k counts from 1.
  Real N(Int k) const { return nshape[static_cast<std::size_t>(k - 1)]; }
};

ShellPoint shell_point(const Real* ncoords, Int inodes, const Real* xi, const Real* eta, bool second) {
  ShellPoint p;
  // A negative node count becomes 0 so the buffer size cannot go negative.
  const Int n = std::max<Int>(inodes, 0);
  p.nshape.assign(static_cast<std::size_t>(n) * 6, 0.0);
  Real jac[4];
  // jac is discarded: the call fills nshape, leaving it zero with a recorded error for unsupported
  // counts, and ShellLocalDerivatives rebuilds the Jacobian itself.
  ShellJacobian(jac, p.nshape.data(), ncoords, &n, xi, eta);
  // ncoords is laid out as (3, n) by columns, so the x and y of consecutive nodes lie 3 values
  // apart.
  p.d = ShellLocalDerivatives(p.nshape.data(), n, ShellPlaneCoords{ncoords, ncoords + 1, 3}, second);
  // Clipped to eight so the loops never write past column 40.
  p.nodes = std::min(n, kMaxNodes);
  return p;
}

// Column of degree of freedom `dof` (1 to 5: u, v, w, theta1, theta2) of node k.
constexpr Int col(Int k, Int dof) { return kDofPerNode * (k - 1) + dof; }

// strain = derivb u (two values) and derivr = hmat strain; u must hold all 40 values.
void shear_force_derivative(Real* derivr, const Real* u, const Real* hmat, const Real* derivb) {
  const auto B = mat(derivb, 2, kColumns);
  const auto H = mat(hmat, 2, 2);
  Real strain[2] = {0.0, 0.0};
  for (Int i = 1; i <= 2; ++i)
    for (Int j = 1; j <= kColumns; ++j) strain[i - 1] += B(i, j) * u[j - 1];
  for (Int i = 1; i <= 2; ++i) derivr[i - 1] = H(i, 1) * strain[0] + H(i, 2) * strain[1];
}

}  // namespace

void ShellJacobian(Real* jac, Real* nshape, const Real* ncoords, const Int* inodes, const Real* xi, const Real* eta) {
  const Int n = std::max<Int>(*inodes, 0);
  auto J = mat(jac, 2, 2);
  auto N = mat(nshape, n, 6);
  // Zeroing before the shape call is what leaves both outputs zero when the element type is
  // rejected and the function returns early.
  J(1, 1) = J(1, 2) = J(2, 1) = J(2, 2) = 0.0;
  for (Int c = 1; c <= 6; ++c)
    for (Int k = 1; k <= n; ++k) N(k, c) = 0.0;
  if (!ShellShapeMatrix(nshape, n, xi, eta)) {
    record_error(kSevere, "Unknown or unsupported element type.");
    return;
  }
  // Only rows x and y of ncoords enter; J(i, j) is the derivative of coordinate j along natural
  // direction i.
  const auto P = mat(ncoords, 3, n);
  for (Int k = 1; k <= n; ++k) {
    J(1, 1) += P(1, k) * N(k, 2);
    J(2, 1) += P(1, k) * N(k, 3);
    J(1, 2) += P(2, k) * N(k, 2);
    J(2, 2) += P(2, k) * N(k, 3);
  }
}

void ShellBMatrix(Real* b, const Real* ncoords, const Int* inodes, const Real* xi, const Real* eta) {
  auto B = mat(b, 8, kColumns);
  // The whole matrix is cleared because the loop writes only the nonzero entries of each node's
  // columns.
  std::fill(b, b + 8 * kColumns, 0.0);
  const ShellPoint p = shell_point(ncoords, *inodes, xi, eta, false);
  for (Int k = 1; k <= p.nodes; ++k) {
    const Real nx = p.d[k - 1][0], ny = p.d[k - 1][1], n = p.N(k);
    B(1, col(k, 1)) = nx;
    B(2, col(k, 2)) = ny;
    B(3, col(k, 1)) = ny;
    B(3, col(k, 2)) = nx;
    // The curvature rows use the rotations: kappa_x comes from theta2, kappa_y from -theta1, and
    // kappa_xy from both.
    B(4, col(k, 5)) = nx;
    B(5, col(k, 4)) = -ny;
    B(6, col(k, 4)) = -nx;
    B(6, col(k, 5)) = ny;
    // The shear rows combine a slope of w with N times a rotation: gamma_yz = w,y - N theta1 and
    // gamma_xz = w,x + N theta2.
    B(7, col(k, 3)) = ny;
    B(7, col(k, 4)) = -n;
    B(8, col(k, 3)) = nx;
    B(8, col(k, 5)) = n;
  }
}

void ShellxDerivBMatrix(Real* xderivb, const Real* ncoords, const Int* inodes, const Real* xi, const Real* eta) {
  auto B = mat(xderivb, 2, kColumns);
  std::fill(xderivb, xderivb + 2 * kColumns, 0.0);
  const ShellPoint p = shell_point(ncoords, *inodes, xi, eta, true);
  for (Int k = 1; k <= p.nodes; ++k) {
    const auto& d = p.d[k - 1];  // N,x, N,y, N,xx, N,yy, N,xy
    // Row 1 is the x derivative of the gamma_yz row (w,xy and -N,x theta1); row 2 is that of the
    // gamma_xz row (w,xx and N,x theta2).
    B(1, col(k, 3)) = d[4];
    B(1, col(k, 4)) = -d[0];
    B(2, col(k, 3)) = d[2];
    B(2, col(k, 5)) = d[0];
  }
}

void ShellyDerivBMatrix(Real* yderivb, const Real* ncoords, const Int* inodes, const Real* xi, const Real* eta) {
  auto B = mat(yderivb, 2, kColumns);
  std::fill(yderivb, yderivb + 2 * kColumns, 0.0);
  const ShellPoint p = shell_point(ncoords, *inodes, xi, eta, true);
  for (Int k = 1; k <= p.nodes; ++k) {
    const auto& d = p.d[k - 1];
    // The y derivatives of the same rows: w,yy with -N,y theta1, then w,xy with N,y theta2.
    B(1, col(k, 3)) = d[3];
    B(1, col(k, 4)) = -d[1];
    B(2, col(k, 3)) = d[4];
    B(2, col(k, 5)) = d[1];
  }
}

void ShellxDerivShearForces(Real* xderivr, const Real* u, const Real* hmat, const Real* ncoords, const Int* inodes,
                            const Real* xi, const Real* eta) {
  // The buffer of 2 * 40 values is fully overwritten by the builder before it is read.
  Real derivb[2 * kColumns];
  ShellxDerivBMatrix(derivb, ncoords, inodes, xi, eta);
  shear_force_derivative(xderivr, u, hmat, derivb);
}

void ShellyDerivShearForces(Real* yderivr, const Real* u, const Real* hmat, const Real* ncoords, const Int* inodes,
                            const Real* xi, const Real* eta) {
  Real derivb[2 * kColumns];
  ShellyDerivBMatrix(derivb, ncoords, inodes, xi, eta);
  shear_force_derivative(yderivr, u, hmat, derivb);
}

}  // namespace qw

