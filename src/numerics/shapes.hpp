// Whether a point lies in a plane figure. The plane tests return a level
// (see each routine) so that callers can grade how far outside a point is;
// the projected tests map a 3-D point into a reference plane first.
#pragma once

#include "core/native.hpp"

namespace qw {

// 0 inside or on the boundary, -1 outside (and for no vertices).
Real Polygon(const Real* px, const Real* py, const Real* xx, const Real* yy, const Int* n);
// ((x - x0)/a)^2 + ((y - y0)/b)^2, <= 1 inside; xyorigin absent: (0, 0).
Real Ellipse(const Real* x, const Real* y, const Real* a, const Real* b, const Real* xyorigin);
// max(|y - y0|/b, |x - x0|/a), <= 1 inside.
Real Rectangle(const Real* x, const Real* y, const Real* a, const Real* b, const Real* xyorigin);
// Closeness of (x, y) to the segment from a to b: d/l (<= 1) within the
// tolerance proximity (absent: 1e-5), d + 1 beyond it.
Real Line(const Real* x, const Real* y, const Real* a, const Real* b, const Real* proximity);

// Coordinates of point in the plane through origin with axes xyplane(:,1),
// xyplane(:,2) and normal xyplane(:,3), its axes turned by theta degrees.
void GetPointOnXYPlane(Real* xycoord, const Real* point, const Real* origin, const Real* xyplane,
                       const Real* theta);

Logical ProjectedPointInPolygon(const Real* point, const Real* xypairs, const Real* theta,
                                const Real* refcoords, const Real* refcos, const Int* npoints);
// shapeid: 0 circle of radius max(a, b), 2 square of half-width max(a, b),
// 3 rectangle a x b, anything else the ellipse with semi-axes a, b.
Logical ProjectedPointInShape(const Real* point, const Real* a, const Real* b, const Real* theta,
                              const Real* refcoords, const Real* refcos, const Int* shapeid);

}  // namespace qw
