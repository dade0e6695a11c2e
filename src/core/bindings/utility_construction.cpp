/*
 * Registers the utility namespace's construction routines. The defs table pairs each Python name
 * with an argument description and the native routine it calls, and utility_construction wraps
 * that table for ns_utility in utility.cpp, which lists it second. In each description an argument
 * has a type code, optionally marked out, inout or ret. A size written as "= shape(x, k)" comes
 * from extent k of array x, while a size with no such default, such as n in getidentitymatrix,
 * must be passed. QW_FILL_FAMILY stamps out the per-type fill routines and is undefined once the
 * table is built.
 */
#include "python/binding.hpp"
#include "core/array_build.hpp"
#include "core/array_fill.hpp"
#include "core/array_pack.hpp"

namespace qw::py {

// The fill family of one element type: ranks 1 to 7, every extent taken from
// the array passed (assumed shape); the filled array is returned.
#define QW_FILL_FAMILY(prefix, T, code)                                                                  \
  QW_ROUTINE(prefix "_fillvectorwithscalar", "a: inout " code "(:); lambda: " code,                      \
             FillArrayWithScalar<T, 1>),                                                                 \
  QW_ROUTINE(prefix "_fillmatrixwithscalar", "a: inout " code "(:,:); lambda: " code,                    \
             FillArrayWithScalar<T, 2>),                                                                 \
  QW_ROUTINE(prefix "_fill3darraywithscalar", "a: inout " code "(:,:,:); lambda: " code,                 \
             FillArrayWithScalar<T, 3>),                                                                 \
  QW_ROUTINE(prefix "_fill4darraywithscalar", "a: inout " code "(:,:,:,:); lambda: " code,               \
             FillArrayWithScalar<T, 4>),                                                                 \
  QW_ROUTINE(prefix "_fill5darraywithscalar", "a: inout " code "(:,:,:,:,:); lambda: " code,             \
             FillArrayWithScalar<T, 5>),                                                                 \
  QW_ROUTINE(prefix "_fill6darraywithscalar", "a: inout " code "(:,:,:,:,:,:); lambda: " code,           \
             FillArrayWithScalar<T, 6>),                                                                 \
  QW_ROUTINE(prefix "_fill7darraywithscalar", "a: inout " code "(:,:,:,:,:,:,:); lambda: " code,         \
             FillArrayWithScalar<T, 7>)

// Each QW_FILL_FAMILY use expands in place, so the real family (Real, code d) and the int family
// (Int, code i) add seven entries each, named like real_fillmatrixwithscalar. An output shape can
// be arithmetic on other arguments: matrixconcatenation's ab is d(k + ctype * m, l + n - ctype *
// n). So with a 2 by 3, b 4 by 3 and ctype 1 it is 6 by 3, while ctype 0 with a 2 by 3 and b 2 by
// 5 gives 2 by 8. getunpackedmatrixfromlist takes n and m explicitly and expects a list of m * n
// values. Defaults such as tail = 1, endpoint = 1 and k = 0 apply when the caller omits those
// arguments.
static const RoutineDef defs[] = {
    QW_ROUTINE("getsubarray",
               "subarray: out d(nsub); subslice: out i(2); array: d(narray); narray: i = shape(array, 0); "
               "nsub: i; tail: b = 1",
               GetSubArray),
    QW_ROUTINE("symmetrize", "lu: d(n,n); sym: out d(n,n); n: i = shape(lu, 0)", Symmetrize),
    QW_ROUTINE("matrixconcatenation",
               "a: d(k,l); b: d(m,n); ab: out d(k + ctype * m, l + n - ctype * n); ctype: i; "
               "k: i = shape(a, 0); l: i = shape(a, 1); m: i = shape(b, 0); n: i = shape(b, 1)",
               MatrixConcatenation),
    QW_ROUTINE("vectorsort", "a: inout d(:); b: d(n); mask: i(n); n: i = shape(b, 0)", VectorSort),
    QW_ROUTINE("matrixsort",
               "a: inout d(:,:); b: d(m,n); mask: i(n); m: i = shape(a, 0); n: i = shape(b, 1)",
               MatrixSort),
    QW_ROUTINE("vectorsplit", "a: d(n); b: out d(n/k,k); k: i; n: i = shape(a, 0)", VectorSplit),
    QW_ROUTINE("matrixsplit", "a: d(l,m); b: out d(l/k,m,k); k: i; l: i = shape(a, 0); m: i = shape(a, 1)",
               MatrixSplit),
    QW_ROUTINE("matrixflip", "a: d(n,m); b: out d(n,m); n: i = shape(a, 0); m: i = shape(a, 1); dimflag: i",
               MatrixFlip),
    QW_ROUTINE("vectorflip", "a: d(n); b: out d(n); n: i = shape(a, 0)", VectorFlip),
    QW_ROUTINE("matrixcopy", "a: d(n,m); b: out d(n,m); n: i = shape(a, 0); m: i = shape(a, 1)", MatrixCopy),
    QW_ROUTINE("int_vectorcopy", "a: i(n); b: out i(n); n: i = shape(a, 0)", iVectorCopy),
    QW_ROUTINE("real_vectorcopy", "a: d(n); b: out d(n); n: i = shape(a, 0)", fVectorCopy),
    QW_ROUTINE("cmplx_vectorcopy", "a: D(n); b: out D(n); n: i = shape(a, 0)", cVectorCopy),
    QW_FILL_FAMILY("real", Real, "d"),
    QW_FILL_FAMILY("int", Int, "i"),
    QW_ROUTINE("fillmatrixoffdiagonals", "a: inout d(n,n); x: d(k); n: i = shape(a, 0); k: i = shape(x, 0)",
               FillMatrixOffDiagonals),
    QW_ROUTINE("getpackedlist",
               "packed: out d(npack); list: d(nlist); condition: d; padding: d; cflag: i; npack: i; "
               "nlist: i = shape(list, 0)",
               GetPackedList),
    QW_ROUTINE("getunpackedmatrixfromlist", "matrix: out d(n,m); list: d(m * n); n: i; m: i",
               GetUnpackedMatrixFromList),
    QW_ROUTINE("getunpackedtriangle",
               "lu: out d(nlu,nlu); packed: d(np); nlu: i; np: i = shape(packed, 0); order: s(1); upper: b = 0",
               GetUnpackedTriangle),
    QW_ROUTINE("gettriangularmatrix", "lu: out d(n,n); a: d(n,n); n: i = shape(a, 0); luflag: b = 0",
               GetTriangularMatrix),
    QW_ROUTINE("getscalarmatrix", "a: out d(n,n); n: i; lambda: d", GetScalarMatrix),
    QW_ROUTINE("geteyematrix", "a: out d(n,n); k: i = 0; n: i", GetEyeMatrix),
    QW_ROUTINE("getidentitymatrix", "a: out d(n,n); n: i", GetIdentityMatrix),
    QW_ROUTINE("linspace", "x: out d(n); a: d; b: d; n: i; endpoint: b = 1", Linspace),
    QW_ROUTINE("getindexvector", "a: out i(n); n: i", GetIndexVector),
    QW_ROUTINE("inivectorwithzeros", "a: out d(n); n: i", IniVectorwithZeros),
    QW_ROUTINE("inimatrixwithzeros", "a: out d(n,m); n: i; m: i", IniMatrixwithZeros),
    QW_ROUTINE("ini3darraywithzeros", "a: out d(l,m,n); l: i; m: i; n: i", Ini3DArraywithZeros),
    QW_ROUTINE("ini4darraywithzeros", "a: out d(l,m,n,o); l: i; m: i; n: i; o: i", Ini4DArraywithZeros),
    QW_ROUTINE("ini5darraywithzeros", "a: out d(l,m,n,o,p); l: i; m: i; n: i; o: i; p: i",
               Ini5DArraywithZeros),
    QW_ROUTINE("ini6darraywithzeros", "a: out d(l,m,n,o,p,q); l: i; m: i; n: i; o: i; p: i; q: i",
               Ini6DArraywithZeros),
    QW_ROUTINE("inimaxdarraywithzeros", "a: out d(l,m,n,o,p,q,r); l: i; m: i; n: i; o: i; p: i; q: i; r: i",
               IniMaxDArraywithZeros),
};

#undef QW_FILL_FAMILY

// Wraps defs under the extern name that utility.cpp declares and lists in ns_utility; the two
// names must stay in step, or the namespace would not link.
extern const RoutineTable utility_construction{defs};

}  // namespace qw::py
