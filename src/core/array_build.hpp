// Building, cutting, joining and reordering arrays.
//
// Matrices are column-major; the routines work on the extents they are given.
// Where an index taken from the data (a sort mask) or a pair of extents that
// must agree could reach past an array, the routine records error -2 and
// leaves its output zero (an array changed in place is left as it was).
#pragma once

#include "core/native.hpp"

namespace qw {

// ---- sub-arrays, joins and reordering -------------------------------------

// The first (tail absent or true: the last) nsub values of array(1:narray);
// subslice holds their first and last index. When nsub > narray nothing is
// taken: subarray stays 1.0 and subslice (-1, -1).
void GetSubArray(Real* subarray, Int* subslice, const Real* array, const Int* narray,
                 const Int* nsub, const Logical* tail);

// sym(i, j) = lu(i, j) unless that is exactly 0.0, then lu(j, i).
void Symmetrize(const Real* lu, Real* sym, const Int* n);

// ctype 1 stacks b below a (n = l), ctype 0 places b right of a (m = k);
// ab is (k + ctype*m) x (l + n - ctype*n) and zero for any other ctype.
void MatrixConcatenation(const Real* a, const Real* b, Real* ab, const Int* ctype, const Int* k,
                         const Int* l, const Int* m, const Int* n);

// a(mask(i)) = b(mask(i)) for i = 1..n; na is the extent of a (assumed shape).
void VectorSort(Real* a, const Real* b, const Int* mask, const Int* n, const Int* na);

// a(1:m, mask(i)) = b(1:m, mask(i)); ma, na are the extents of a (assumed shape).
void MatrixSort(Real* a, const Real* b, const Int* mask, const Int* m, const Int* n,
                const Int* ma, const Int* na);

// b(n/k, k): the k consecutive blocks of a as columns, all -1.0 when k does not
// divide n; nothing is written for k <= 0.
void VectorSplit(const Real* a, Real* b, const Int* k, const Int* n);

// b(l/k, m, k): every column of a split as by VectorSplit.
void MatrixSplit(const Real* a, Real* b, const Int* k, const Int* l, const Int* m);

// Rows reversed for dimflag >= 0, columns reversed for dimflag < 0.
void MatrixFlip(const Real* a, Real* b, const Int* n, const Int* m, const Int* dimflag);
void VectorFlip(const Real* a, Real* b, const Int* n);

void MatrixCopy(const Real* a, Real* b, const Int* n, const Int* m);

template <class T>
void VectorCopy(const T* a, T* b, const Int* n) {
  for (Int i = 0; i < *n; ++i) b[i] = a[i];
}

inline void iVectorCopy(const Int* a, Int* b, const Int* n) { VectorCopy(a, b, n); }
inline void fVectorCopy(const Real* a, Real* b, const Int* n) { VectorCopy(a, b, n); }
inline void cVectorCopy(const Complex* a, Complex* b, const Int* n) { VectorCopy(a, b, n); }

// ---- special matrices and vectors ------------------------------------------

void GetScalarMatrix(Real* a, const Int* n, const Real* lambda);
void GetEyeMatrix(Real* a, const Int* k, const Int* n);
void GetIdentityMatrix(Real* a, const Int* n);

// n values from a with step (b - a)/(n - 1), or (b - a)/n without the end
// point (endpoint false); a single value is a.
void Linspace(Real* x, const Real* a, const Real* b, const Int* n, const Logical* endpoint);

// a(i) = i.
void GetIndexVector(Int* a, const Int* n);

}  // namespace qw
