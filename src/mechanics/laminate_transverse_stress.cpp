/*
 * Integrates transverse equilibrium through the thickness ply by ply, three section points per
 * ply. Each ply starts from the value its neighbour left at their shared interface. The two s33
 * routines fit a parabola to each ply's integrand through PlyIntegrand and integrate it exactly:
 * one goes upward from zero at the bottom face, the other downward from the given top value. The
 * membrane routine instead integrates a stress that is linear between each ply's bottom and top
 * values.
 */
#include "mechanics/laminate_transverse_stress.hpp"

#include <algorithm>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/small_matrix.hpp"
#include "numerics/plane_geometry.hpp"

namespace qw {

namespace {

// The equilibrium integrand through ply k: a parabola fitted to its three
// section points, integrated in closed form.
class PlyIntegrand {
 public:
  // Ply k uses section points 2k-1, 2k and 2k+1 (1-based): its bottom, middle and top. The
  // integrand at each point is minus the small-f row weighted by rdy(1), rdy(2), rdx(1) and
  // rdx(2).
  PlyIntegrand(const Real* rdx, const Real* rdy, const Real* zcoord, const MatView<const Real>& f, Int k) {
    Mat<3, 2> points;  // (z, g) of the three points
    for (Int i = 1; i <= 3; ++i) {
      const Int p = 2 * k - 2 + i;
      z_(i) = points(i, 1) = zcoord[p - 1];
      points(i, 2) = -(f(p, 1) * rdy[0] + f(p, 2) * rdy[1] + f(p, 3) * rdx[0] + f(p, 4) * rdx[1]);
    }
    GetParabolaCoefficients(points.data(), c_.data());
  }

  // Integral of the parabola from the ply's point i to its point j (1 to 3).
  Real between(int i, int j) const { return antiderivative(z_(j)) - antiderivative(z_(i)); }

 private:
  // The parabola is c(1) z^2 + c(2) z + c(3), so between(i, j) is its exact integral, which is
  // negative when z_j lies below z_i.
  Real antiderivative(Real z) const { return c_(1) * z * z * z / 3.0 + c_(2) * z * z / 2.0 + c_(3) * z; }

  Vec<3> z_, c_;
};

}  // namespace

void GetIntegralOfMembraneNormalStress(Real* sint, const Real* sbt, const Real* plyzcoord,
                                       const Int* plysectionpoint, const Real* ki, const Real* kj, const Int* nzcrd,
                                       const Int* nplies) {
  const Int n = std::max<Int>(*nplies, 0), npoints = std::max<Int>(*nzcrd, 0);
  std::fill_n(sint, npoints, 0.0);
  // The walk addresses three section points per ply; any other layout would
  // leave the arrays.
  const bool three_each = std::all_of(plysectionpoint, plysectionpoint + n, [](Int c) { return c == 3; });
  if (npoints != 2 * n + 1 || !three_each) {
    record_error(kError, "Unsupported section points.");
    return;
  }
  const Real k1 = *ki, k2 = *kj;
  for (Int k = 1; k <= n; ++k) {
    const Real sb = sbt[2 * k - 2], st = sbt[2 * k - 1];
    const Real zb = plyzcoord[2 * k - 2], zt = plyzcoord[2 * k];
    // Only the middle and top of each ply are written; the bottom value comes from the ply below,
    // starting at 0 for point 1.
    for (Int p = 2 * k; p <= 2 * k + 1; ++p) {
      const Real z = plyzcoord[p - 1];
      const Real h = (st - sb) * (z - zb) / (zt - zb);
      // bracket is the integral from zb to z of s(1 - k2 zeta), where s rises linearly from sb to
      // st. The first two terms integrate s and the k2 term integrates s zeta. At z = zt with sb =
      // st = 1 and k2 = 0 it equals zt - zb.
      const Real bracket = (z - zb) * sb + h * (z - zb) / 2.0 -
                           k2 * ((z * z - zb * zb) * sb / 2.0 + h * (z * z / 3.0 - z * zb / 6.0 - zb * zb / 6.0));
      sint[p - 1] = sint[2 * k - 2] - k1 * bracket;
    }
  }
  // The scaling comes after the whole sum, so point 1 is divided too but stays 0.
  for (Int i = 0; i < npoints; ++i) sint[i] /= (1.0 - k1 * plyzcoord[i]) * (1.0 - k2 * plyzcoord[i]);
}

void GetNormalStressFromBottom(Real* s33, const Real* rdx, const Real* rdy, const Real* zcoord,
                               const Real* smallfmatrix, const Int* nplies) {
  const Int n = std::max<Int>(*nplies, 0);
  std::fill_n(s33, 2 * n + 1, 0.0);
  const auto f = mat(smallfmatrix, 2 * n + 1, 4);
  for (Int k = 1; k <= n; ++k) {
    const PlyIntegrand g(rdx, rdy, zcoord, f, k);
    // The top of ply k becomes the start of ply k + 1 through s33[2k].
    s33[2 * k - 1] = s33[2 * k - 2] + g.between(1, 2);
    s33[2 * k] = s33[2 * k - 2] + g.between(1, 3);
  }
}

void GetNormalStressFromTop(Real* s33, const Real* rdx, const Real* rdy, const Real* s33bc, const Real* zcoord,
                            const Real* smallfmatrix, const Int* nplies) {
  const Int n = std::max<Int>(*nplies, 0);
  std::fill_n(s33, 2 * n + 1, 0.0);
  s33[2 * n] = *s33bc;
  const auto f = mat(smallfmatrix, 2 * n + 1, 4);
  for (Int k = n; k >= 1; --k) {
    const PlyIntegrand g(rdx, rdy, zcoord, f, k);
    // Going down, the middle is the top minus the middle-to-top part, and the bottom of ply k
    // becomes the top value used by ply k - 1.
    s33[2 * k - 1] = s33[2 * k] - g.between(2, 3);
    s33[2 * k - 2] = s33[2 * k] - g.between(1, 3);
  }
}

}  // namespace qw
