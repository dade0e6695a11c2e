/*
 * Binds the partial-stiffness, small-F and transverse-stress routines as laminate_shear, the
 * second table of laminate.cpp's namespace. Routines over a ply stack use QW_PLIES and QW_NPLIES.
 * Routines over the section points of one laminate use QW_POINTS and QW_NPOINTS, which derive
 * nplies from zcoord instead. The plysmallf output of getsectionfmatrix holds 2*nplies+1 by 4
 * values per section, the same layout as one section's smallfmatrix.
 */
#include "python/binding.hpp"
#include "mechanics/laminate_shear_coefficients.hpp"
#include "mechanics/laminate_transverse_stress.hpp"

// A ply stack: plyelastic(9, nplies), plyorientation(nplies), plythickness(nplies).
#define QW_PLIES "plyelastic: d(9,nplies); plyorientation: d(nplies); plythickness: d(nplies); "
// Ends without a separator, so it must close the spec.
#define QW_NPLIES "nplies: i = shape(plyorientation, 0)"
// Tables over the 2 nplies + 1 section points of one laminate.
#define QW_POINTS "zcoord: d(2*nplies+1); smallfmatrix: d(2*nplies+1,4); "
// Inverts the 2*nplies+1 length: 9 z-coordinates give nplies = (9 - 1) / 2 = 4, so smallfmatrix
// must then be 9x4.
#define QW_NPOINTS "nplies: i = (shape(zcoord, 0) - 1) / 2"

namespace qw::py {

// The partial A, partial B and small-F routines each evaluate one ply, iply, at height zcrd.
// getsmallfmatrix also takes 3x3 fa and fb, the shape of the partial A and B outputs.
// getext2dshearstress returns nplies*nspt rows, so 4 plies at 3 points give 12x2.
// getnormalstressfromtop differs from the bottom variant only by the extra s33bc.
static const RoutineDef defs[] = {
    QW_ROUTINE("getpartialamatrix", "aprt: out d(3,3); " QW_PLIES "zcrd: d; iply: i; " QW_NPLIES, GetPartialAMatrix),
    QW_ROUTINE("getpartialbmatrix", "bprt: out d(3,3); " QW_PLIES "zcrd: d; iply: i; " QW_NPLIES, GetPartialBMatrix),
    QW_ROUTINE("getsmallfmatrix",
               "smallf: out d(2,2); " QW_PLIES "zcrd: d; fa: d(3,3); fb: d(3,3); iply: i; " QW_NPLIES,
               GetSmallFMatrix),
    QW_ROUTINE("getsectionfmatrix",
               "plysmallf: out d(2*nplies+1,4,nsec); sectionlist: i(nplies,nsec); plyorientation: d(nplies,nsec); "
               "plythickness: d(nplies,nsec); plyzcoord: d(2*nplies+1,nsec); plyelastic: d(9,nplies,nsec); "
               "nplies: i = shape(sectionlist, 0); nsec: i = shape(sectionlist, 1); defint: i = 2147483647",
               GetSectionFMatrix),
    QW_ROUTINE("getarbitrarysmallf", "afmat: out d(2,2); iply: i; zpos: d; " QW_POINTS QW_NPOINTS,
               GetArbitrarySmallF),
    QW_ROUTINE("getext2dshearstress",
               "xytss: out d(nplies*nspt,2); r: d(2); plyorientation: d(nplies); smallfmatrix: d(2*nplies+1,4); "
               "nspt: i; " QW_NPLIES,
               GetExt2DShearStress),
    QW_ROUTINE("getintegralofmembranenormalstress",
               "sint: out d(nzcrd); sbt: d(2*nplies); plyzcoord: d(nzcrd); plysectionpoint: i(nplies); ki: d; "
               "kj: d; nzcrd: i = shape(plyzcoord, 0); nplies: i = shape(plysectionpoint, 0)",
               GetIntegralOfMembraneNormalStress),
    QW_ROUTINE("getnormalstressfrombottom",
               "s33: out d(2*nplies+1); rdx: d(2); rdy: d(2); " QW_POINTS QW_NPOINTS, GetNormalStressFromBottom),
    QW_ROUTINE("getnormalstressfromtop",
               "s33: out d(2*nplies+1); rdx: d(2); rdy: d(2); s33bc: d; " QW_POINTS QW_NPOINTS,
               GetNormalStressFromTop),
};

extern const RoutineTable laminate_shear{defs};

}  // namespace qw::py
