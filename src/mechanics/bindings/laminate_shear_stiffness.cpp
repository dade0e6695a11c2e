/*
 * Binds the transverse shear stiffness routines as laminate_shear_stiffness, the last table of
 * laminate.cpp's namespace. Three ply-stack routines each return a 2x2 H matrix, and one returns
 * two correction factors from a given hlam. A per-section variant returns one H matrix per
 * section.
 */
#include "python/binding.hpp"
#include "mechanics/laminate_shear_stiffness.hpp"

// A ply stack: plyelastic(9, nplies), plyorientation(nplies), plythickness(nplies).
#define QW_PLIES "plyelastic: d(9,nplies); plyorientation: d(nplies); plythickness: d(nplies); "
// Ends without a separator, so every spec here places it last.
#define QW_NPLIES "nplies: i = shape(plyorientation, 0)"

namespace qw::py {

// getsectionhmatrix reads nplies and nsec from sectionlist. With 4 plies and 2 sections the ply
// arrays are 4x2, plyelastic is 9x4x2 and the result is 2x2x2. method defaults to 1.
static const RoutineDef defs[] = {
    QW_ROUTINE("gethmatrixquadrature", "hquad: out d(2,2); " QW_PLIES QW_NPLIES, GetHMatrixQuadrature),
    QW_ROUTINE("gethmatriximprovedshear", "hext2d: out d(2,2); " QW_PLIES QW_NPLIES, GetHMatrixImprovedShear),
    QW_ROUTINE("getshearcorrectfactors", "sk: out d(2); hlam: d(2,2); " QW_PLIES QW_NPLIES, GetShearCorrectFactors),
    QW_ROUTINE("gethmatrixshearcorrect", "hshear: out d(2,2); " QW_PLIES QW_NPLIES, GetHMatrixShearCorrect),
    QW_ROUTINE("getsectionhmatrix",
               "sehmatrix: out d(2,2,nsec); sectionlist: i(nplies,nsec); plyorientation: d(nplies,nsec); "
               "plythickness: d(nplies,nsec); plyelastic: d(9,nplies,nsec); nplies: i = shape(sectionlist, 0); "
               "nsec: i = shape(sectionlist, 1); method: i = 1; defint: i = 2147483647",
               GetSectionHMatrix),
};

extern const RoutineTable laminate_shear_stiffness{defs};

}  // namespace qw::py
