// Shape-function matrices: one row per node, one column per derivative order
// and direction, evaluated at one natural point.
//   Quad4ShapeFunMatrix  4 x 3  N, dN/dxi, dN/deta
//   Tria6ShapeFunMatrix  6 x 6  N, dN/dxi, dN/deta, d2N/dxi2, d2N/deta2, d2N/dxi deta
//   Quad8ShapeFunMatrix  8 x 6  as the triangle
//   Hex8ShapeFunMatrix   8 x 9  N, dN/dxi, dN/deta, dN/dzeta, three zero columns
//                               (the pure second derivatives), d2N/dxi deta, d2N/dxi dzeta
#pragma once

#include "core/native.hpp"

namespace qw {

void Quad4ShapeFunMatrix(const Real* xi, const Real* eta, Real* nshape);
void Tria6ShapeFunMatrix(const Real* xi, const Real* eta, Real* nshape);
void Quad8ShapeFunMatrix(const Real* xi, const Real* eta, Real* nshape);
void Hex8ShapeFunMatrix(const Real* xi, const Real* eta, const Real* zeta, Real* nshape);

}  // namespace qw
