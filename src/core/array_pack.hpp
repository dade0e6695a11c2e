// Packing values into lists and unpacking lists into matrices and triangles.
//
// A packed triangle holds the n(n+1)/2 values of one triangle of an n x n
// matrix: value j(j-1)/2 + i is element (i, j), i <= j, of the upper triangle,
// which is element (j, i) of the lower one read row by row.
#pragma once

#include "core/native.hpp"

namespace qw {

// packed(1:npack) = padding, then the entries of list(1:nlist) that satisfy
// the comparison with condition chosen by cflag (1 <, 2 <=, 3 ==, 4 >=, 5 >,
// 6 !=), in list order. All padding for another cflag or more than npack hits.
void GetPackedList(Real* packed, const Real* list, const Real* condition, const Real* padding,
                   const Int* cflag, const Int* npack, const Int* nlist);

// matrix(i, j) = list((j - 1) n + i).
void GetUnpackedMatrixFromList(Real* matrix, const Real* list, const Int* n, const Int* m);

// lu(nlu, nlu) from the packed triangle: the lower triangle when upper is
// absent or false, the upper one when true; any order code but "F" gives the
// opposite triangle. packed(1:np) must hold nlu(nlu+1)/2 values, else error -2
// and lu zero.
void GetUnpackedTriangle(Real* lu, const Real* packed, const Int* nlu, const Int* np,
                         const char* order, const Logical* upper, TextLen order_len);

// The lower (luflag absent or false) or upper triangle of a, diagonal included.
void GetTriangularMatrix(Real* lu, const Real* a, const Int* n, const Logical* luflag);

}  // namespace qw
