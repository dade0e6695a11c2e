/*
 * Routine table of the degradation factors. It holds sudden and isotropic knock-down of ply
 * properties, each with a viscous variant that also takes eta and dt. It also holds a standalone
 * viscous regularisation, the Kolvar factors, a degradation matrix in Nye form and the damage
 * accumulated over plies.
 */
#include "failure/degradation_factors.hpp"
#include "failure/sudden_degradation.hpp"
#include "python/binding.hpp"

namespace qw::py {

// The caller's property and ratio arrays carry the state from call to call:
// they are updated in place and returned as well.
#define QW_SUDDEN_ARGS                                                                                       \
  "-> degpeprops, degpsprops, de, df, g_f, g_m | "                                                          \
  "degpeprops: inplace d(9); degpsprops: inplace d(9); peprops: d(9); psprops: d(9); de: inplace d(6); "    \
  "df: inplace d(9); g_f: inout d; g_m: inout d; ttol: d(2); degrfac: d; nm: d(6) = -1"

// The viscous sudden variant appends to QW_SUDDEN_ARGS, whose string ends without a separator, so
// its fragment begins with "; ". getaccumulateddamage takes ndegr and nply from degr's first and
// second dimensions, so a (9, 24) array gives 9 and 24. getnyedegradationmatrix sizes its output
// by ntens.
static const RoutineDef defs[] = {
    QW_ROUTINE("suddendegradation", QW_SUDDEN_ARGS, SuddenDegradation),
    QW_ROUTINE("suddendegradation_viscouse", QW_SUDDEN_ARGS "; degr_old: inplace d; eta: d; dt: d",
               SuddenDegradation_viscouse),
    QW_ROUTINE("isotropicdegradation", "peprops: d(3); d: d; life: d; degr: d; degpeprops: out d(3)",
               IsotropicDegradation),
    QW_ROUTINE("isotropicdegradation_viscouse",
               "peprops: d(3); d: d; life: d; degr: d; degpeprops: out d(3); degr_old: out d; eta: d; dt: d",
               IsotropicDegradation_viscouse),
    QW_ROUTINE("viscouseregularisation", "dold: d; dnew: d; dviscouse: out d; eta: d; dt: d",
               viscouseregularisation),
    QW_ROUTINE("kolvardegradation",
               "d: out d(9); dds: d(10); rdisc: d; degrid: i; plyistape: b; fa: d(4) = (0.3, 0.3, 0.5, 0.5)",
               KolvarDegradation),
    QW_ROUTINE("getnyedegradationmatrix", "d: out d(ntens,ntens); degrf: d(9); ntens: i; psflag: i = 1",
               GetNyeDegradationMatrix),
    QW_ROUTINE("getaccumulateddamage",
               "getaccumulateddamage: ret d; degr: d(ndegr,nply); nodmg: d; ndegr: i = shape(degr, 0); "
               "nply: i = shape(degr, 1)",
               getaccumulateddamage),
};

#undef QW_SUDDEN_ARGS

// extern lets degradation.cpp's table list name this const table.
extern const RoutineTable degradation_factors{defs};

}  // namespace qw::py
