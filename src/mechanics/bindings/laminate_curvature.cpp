/*
 * Binds the curvature-dependent laminate integrals and section F/G routines as laminate_curvature,
 * the fourth table of laminate.cpp's namespace. Routines read plies through QW_PLYPOINTS, which
 * ends with "; " so fields can follow directly. The 3 by n by nzcrd arrays share one layout. xint
 * from getarbitrarylaminateintegral fits the p inputs of getpartialabwithcurvature when pdim is 3,
 * and its pij fits the pij input of getpartialcdwithcurvature.
 */
#include "python/binding.hpp"
#include "mechanics/laminate_section_fg.hpp"

// Ply properties and section points of the through-thickness integrals.
#define QW_PLYPOINTS \
  "plyprops: d(nprops,nplies); plyorientation: d(nplies); plyzcoord: d(nzcrd); plysectionpoint: i(nplies); "

namespace qw::py {

// Dimensions come from the leading array: pdim and nzcrd from p0, ndim and nzcrd from pij, and
// nzcrd from p1 in getpartialfg; the other arrays must match them. getabdtilde lists its inputs
// before its three outputs. getarbitrarysectionfg returns 2*nplies+1 rows of four values per
// section, so 4 plies and 2 sections give 9x4x2. xycurv defaults to zero curvature.
static const RoutineDef defs[] = {
    QW_ROUTINE("getabdtilde",
               "a: d(3,3); b: d(3,3); d: d(3,3); atstar: out d(3,3); btstar: out d(3,3); dtstar: out d(3,3)",
               GetABDTilde),
    QW_ROUTINE("getarbitrarylaminateintegral",
               "xint: out d(3,3,nzcrd); expo: d; " QW_PLYPOINTS "nzcrd: i = shape(plyzcoord, 0); "
               "nplies: i = shape(plyorientation, 0); nprops: i = shape(plyprops, 0); thflag: i = 0",
               GetArbitraryLaminateIntegral),
    QW_ROUTINE("getpartialabwithcurvature",
               "pij: out d(3,pdim,nzcrd); p0: d(3,pdim,nzcrd); p1: d(3,pdim,nzcrd); p2: d(3,pdim,nzcrd); ki: d; "
               "kj: d; pdim: i = shape(p0, 1); nzcrd: i = shape(p0, 2)",
               getpartialabwithcurvature),
    QW_ROUTINE("getpartialcdwithcurvature",
               "xij: out d(3,ndim,nzcrd); pij: d(3,ndim,nzcrd); " QW_PLYPOINTS "ki: d; kj: d; "
               "ndim: i = shape(pij, 1); nzcrd: i = shape(pij, 2); nplies: i = shape(plyorientation, 0); "
               "nprops: i = shape(plyprops, 0); cdflag: i",
               GetPartialCDwithCurvature),
    QW_ROUTINE("getpartialfg",
               "fg: out d(3,3,nzcrd); p1: d(3,3,nzcrd); p2: d(3,3,nzcrd); tstar1: d(3,3); tstar2: d(3,3); "
               "nzcrd: i = shape(p1, 2); fgflag: i",
               GetPartialFG),
    QW_ROUTINE("getarbitrarysectionfg",
               "fg: out d(2*nplies+1,4,nsec); sectionlist: i(nplies,nsec); plyorientation: d(nplies,nsec); "
               "plythickness: d(nplies,nsec); plyzcoord: d(2*nplies+1,nsec); plyelastic: d(9,nplies,nsec); "
               "nplies: i = shape(sectionlist, 0); nsec: i = shape(sectionlist, 1); csflag: i; fgflag: i; "
               "xycurv: d(2) = (0.0, 0.0); defint: i = 2147483647",
               GetArbitrarySectionFG),
};

extern const RoutineTable laminate_curvature{defs};

}  // namespace qw::py
