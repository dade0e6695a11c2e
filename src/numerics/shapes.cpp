/*
 * Tests whether a point lies in a figure. Polygon, Ellipse, Rectangle and Line work on plane
 * coordinates. GetPointOnXYPlane carries a 3-D point into a reference frame given as three
 * columns. The projected tests pass that result to Polygon, Ellipse or Rectangle and turn the
 * level they get back into 1 or 0. Input refused by finite_inputs returns 0 from each public test.
 */
#include "numerics/shapes.hpp"

#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "numerics/arithmetic_forms.hpp"
#include "numerics/arithmetic_norms.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/coordinates.hpp"
#include "numerics/rotation.hpp"

namespace qw {

namespace {

// These counts are passed by address to the vector routines, which take Int pointers; kPlaneOrigin
// is used in place of an absent xyorigin.
constexpr Int kTwo = 2, kThree = 3;
constexpr Real kPlaneOrigin[2] = {0.0, 0.0};

// The half-widths of a figure: an infinite one would put every point inside
// at that distance, an undefined one compare as no number.
bool half_widths_finite(const Real* a, const Real* b, const char* routine) {
  return finite_inputs({{a, 1, "a"}, {b, 1, "b"}}, routine);
}

}  // namespace

Real Polygon(const Real* px, const Real* py, const Real* xx, const Real* yy, const Int* n) {
  const Int nn = *n;
  if (!finite_inputs({{px, 1, "px"}, {py, 1, "py"}, {xx, nn, "xx"}, {yy, nn, "yy"}}, "Polygon")) return 0.0;
  if (nn < 1) return -1.0;
  auto X = vec(xx, nn), Y = vec(yy, nn);
  // Crossings of the ray from the point up the y axis (point moved to the origin).
  Real inside = -1.0;
  for (Int i = 1; i <= nn; ++i) {
    // Wraps the last vertex back to the first: with nn = 4, i = 4 gives j = 1.
    const Int j = i % nn + 1;
    const Real xi = X(i) - *px, yi = Y(i) - *py;
    const Real xj = X(j) - *px, yj = Y(j) - *py;
    // An edge counts only when exactly one end has x >= 0, so a vertex lying on the ray's line is
    // counted on one side only and not crossed twice.
    const bool straddles = (xi >= 0.0 || xj >= 0.0) && !(xi >= 0.0 && xj >= 0.0);
    // An edge with both ends below the point cannot meet the upward ray.
    if (!straddles || !(yi >= 0.0 || yj >= 0.0)) continue;
    if (yi >= 0.0 && yj >= 0.0) {
      inside = -inside;
      continue;
    }
    // This is the y where the edge meets x = 0: from (-1,1) to (1,3) it gives (1*1 - 3*(-1)) / 2 =
    // 2.
    const Real height = (yi * xj - yj * xi) / (xj - xi);
    if (height > 0.0) inside = -inside;
    if (height == 0.0) return 0.0;  // on the edge
  }
  // inside starts at -1 and flips on each crossing, so an odd count leaves it positive.
  return inside > 0.0 ? 0.0 : -1.0;
}

Real Ellipse(const Real* x, const Real* y, const Real* a, const Real* b, const Real* xyorigin) {
  if (!half_widths_finite(a, b, "Ellipse")) return 0.0;
  const Real* o = xyorigin ? xyorigin : kPlaneOrigin;
  // With a = 2 and b = 1, the point (2, 0) gives 1, which lies on the boundary.
  const Real u = (*x - o[0]) / *a, v = (*y - o[1]) / *b;
  return u * u + v * v;
}

Real Rectangle(const Real* x, const Real* y, const Real* a, const Real* b, const Real* xyorigin) {
  if (!half_widths_finite(a, b, "Rectangle")) return 0.0;
  const Real* o = xyorigin ? xyorigin : kPlaneOrigin;
  const Real offset[2] = {std::abs(*x - o[0]), std::abs(*y - o[1])};
  const Real half_x[2] = {*a, 0.0}, half_y[2] = {0.0, *b};
  // Projecting the absolute offset onto (a, 0) and (0, b) takes its x and y parts, which are then
  // scaled by the half-widths.
  const Real fx = ScalarProjection(offset, half_x, &kTwo) / *a;
  const Real fy = ScalarProjection(offset, half_y, &kTwo) / *b;
  return fy > fx ? fy : fx;
}

Real Line(const Real* x, const Real* y, const Real* a, const Real* b, const Real* proximity) {
  if (!finite_inputs({{x, 1, "x"}, {y, 1, "y"}, {a, 2, "a"}, {b, 2, "b"}, {proximity, 1, "proximity"}}, "Line"))
    return 0.0;
  const Real tol = opt(proximity, 1e-5);
  const Real p[2] = {*x, *y};
  Real ap[2], ab[2], bp[2];
  GetABVector(ap, a, p, &kTwo);
  GetABVector(ab, a, b, &kTwo);
  GetABVector(bp, b, p, &kTwo);
  const Real along = ScalarProjection(ap, ab, &kTwo);
  const Real l = VectorNorm(ap, &kTwo);
  const Real length = VectorNorm(ab, &kTwo);

  Real d = 0.0;
  // A point before a is measured to a, a point past b is measured to b, and a point in between is
  // measured perpendicular to the segment by Pythagoras.
  if (along <= 0.0) {
    d = l;
  } else if (along < length) {
    // Rounding can make l^2 - t^2 slightly negative for a point on the line.
    const Real squared = l * l - along * along;
    d = std::sqrt(squared > 0.0 ? squared : 0.0);
  } else {
    d = VectorNorm(bp, &kTwo);
  }

  // l = 0 means the point is a itself, so the ratio is not formed.
  if (d < tol) return l > 0.0 ? d / l : 0.0;  // at a itself: on the segment
  if (d > tol) return d + 1.0;
  if (d == tol) {
    if (tol < 1.0) return 2.0;
    if (tol == 1.0) return 1.0;
    return 1.0 / l;
  }
  return d;  // not a number
}

void GetPointOnXYPlane(Real* xycoord, const Real* point, const Real* origin, const Real* xyplane,
                       const Real* theta) {
  auto frame = mat(xyplane, 3, 3);
  const Real* u = &frame(1, 1);
  const Real* v = &frame(1, 2);
  const Real* normal = &frame(1, 3);

  Real q[3], ppro[3], tbase[9], w[3], trot[9], rt[9], turned[3];
  // The point is taken relative to the plane origin before it is projected and expressed in the
  // frame's base.
  for (int i = 0; i < 3; ++i) q[i] = point[i] - origin[i];
  CoordinateProjection(u, v, q, ppro, origin);
  GetTransformationMatrix(tbase, u, v, normal);
  MatrixVectorProduct(tbase, ppro, w, &kThree, &kThree);
  // GetRotationMatrix takes radians. Applying the transpose turns the vector by -theta about the
  // normal, which reads it in axes turned by +theta.
  const Real theta_r = *theta * kDeg2Rad;
  GetRotationMatrix(trot, normal, &theta_r);
  MatrixTranspose(trot, rt, &kThree, &kThree);
  MatrixVectorProduct(rt, w, turned, &kThree, &kThree);
  // Only the two in-plane components are kept; the third lies along the normal.
  xycoord[0] = turned[0];
  xycoord[1] = turned[1];
}

Logical ProjectedPointInPolygon(const Real* point, const Real* xypairs, const Real* theta,
                                const Real* refcoords, const Real* refcos, const Int* npoints) {
  if (!finite_inputs({{point, 3, "point"},
                      {xypairs, 2 * Long{*npoints}, "xypairs"},
                      {theta, 1, "theta"},
                      {refcoords, 3, "refcoords"},
                      {refcos, 9, "refcos"}},
                     "ProjectedPointInPolygon"))
    return 0;
  Real xy[2];
  GetPointOnXYPlane(xy, point, refcoords, refcos, theta);
  // A zero axis of refcos, or a point too far from refcoords, leaves no
  // projected point: said in the caller's terms, not the polygon test's.
  if (!std::isfinite(xy[0]) || !std::isfinite(xy[1])) {
    record_error(kError, "Projection of point not finite.", " Check refcos for a zero axis.");
    return 0;
  }
  auto pairs = mat(xypairs, *npoints, 2);
  // With no vertices, pairs(1,1) addresses nothing, so xypairs itself is passed and Polygon
  // returns -1.
  const Real* xs = *npoints > 0 ? &pairs(1, 1) : xypairs;
  const Real* ys = *npoints > 0 ? &pairs(1, 2) : xypairs;
  // Polygon returns 0 for inside or on the edge and -1 for outside.
  return Polygon(&xy[0], &xy[1], xs, ys, npoints) >= 0.0 ? 1 : 0;
}

Logical ProjectedPointInShape(const Real* point, const Real* a, const Real* b, const Real* theta,
                              const Real* refcoords, const Real* refcos, const Int* shapeid) {
  if (!finite_inputs({{point, 3, "point"},
                      {a, 1, "a"},
                      {b, 1, "b"},
                      {theta, 1, "theta"},
                      {refcoords, 3, "refcoords"},
                      {refcos, 9, "refcos"}},
                     "ProjectedPointInShape"))
    return 0;
  Real xy[2];
  GetPointOnXYPlane(xy, point, refcoords, refcos, theta);
  // The circle and the square use the larger half-width: with a = 3, b = 1 and shapeid 0, the
  // circle's radius is 3.
  const Real r = *a > *b ? *a : *b;
  Real level = 0.0;
  switch (*shapeid) {
    case 0: level = Ellipse(&xy[0], &xy[1], &r, &r, kPlaneOrigin); break;
    case 2: level = Rectangle(&xy[0], &xy[1], &r, &r, kPlaneOrigin); break;
    case 3: level = Rectangle(&xy[0], &xy[1], a, b, kPlaneOrigin); break;
    default: level = Ellipse(&xy[0], &xy[1], a, b, kPlaneOrigin); break;
  }
  // A level above 1 means outside, and a level that is not a number fails both comparisons, so
  // either gives 0.
  return (level >= 0.0 && level <= 1.0) ? 1 : 0;
}

}  // namespace qw
