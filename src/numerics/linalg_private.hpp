// Stand-ins for the vector and matrix products of the arithmetic routines
// until those are in the tree; same argument lists and meaning.
#pragma once

#include <cmath>

#include "core/array_view.hpp"

namespace qw::priv {

// B (m by n) receives A (n by m) transposed; a and b must be distinct arrays.
inline void MatrixTranspose(const Real* a, Real* b, const Int* n, const Int* m) {
  auto A = mat(a, *n, *m);
  auto B = mat(b, *m, *n);
  for (Int j = 1; j <= *m; ++j)
    for (Int i = 1; i <= *n; ++i) B(j, i) = A(i, j);
}

// C = A B (l by n times n by m), each column zeroed and then built column by column of A; a zero
// entry of B is skipped, so a NaN or infinite entry of A met only by such a zero never reaches C.
inline void MatrixProduct(const Real* a, const Real* b, Real* c, const Int* l, const Int* n, const Int* m) {
  auto A = mat(a, *l, *n);
  auto B = mat(b, *n, *m);
  auto C = mat(c, *l, *m);
  for (Int j = 1; j <= *m; ++j) {
    for (Int i = 1; i <= *l; ++i) C(i, j) = 0.0;
    for (Int k = 1; k <= *n; ++k) {
      if (B(k, j) == 0.0) continue;
      for (Int i = 1; i <= *l; ++i) C(i, j) += A(i, k) * B(k, j);
    }
  }
}

// c = A b for A n by m, each entry summed along its row.
inline void MatrixVectorProduct(const Real* a, const Real* b, Real* c, const Int* n, const Int* m) {
  auto A = mat(a, *n, *m);
  for (Int i = 1; i <= *n; ++i) {
    Real sum = 0.0;
    for (Int j = 1; j <= *m; ++j) sum += A(i, j) * b[j - 1];
    c[i - 1] = sum;
  }
}

inline void CrossProduct(const Real* a, const Real* b, Real* c) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

inline void DotProduct(const Real* a, const Real* b, Real* c, const Int* l) {
  Real sum = 0.0;
  for (Int i = 0; i < *l; ++i) sum += a[i] * b[i];
  *c = sum;
}

// Square root of the plain sum of squares; 0 for n <= 0.
inline Real VectorNorm(const Real* x, const Int* n) {
  Real sum = 0.0;
  for (Int i = 0; i < *n; ++i) sum += x[i] * x[i];
  return std::sqrt(sum);
}

inline Real EuclideanDistance(const Real* x, const Real* y, const Int* n) {
  Real sum = 0.0;
  for (Int i = 0; i < *n; ++i) sum += (x[i] - y[i]) * (x[i] - y[i]);
  return std::sqrt(sum);
}

}  // namespace qw::priv
