/*
 * Binds mean-field homogenisation schemes, bounds and a bridging-matrix strength routine as
 * micromechanic_homogenisation, the second table of micromechanic.cpp's namespace. The
 * fibre-matrix schemes share QW_PHASES and one of two option macros, both built on QW_VVOID, and
 * return nine or twelve values. generalizedmoritanaka instead takes explicit 6x6 phase stiffnesses
 * and Eshelby tensors for ninc inclusions.
 */
#include "python/binding.hpp"
#include "mechanics/bridging.hpp"
#include "mechanics/homogenisation.hpp"

namespace qw::py {

// The arguments shared by the fibre-matrix schemes.
#define QW_PHASES "fiberprops: d(5); matrixprops: d(2); vf: d; "
// vvoid is the void share of the resin alone, not of the ply.
#define QW_VVOID "vvoid: d = 0 {porosity of the resin, 0 <= vvoid < 1}; "
// Ends without a separator, so cscs puts "; " before its own arguments. hashinshtrikman places
// luflag before it instead.
#define QW_OPTIONS QW_VVOID "vint: d = 0; interprops: d(2) = (0, 0); yzratio: d = 1; voidtype: i = 0"
// Equals QW_OPTIONS without yzratio; reuss and voigt use it.
#define QW_BOUND_OPTIONS QW_VVOID "vint: d = 0; interprops: d(2) = (0, 0); voidtype: i = 0"

// huang and cumulative spell out their options themselves, add strengthprops and return 12 values.
// generalizedmoritanaka takes ninc from the third axis of cinc, so 2 inclusions need 6x6x2 cinc
// and eshinc and a two-entry vinc.
static const RoutineDef defs[] = {
    QW_ROUTINE("dilute", "es: out d(9); " QW_PHASES QW_OPTIONS, Dilute),
    QW_ROUTINE("moritanaka", "mt: out d(9); " QW_PHASES QW_OPTIONS, MoriTanaka),
    QW_ROUTINE("chow", "cw: out d(9); " QW_PHASES QW_OPTIONS, Chow),
    QW_ROUTINE("lielens", "li: out d(9); " QW_PHASES QW_OPTIONS, Lielens),
    QW_ROUTINE("mura", "ma: out d(9); " QW_PHASES QW_OPTIONS, Mura),
    QW_ROUTINE("hashinshtrikman",
               "hs: out d(9); " QW_PHASES "luflag: i {<= 0 lower, >= 1 upper bound}; " QW_OPTIONS,
               HashinShtrikman),
    QW_ROUTINE("cscs", "sc: out d(9); " QW_PHASES QW_OPTIONS "; maxit: i = 200; threshold: d = 1e-08", CSCS),
    QW_ROUTINE("reuss", "rs: out d(9); " QW_PHASES QW_BOUND_OPTIONS, Reuss),
    QW_ROUTINE("voigt", "vt: out d(9); " QW_PHASES QW_BOUND_OPTIONS, Voigt),
    QW_ROUTINE("huang",
               "hg: out d(12); " QW_PHASES
               QW_VVOID "vint: d = 0; interprops: d(2) = (0, 0); strengthprops: d(4) = 0; "
               "cp: d(2) = (0.5, 0.5); voidtype: i = 0",
               Huang),
    QW_ROUTINE("cumulative",
               "ch: out d(12); " QW_PHASES
               QW_VVOID "vint: d = 0; interprops: d(2) = (0, 0); strengthprops: d(4) = 0; "
               "yzratio: d = 1; voidtype: i = 0; rvetype: i = 1",
               Cumulative),
    QW_ROUTINE("generalizedmoritanaka",
               "cmt: out d(6,6); cinc: d(6,6,ninc); eshinc: d(6,6,ninc); vinc: d(ninc); c0: d(6,6); "
               "ninc: i = shape(cinc, 2)",
               GeneralizedMoriTanaka),
    QW_ROUTINE("getudstrengthfrombridgingmatrix",
               "ud: out d(3); bridging: d(6,6); fiberprops: d(4); matrixprops: d(5); vf: d",
               GetUDStrengthFromBridgingMatrix),
};

#undef QW_PHASES
#undef QW_OPTIONS
#undef QW_BOUND_OPTIONS

extern const RoutineTable micromechanic_homogenisation{defs};

}  // namespace qw::py
