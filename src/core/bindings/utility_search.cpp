/*
 * Registers the utility namespace's search, merge, comparison and small logical routines as the
 * table utility_search, which utility.cpp lists third. Most routines come as real_, int_ and
 * sometimes cmplx_ variants that share one description and differ only in their type code. Results
 * returned by value are marked ret: the find routines name that result after the routine itself,
 * and the boolean tests call it flag.
 */
#include "python/binding.hpp"
#include "core/merge_sort.hpp"
#include "core/search.hpp"

namespace qw::py {

// Merged outputs are sized nx + ny, so merging 3 values with 2 gives 5. defval defaults to the
// largest finite double for reals and to 2147483647, the largest 32-bit signed integer, for ints.
// The find routines' notfound defaults to -1, and the inc routines step by 1 unless given a step.
// The list tests take n as an explicit argument rather than from the list's shape.
static const RoutineDef defs[] = {
    QW_ROUTINE("getindicesexcludingsubarray",
               "indices: out i(n); a: i(n); sub: i(nsub); n: i = shape(a, 0); nsub: i = shape(sub, 0)",
               GetIndicesExcludingSubArray),
    QW_ROUTINE("real_getmerged",
               "merged: out d(nx + ny); x: d(nx); y: d(ny); nx: i = shape(x, 0); ny: i = shape(y, 0); "
               "defval: d = 1.7976931348623157e308",
               fGetMerged),
    QW_ROUTINE("int_getmerged",
               "merged: out i(nx + ny); x: i(nx); y: i(ny); nx: i = shape(x, 0); ny: i = shape(y, 0); "
               "defval: i = 2147483647",
               iGetMerged),
    QW_ROUTINE("real_getcontinuous", "xarr: d(xdim); xdim: i = shape(xarr, 0); iloc: out i(xdim); sflag: i",
               fGetContinuous),
    QW_ROUTINE("int_getcontinuous", "xarr: i(xdim); xdim: i = shape(xarr, 0); iloc: out i(xdim); sflag: i",
               iGetContinuous),
    QW_ROUTINE("real_getpairs", "ainb: out i(n); a: d(n); b: d(n); n: i = shape(a, 0)", fGetPairs),
    QW_ROUTINE("int_getpairs", "ainb: out i(n); a: i(n); b: i(n); n: i = shape(a, 0)", iGetPairs),
    QW_ROUTINE("cmplx_findsubarray",
               "cmplx_findsubarray: ret i; subarray: D(sdim); array: D(ndim); sdim: i = shape(subarray, 0); "
               "ndim: i = shape(array, 0); notfound: i = -1",
               cFindSubArray),
    QW_ROUTINE("real_findsubarray",
               "real_findsubarray: ret i; subarray: d(sdim); array: d(ndim); sdim: i = shape(subarray, 0); "
               "ndim: i = shape(array, 0); notfound: i = -1",
               fFindSubArray),
    QW_ROUTINE("int_findsubarray",
               "int_findsubarray: ret i; subarray: i(sdim); array: i(ndim); sdim: i = shape(subarray, 0); "
               "ndim: i = shape(array, 0); notfound: i = -1",
               iFindSubArray),
    QW_ROUTINE("cmplx_findlocation",
               "cmplx_findlocation: ret i; element: D; array: D(ndim); ndim: i = shape(array, 0); notfound: i = -1",
               cFindLocation),
    QW_ROUTINE("real_findlocation",
               "real_findlocation: ret i; element: d; array: d(ndim); ndim: i = shape(array, 0); notfound: i = -1",
               fFindLocation),
    QW_ROUTINE("int_findlocation",
               "int_findlocation: ret i; element: i; array: i(ndim); ndim: i = shape(array, 0); notfound: i = -1",
               iFindLocation),
    QW_ROUTINE("real_bounded", "flag: ret b; x: d; xlow: d; xup: d", fBounded),
    QW_ROUTINE("int_bounded", "flag: ret b; x: i; xlow: i; xup: i", iBounded),
    QW_ROUTINE("cmplx_swap", "a: inout D; b: inout D", cSwap),
    QW_ROUTINE("real_swap", "a: inout d; b: inout d", fSwap),
    QW_ROUTINE("int_swap", "a: inout i; b: inout i", iSwap),
    QW_ROUTINE("real_inc", "f: inout d; step: d = 1.0", fINC),
    QW_ROUTINE("int_inc", "i: inout i; step: i = 1", iINC),
    QW_ROUTINE("real_exlist", "flag: ret b; scalar: d; list: d(n); n: i", fExList),
    QW_ROUTINE("int_exlist", "flag: ret b; scalar: i; list: i(n); n: i", iExList),
    QW_ROUTINE("real_inlist", "flag: ret b; scalar: d; list: d(n); n: i", fInList),
    QW_ROUTINE("int_inlist", "flag: ret b; scalar: i; list: i(n); n: i", iInList),
    QW_ROUTINE("logical_nand", "flag: ret b; a: b; b: b", lNAND),
    QW_ROUTINE("logical_xor", "flag: ret b; a: b; b: b", lXOR),
    QW_ROUTINE("logical_nor", "flag: ret b; a: b; b: b", lNOR),
};

// Wraps defs under the extern name utility_search that utility.cpp declares; the two must match
// for the namespace to link.
extern const RoutineTable utility_search{defs};

}  // namespace qw::py
