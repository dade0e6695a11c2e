/*
 * Binds the classical lamination routines as laminate_clt, the first table of laminate.cpp's
 * namespace. Most stack routines take the same three ply arrays through QW_PLIES and derive nplies
 * from plyorientation through QW_NPLIES. The 3x3 outputs of getamatrix, getbmatrix and getdmatrix
 * match the a, b and d inputs of getabdmatrix and getreducedbendingstiffness. The 6x6 abd from
 * getabdmatrix matches the input of getengconstsfromabdmatrix, and the two-entry sublamstack from
 * getsublaminatestack matches the input of getsublaminatexmatrix.
 */
#include "python/binding.hpp"
#include "mechanics/delamination_factors.hpp"
#include "mechanics/laminate_geometry.hpp"
#include "mechanics/laminate_stiffness.hpp"
#include "mechanics/laminate_strain.hpp"

// A ply stack: plyelastic(9, nplies), plyorientation(nplies), plythickness(nplies).
#define QW_PLIES "plyelastic: d(9,nplies); plyorientation: d(nplies); plythickness: d(nplies); "
// QW_PLIES ends with "; ", so fields may follow it directly. QW_NPLIES ends without a separator,
// so it must come last or be followed by "; ", which getsectionstrain adds itself.
#define QW_NPLIES "nplies: i = shape(plyorientation, 0)"

namespace qw::py {

// Shapes scale with nplies: with 3 plies, plyelastic must be 9x3, getsectionstrain returns 3x9,
// getplybottomtopstress returns 6x6, and getsectionzcoord returns 7 rows per section. getplystrain
// and getplybottomtopstress size their section-point axis by nzcrd, taken from plyzcoord or
// sestress. defint defaults to 2147483647, the largest 32-bit signed int.
static const RoutineDef defs[] = {
    QW_ROUTINE("getplyzcoord",
               "getplyzcoord: ret d; plythickness: d(nplies); iply: i; nplies: i = shape(plythickness, 0); "
               "zpos: i; refoffset: d = 0.0",
               GetPlyZCoord),
    QW_ROUTINE("getamatrix", "a: out d(3,3); " QW_PLIES QW_NPLIES, GetAMatrix),
    QW_ROUTINE("getbmatrix", "b: out d(3,3); " QW_PLIES QW_NPLIES, GetBMatrix),
    QW_ROUTINE("getdmatrix", "d: out d(3,3); " QW_PLIES QW_NPLIES, GetDMatrix),
    QW_ROUTINE("getabdmatrix", "abd: out d(6,6); a: d(3,3); b: d(3,3); d: d(3,3)", GetABDMatrix),
    QW_ROUTINE("getreducedbendingstiffness", "dred: out d(3,3); a: d(3,3); b: d(3,3); d: d(3,3)",
               GetReducedBendingStiffness),
    QW_ROUTINE("getsublaminatestack",
               "sublamstack: out i(2); plythickness: d(nplies); intface: i; nplies: i = shape(plythickness, 0)",
               GetSubLaminateStack),
    QW_ROUTINE("getsublaminatexmatrix",
               "xsub: out d(3,3); slflag: s(1); " QW_PLIES "sublamstack: i(2); " QW_NPLIES, GetSubLaminateXMatrix),
    QW_ROUTINE("geteffectiveplatestiffness", "geteffectiveplatestiffness: ret d; " QW_PLIES QW_NPLIES,
               GetEffectivePlateStiffness),
    QW_ROUTINE("getvmatrix", "v: out d(4,3); plyorientation: d(nplies); plythickness: d(nplies); " QW_NPLIES,
               GetVMatrix),
    QW_ROUTINE("getengconstsfromabdmatrix", "eng: out d(8); abd: d(6,6); h: d; tcflag: b = 0",
               GetEngConstsFromABDMatrix),
    QW_ROUTINE("getplystrain", "plystrain: out d(3,nzcrd); se: d(6); plyzcoord: d(nzcrd); nzcrd: i = shape(plyzcoord, 0)",
               GetPlyStrain),
    QW_ROUTINE("getsectionstrain",
               "plystrain: out d(3,3*nplies); se: d(6); plyorientation: d(nplies); plythickness: d(nplies); "
               QW_NPLIES "; reference: d = 0.0",
               GetSectionStrain),
    QW_ROUTINE("getplybottomtopstress",
               "sbt: out d(6,2*nplies); sestress: d(6,nzcrd); plysectionpoint: i(nplies); "
               "nzcrd: i = shape(sestress, 1); nplies: i = shape(plysectionpoint, 0)",
               GetPlyBottomTopStress),
    QW_ROUTINE("getdecoupangle", "getdecoupangle: ret d; " QW_PLIES QW_NPLIES, GetDecoupAngle),
    QW_ROUTINE("getdangle",
               "getdangle: ret d; plyorientation: d(nplies); luflag: i; iply: i; " QW_NPLIES, GetdAngle),
    QW_ROUTINE("getsectionzcoord",
               "plyzcoord: out d(2*nplies+1,nsec); sectionlist: i(nplies,nsec); plythickness: d(nplies,nsec); "
               "nplies: i = shape(sectionlist, 0); nsec: i = shape(sectionlist, 1); defint: i = 2147483647",
               GetSectionZCoord),
    QW_ROUTINE("getchaidelamfactors",
               "chaidfactors: out d(3); qonl: d(3,3); qonu: d(3,3); dangl_d: d; plythickl: d; plythicku: d; "
               "g23l: d; g23u: d; g13l: d; g13u: d",
               GetChaiDelamFactors),
};

// Exported so that the tables array of laminate.cpp can list it first.
extern const RoutineTable laminate_clt{defs};

}  // namespace qw::py
