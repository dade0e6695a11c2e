/*
 * Computes characteristic element lengths from node coordinates stored one node per column. The
 * 8-node brick averages its four body diagonals projected on each axis of a cosine matrix. The
 * 4-node quad measures the edges and diagonal leaving node 1 in the plane of its frame. The 2-node
 * truss takes its end-to-end distance, which the truss transformation reuses to form its direction
 * cosines.
 */
#include "elements/element_lengths.hpp"

#include <cmath>

#include "core/array_view.hpp"
#include "numerics/arithmetic_norms.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/coordinates.hpp"

namespace qw {

namespace {
constexpr Int kThree = 3;
}

void GetHex8ElemLength(Real* elemlength, const Real* matcos, const Real* nodalcoord) {
  const auto cosines = mat(matcos, 3, 3);
  const auto P = mat(nodalcoord, 3, 8);
  // Body diagonals as (from, to) node pairs.
  constexpr Int kDiagonals[4][2] = {{1, 7}, {2, 8}, {3, 5}, {4, 6}};
  auto length = vec(elemlength, 3);
  for (Int j = 1; j <= 3; ++j) {
    Real sum = 0.0;
    for (const auto& d : kDiagonals)
      for (Int i = 1; i <= 3; ++i) sum += std::fabs((P(i, d[1]) - P(i, d[0])) * cosines(i, j));
    // With identity cosines and a unit cube, only i = j contributes, giving |±1| per diagonal: 4
    // terms times 0.25 is 1.
    length(j) = 0.25 * sum;
  }
}

void GetQuad4ElemLength(Real* elemlength, const Real* tdirect, const Real* nodalcoord) {
  const auto P = mat(nodalcoord, 3, 4);
  Real projected[3][3];
  for (Int k = 0; k < 3; ++k) {
    // k = 0, 1, 2 takes node 2, 3, 4 minus node 1: edge 1-2, diagonal 1-3, edge 1-4.
    const Real edge[3] = {P(1, k + 2) - P(1, 1), P(2, k + 2) - P(2, 1), P(3, k + 2) - P(3, 1)};
    Real inplane[3];
    CoordinateProjection(tdirect, tdirect + 3, edge, inplane, nullptr);
    MatrixVectorProduct(tdirect, inplane, projected[k], &kThree, &kThree);
  }
  // The output swaps the last two: edge 1-2, edge 1-4, then diagonal 1-3.
  elemlength[0] = VectorNorm(projected[0], &kThree);
  elemlength[1] = VectorNorm(projected[2], &kThree);
  elemlength[2] = VectorNorm(projected[1], &kThree);
}

void GetTruss3ElemLength(Real* elemlength, const Real* nodalcoord) {
  const Real axis[3] = {nodalcoord[3] - nodalcoord[0], nodalcoord[4] - nodalcoord[1], nodalcoord[5] - nodalcoord[2]};
  *elemlength = VectorNorm(axis, &kThree);
}

void GetTruss3TransformationMatrix(Real* te, const Real* nodalcoord) {
  Real length = 0.0;
  GetTruss3ElemLength(&length, nodalcoord);
  auto T = mat(te, 2, 6);
  // Every entry is cleared first, so only the two cosine triples end up nonzero.
  for (Int j = 1; j <= 6; ++j) T(1, j) = T(2, j) = 0.0;
  for (Int i = 1; i <= 3; ++i) {
    // Cosine with global axis i: coordinate i of node 2 (offset 3) minus that of node 1, over the
    // length.
    const Real c = (nodalcoord[i + 2] - nodalcoord[i - 1]) / length;
    T(1, i) = c;
    T(2, i + 3) = c;
  }
}

}  // namespace qw
