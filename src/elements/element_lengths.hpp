// Characteristic element lengths and the geometry of the 2-node truss.
#pragma once

#include "core/native.hpp"

namespace qw {

// elemlength(j) = 1/4 sum over the four body diagonals of sum_i |D(i) matcos(i, j)|.
void GetHex8ElemLength(Real* elemlength, const Real* matcos, const Real* nodalcoord);
// The lengths of edge 1-2, edge 1-4 and diagonal 1-3 projected onto the plane
// of tdirect(:, 1) and tdirect(:, 2).
void GetQuad4ElemLength(Real* elemlength, const Real* tdirect, const Real* nodalcoord);
// |P2 - P1|.
void GetTruss3ElemLength(Real* elemlength, const Real* nodalcoord);
// te(2, 6) = [[l, m, n, 0, 0, 0], [0, 0, 0, l, m, n]], (l, m, n) the unit axis.
void GetTruss3TransformationMatrix(Real* te, const Real* nodalcoord);

}  // namespace qw
