/*
 * Converts symmetric second-order tensors between 3 x 3 matrices and 6-vectors in three component
 * orders, reorders vectors or 6 x 6 matrices between those orders, and maps a 6 x 6 Voigt
 * stiffness to and from its fourth-order tensor. The matrix-to-vector conversions share
 * from_matrix, which reads one entry for each index pair of an order table. The reorderings share
 * permute, which applies one index permutation to the rows and, for a 6 x 6 matrix, to the columns
 * as well. All table entries and view indices are 1-based.
 */
#include "mechanics/tensor_notation.hpp"

#include "core/array_view.hpp"
#include "core/error_record.hpp"

namespace qw {

namespace {

// v(k) := q at the k-th index pair of `order` (upper-triangle pairs only).
void from_matrix(Real* v, const Real* q, const Int (&order)[6][2]) {
  const auto Q = mat(q, 3, 3);
  for (int k = 0; k < 6; ++k) v[k] = Q(order[k][0], order[k][1]);
}

// fn(i, j) := q(p(i), p(j)) for a 6-vector (sdim 1) or a 6 x 6 matrix (sdim 6).
void permute(Real* fn, const Real* q, Int sdim, const Int (&p)[6]) {
  const auto Q = mat(q, 6, sdim);
  auto F = mat(fn, 6, sdim);
  for (Int j = 1; j <= sdim; ++j) {
    // For a vector (sdim 1) the single column stays column 1; only a 6 x 6 matrix has its columns
    // permuted too, which gives F = P Q P^T.
    const Int pj = sdim == 6 ? p[j - 1] : 1;
    // F is written while Q is still being read, so fn must be an array separate from q; otherwise
    // permuted and unpermuted entries mix.
    for (Int i = 1; i <= 6; ++i) F(i, j) = Q(p[i - 1], pj);
  }
}

}  // namespace

void NyeNotation(Real* nn, const Real* q) {
  static constexpr Int order[6][2] = {{1, 1}, {2, 2}, {3, 3}, {1, 2}, {1, 3}, {2, 3}};
  from_matrix(nn, q, order);
}

void VoigtNotation(Real* vn, const Real* q) { from_matrix(vn, q, kVoigtPair); }

void CyclicNotation(Real* cn, const Real* q) {
  static constexpr Int order[6][2] = {{1, 1}, {2, 2}, {3, 3}, {1, 2}, {2, 3}, {1, 3}};
  from_matrix(cn, q, order);
}

void CauchyNotation(Real* cn, const Real* qv) {
  auto C = mat(cn, 3, 3);
  // kVoigtOf sends (i, j) and (j, i) to the same position, so the matrix comes out symmetric; the
  // - 1 turns its 1-based position into an index of qv.
  for (Int j = 1; j <= 3; ++j)
    for (Int i = 1; i <= 3; ++i) C(i, j) = qv[kVoigtOf[i - 1][j - 1] - 1];
}

void FlipVoigtNyeNotation(Real* fn, const Real* q, const Int* sdim) {
  if (*sdim != 1 && *sdim != 6) {
    record_error(kError, "Unsupported extents of Q in FlipVoigtNyeNotation");
    return;
  }
  // Positions 4 and 6 swap and 5, the 13 component, stays, so applying the flip twice gives back
  // the input.
  static constexpr Int p[6] = {1, 2, 3, 6, 5, 4};
  permute(fn, q, *sdim, p);
}

void FlipVoigtCyclicNotation(Real* fn, const Real* q, const Int* sdim, const Int* dir) {
  if (*sdim != 1 && *sdim != 6) {
    record_error(kError, "Unsupported extents of Q inFlipVoigtCyclicNotation");
    return;
  }
  // Shear components shifted circularly by dir places (a never negative modulo).
  Int p[6] = {1, 2, 3, 0, 0, 0};
  // For dir 1, k = 1..3 give 5, 6, 4, so p = {1, 2, 3, 5, 6, 4}. The + 3 before the second % 3
  // keeps a negative dir in range: dir -1 with k = 1 gives (-1 + 3) % 3 = 2, which is index 6.
  for (Long k = 1; k <= 3; ++k) p[2 + k] = static_cast<Int>(4 + (((k - 1 + *dir) % 3) + 3) % 3);
  permute(fn, q, *sdim, p);
}

void GetVoigtStiffnessFromTensor(Real* csix, const Real* c_4th) {
  const View<const Real, 4> C4(c_4th, 3, 3, 3, 3);
  auto C = mat(csix, 6, 6);
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 6; ++b)
      C(a + 1, b + 1) = C4(kVoigtPair[a][0], kVoigtPair[a][1], kVoigtPair[b][0], kVoigtPair[b][1]);
}

void GetTensorFromVoigtStiffness(Real* c_4th, const Real* csix) {
  View<Real, 4> C4(c_4th, 3, 3, 3, 3);
  const auto C = mat(csix, 6, 6);
  for (Int l = 1; l <= 3; ++l)
    for (Int k = 1; k <= 3; ++k)
      for (Int j = 1; j <= 3; ++j)
        for (Int i = 1; i <= 3; ++i) C4(i, j, k, l) = C(kVoigtOf[i - 1][j - 1], kVoigtOf[k - 1][l - 1]);
}

}  // namespace qw
