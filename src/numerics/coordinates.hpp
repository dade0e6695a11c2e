// Points and vectors: projection onto a plane, normalisation of point clouds,
// polar coordinates, scalar projection, unit and difference vectors, and the
// homogeneous rotation, translation and reflection of a point.
#pragma once

#include "core/native.hpp"

namespace qw {

// Orthogonal projection of p onto the plane through r0 (absent: the origin)
// spanned by u and v.
void CoordinateProjection(const Real* u, const Real* v, const Real* p, Real* ppro, const Real* r0);

// Maps every entry of p(np, ndim) linearly from [min p, max p] onto the
// interval (one common scale for all coordinates).
void CoordinateNormalization(const Real* p, Real* pnorm, const Real* interval, const Int* np, const Int* ndim);

// (r, phi, entries 3..n unchanged); phi is phi0 (absent: 0) at the origin.
// Fewer than 2 entries record error -2 and leave polar zero.
void PolarTransformation(const Real* cartesian, Real* polar, const Int* n, const Real* phi0);

Real ScalarProjection(const Real* a, const Real* b, const Int* n);  // a . b / |b|
void GetUnitVector(Real* xu, const Real* x, const Int* n);          // x / |x|
void GetABVector(Real* v, const Real* a, const Real* b, const Int* n);  // b - a

// R(a, alpha_d in degrees) p, about the axis a through the origin.
void CoordinateRotation(const Real* a, const Real* p, Real* prot, const Real* alpha_d);
// p + a.
void CoordinateTranslation(const Real* a, const Real* p, Real* ptrans);
// (2 (na na^T + nb nb^T) - I) p: the mirror image in the plane of na and nb.
void CoordinateReflection(const Real* na, const Real* nb, const Real* p, Real* pref);

}  // namespace qw
