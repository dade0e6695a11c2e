/*
 * Closed-form plane geometry on values passed by pointer: ellipse extents, arc length over a
 * chord, triangle and polygon areas, the polygon centroid and the parabola through three points.
 * The routines keep no shared state; GetCentroid calls ShoelaceMethod first to skip polygons of
 * zero area, and the polygon and parabola routines read 1-based views made by vec and mat.
 */
#include "numerics/plane_geometry.hpp"

#include <cmath>

#include "core/array_view.hpp"
#include "numerics/arithmetic_norms.hpp"

namespace qw {

void GetBoundingBoxFromEllipse(Real* xybound, const Real* a, const Real* b, const Real* phi_d) {
  const Real phi = *phi_d * kDeg2Rad;
  const Real s = std::sin(phi), c = std::cos(phi);
  const Real aa = *a * *a, bb = *b * *b;
  // With a = 2, b = 1 and phi_d = 90, s = 1 and c = 0, so the half-widths come out as (1, 2): the
  // axes trade places.
  xybound[0] = std::sqrt(aa * c * c + bb * s * s);
  xybound[1] = std::sqrt(aa * s * s + bb * c * c);
}

void GetRadiusOfEllipse(Real* r, const Real* a, const Real* b, const Real* phi_d) {
  const Real phi = *phi_d * kDeg2Rad;
  const Real s = std::sin(phi), c = std::cos(phi);
  *r = *a * *b / std::sqrt(*b * *b * c * c + *a * *a * s * s);
}

Real EffectiveArcLength(const Real* oa, const Real* ob, const Real* curvature, const Int* n) {
  const Real chord = EuclideanDistance(oa, ob, n);
  const Real k = *curvature;
  if (k == 0.0) return chord;
  // The radius is 1/k and the arc subtends 2 asin(chord k / 2); for k = 1 and chord 2 this is
  // asin(1) = pi/2, so the arc is pi, a half circle.
  return 2.0 * std::asin(chord / (2.0 / k)) * (1.0 / k);
}

Real gettrianglearea(const Real* x1, const Real* y1, const Real* x2, const Real* y2, const Real* x3,
                     const Real* y3) {
  // Half the determinant: (0,0), (1,0), (0,1) give (0 + 1 + 0 - 0 - 0 - 0) / 2 = 0.5.
  return (*x1 * *y2 + *x2 * *y3 + *x3 * *y1 - *x2 * *y1 - *x3 * *y2 - *x1 * *y3) / 2.0;
}

void GetParabolaCoefficients(const Real* ind, Real* oud) {
  auto pts = mat(ind, 3, 2);
  const Real x1 = pts(1, 1), x2 = pts(2, 1), x3 = pts(3, 1);
  const Real y1 = pts(1, 2), y2 = pts(2, 2), y3 = pts(3, 2);
  // B comes from eliminating C and A between the three points, so all x values must differ. For
  // (0,0), (1,1), (2,4) this gives B = 0, then A = 1 and C = 0.
  const Real b = ((y2 - y3) * (x1 * x1 - x2 * x2) - (x2 * x2 - x3 * x3) * (y1 - y2)) /
                 ((x2 - x3) * (x1 - x3) * (x1 - x2));
  const Real a = (y1 - y2 - (x1 - x2) * b) / (x1 * x1 - x2 * x2);
  oud[0] = a;
  oud[1] = b;
  oud[2] = y1 - a * x1 * x1 - b * x1;
}

Real ShoelaceMethod(const Real* x, const Real* y, const Int* n) {
  const Int nn = *n;
  if (nn < 3) return 0.0;
  auto X = vec(x, nn), Y = vec(y, nn);
  Real sum = 0.0;
  for (Int i = 1; i < nn; ++i) sum += X(i) * Y(i + 1) - X(i + 1) * Y(i);
  // Closing term from the last vertex back to the first. For the unit square (0,0), (1,0), (1,1),
  // (0,1) the terms are 0, 1, 1 and 0, so the area is 2 / 2 = 1.
  sum += X(nn) * Y(1) - X(1) * Y(nn);
  return std::abs(sum) / 2.0;
}

void GetCentroid(Real* c, const Real* x, const Real* y, const Int* n) {
  const Int nn = *n;
  c[0] = c[1] = 0.0;
  if (ShoelaceMethod(x, y, n) == 0.0) return;
  auto X = vec(x, nn), Y = vec(y, nn);
  // Close the vertex list unless the last vertex repeats the first.
  const bool closed = (X(nn) == X(1) && Y(nn) == Y(1));
  // A repeated first vertex would add a zero-length edge, so it is dropped; next() wraps nn to 1
  // only when the list is not closed.
  const Int edges = closed ? nn - 1 : nn;
  auto next = [&](Int i) { return i == nn ? 1 : i + 1; };
  Real sx = 0.0, sy = 0.0, twice_area = 0.0;
  for (Int i = 1; i <= edges; ++i) {
    const Int j = next(i);
    const Real w = X(i) * Y(j) - X(j) * Y(i);
    sx += (X(i) + X(j)) * w;
    sy += (Y(i) + Y(j)) * w;
    twice_area += w;
  }
  const Real signed_area = twice_area / 2.0;
  // w changes sign with the orientation, as signed_area does, so the quotient is the same either
  // way round.
  c[0] = sx / (6.0 * signed_area);
  c[1] = sy / (6.0 * signed_area);
}

}  // namespace qw
