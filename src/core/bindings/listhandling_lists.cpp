/*
 * Exports the list-handling routines under lowercase names, with one entry per element type (int,
 * real, complex). Where the routine is a template it is instantiated for Int, Real or Complex,
 * while the real append entries bind fAppendScalar2List and fAppendArray2List. Each text names the
 * arguments in order. Where "=" follows an argument, the text gives its value, either a constant
 * such as allocinc 500 or an expression such as shape(array, 0).
 */
#include "python/binding.hpp"
#include "core/work_lists.hpp"

namespace qw::py {

// Fill values: the largest 32-bit integer, the largest double, and that double
// in both parts of a complex value.
#define QW_FILLS                                                        \
  "defcmplx: D = (1.7976931348623157e308, 1.7976931348623157e308); " \
  "defreal: d = 1.7976931348623157e308; defint: i = 2147483647"

// QW_FILLS is joined to the allocatelist and getsizeoflist texts by string-literal concatenation,
// so both end with defcmplx, defreal and defint. The append entries spell out the same numbers as
// their defval. The copy entries mark copy inout and list copy and ierror after "->".
static const RoutineDef defs[] = {
    QW_ROUTINE("allocatelist", "listid: i; ifflag: i; le: i; ierror: out i; " QW_FILLS, AllocateList),
    QW_ROUTINE("deallocatelist", "listid: i; ifflag: i; ierror: out i", DeallocateList),
    QW_ROUTINE("getallocationstatus", "checkid: out b; listid: i; ifflag: i", GetAllocationStatus),
    QW_ROUTINE("getsizeoflist", "getsizeoflist: ret i; listid: i; ifflag: i; " QW_FILLS, GetSizeOfList),
    QW_ROUTINE("int_getcopyoflist", "-> copy, ierror | listid: i; copy: inout i(ncopy); ncopy: i = shape(copy, 0); ierror: out i",
               GetCopyOfList<Int>),
    QW_ROUTINE("real_getcopyoflist", "-> copy, ierror | listid: i; copy: inout d(ncopy); ncopy: i = shape(copy, 0); ierror: out i",
               GetCopyOfList<Real>),
    QW_ROUTINE("cmplx_getcopyoflist", "-> copy, ierror | listid: i; copy: inout D(ncopy); ncopy: i = shape(copy, 0); ierror: out i",
               GetCopyOfList<Complex>),
    QW_ROUTINE("int_appendscalar2list",
               "listid: i; scalar: i; uniflag: i; iresult: out i; allocinc: i = 500; defval: i = 2147483647",
               AppendScalar2List<Int>),
    QW_ROUTINE("real_appendscalar2list",
               "listid: i; scalar: d; uniflag: i; iresult: out i; allocinc: i = 500; defval: d = 1.7976931348623157e308",
               fAppendScalar2List),
    QW_ROUTINE("cmplx_appendscalar2list",
               "listid: i; scalar: D; uniflag: i; iresult: out i; allocinc: i = 500; "
               "defval: D = (1.7976931348623157e308, 1.7976931348623157e308)",
               AppendScalar2List<Complex>),
    QW_ROUTINE("int_appendarray2list",
               "listid: i; array: i(narray); narray: i = shape(array, 0); uniflag: i; iresult: out i; "
               "allocinc: i = 500; defval: i = 2147483647",
               AppendArray2List<Int>),
    QW_ROUTINE("real_appendarray2list",
               "listid: i; array: d(narray); narray: i = shape(array, 0); uniflag: i; iresult: out i; "
               "allocinc: i = 500; defval: d = 1.7976931348623157e308",
               fAppendArray2List),
    QW_ROUTINE("cmplx_appendarray2list",
               "listid: i; array: D(narray); narray: i = shape(array, 0); uniflag: i; iresult: out i; "
               "allocinc: i = 500; defval: D = (1.7976931348623157e308, 1.7976931348623157e308)",
               AppendArray2List<Complex>),
};

#undef QW_FILLS

// Declared extern because a namespace-scope const would otherwise have internal linkage, and
// listhandling.cpp names this table in its list.
extern const RoutineTable listhandling_lists{defs};

}  // namespace qw::py
