/*
 * Binds the golden-section search and the cubic equation helpers into the math namespace. The
 * search keeps its state in the caller's arrays and flags. inigoldensearch returns as outputs the
 * x, y, xmove, lplimits and flag values that gssafe then takes and updates in place.
 * getnextfromgoldensearch and getmaximumfromgoldensearch read or step the same state.
 */
#include "python/binding.hpp"
#include "numerics/cubic_equation.hpp"
#include "numerics/golden_search.hpp"

namespace qw::py {

// inigoldensearch must be given npoints explicitly, because none of its inputs is an array that
// could carry it. The other search routines take npoints from the length of x or y.
static const RoutineDef defs[] = {
    QW_ROUTINE("inigoldensearch",
               "x: out d(npoints); y: out d(npoints); xmove: out d(4); lplimits: out d(2); incr: out i; "
               "subcall: out i; golden: out b; finish: out b; xlow: d; xup: d; dx: d; gsflag: i; npoints: i",
               IniGoldenSearch),
    QW_ROUTINE("gssafe",
               "xi: inplace d; yi: inplace d; dx: d; x: inplace d(npoints); y: inplace d(npoints); "
               "xmove: inplace d(4); ymove: inplace d(4); lplimits: inplace d(2); xdir: inplace i; "
               "increment: inplace i; proc: inplace i; isgolden: inplace b; update: inplace b; "
               "finish: inplace b; defaultvalue: d; npoints: i = shape(x, 0)",
               GSSAFE),
    QW_ROUTINE("getnextfromgoldensearch",
               "xnext: out d; dx: out d; x: inout d(npoints); y: d(npoints); xmove: inout d(4); "
               "ymove: inout d(4); xdir: inout i; increment: inout i; npoints: i = shape(x, 0)",
               GetNextFromGoldenSearch),
    QW_ROUTINE("getmaximumfromgoldensearch",
               "xmax: out d; y: d(npoints); xmove: d(4); ymove: d(4); defaultvalue: d; xdir: i; "
               "increment: i; npoints: i = shape(y, 0)",
               GetMaximumFromGoldenSearch),
    QW_ROUTINE("solution3pe", "a: d; b: d; c: d; d: d; x1: out d; x2: out d; x3: out d", Solution3PE),
    QW_ROUTINE("specialcase", "p: d; q: d; xx1: out d; xx2: out d; xx3: out d", SpecialCase),
    QW_ROUTINE("cuberoot", "cuberoot: ret d; a: d", cuberoot),
    QW_ROUTINE("partialcurvelength", "partialcurvelength: ret d; dy: d", partialcurvelength),
};

extern const RoutineTable math_search{defs};

}  // namespace qw::py
