// Plane figures and curves: ellipse box and radius, arc over a chord, triangle
// and polygon areas, polygon centroid, the parabola through three points.
#pragma once

#include "core/native.hpp"

namespace qw {

// Half-widths in x and y of the axis-parallel box around the ellipse with
// semi-axes a, b turned by phi_d degrees.
void GetBoundingBoxFromEllipse(Real* xybound, const Real* a, const Real* b, const Real* phi_d);
// Distance from the centre to the ellipse in the direction phi_d (degrees).
void GetRadiusOfEllipse(Real* r, const Real* a, const Real* b, const Real* phi_d);

// Length of the arc of curvature k over the chord from oa to ob (the chord for k = 0).
Real EffectiveArcLength(const Real* oa, const Real* ob, const Real* curvature, const Int* n);

// Signed area, positive for counter-clockwise corners.
Real gettrianglearea(const Real* x1, const Real* y1, const Real* x2, const Real* y2, const Real* x3,
                     const Real* y3);

// ind(:,1) = x1..x3, ind(:,2) = y1..y3 -> oud = (A, B, C) of y = A x^2 + B x + C.
void GetParabolaCoefficients(const Real* ind, Real* oud);

// Unsigned polygon area (0 for fewer than 3 vertices); the polygon closes itself.
Real ShoelaceMethod(const Real* x, const Real* y, const Int* n);
// Polygon centroid, either orientation, a repeated first vertex allowed; (0, 0)
// for a zero area.
void GetCentroid(Real* c, const Real* x, const Real* y, const Int* n);

}  // namespace qw
