/*
 * Python namespace mccollection with the matrix-cracking criteria, each writing rmc. The
 * action-plane forms (LaRC, VDI 2014, SPC3D, Camanho, Wiegand, Puck) search for the critical plane
 * with sainc and gsflag and report its angle through outtheta. The Cuntze, Chang-Chang, Chai,
 * Christensen, Hashin and Bahei forms use closed expressions, and Bahei reports a failure mode.
 */
#include "failure/matrix_action_plane.hpp"
#include "failure/matrix_bahei.hpp"
#include "failure/matrix_cuntze.hpp"
#include "failure/matrix_larc.hpp"
#include "failure/matrix_quadratic.hpp"
#include "python/binding.hpp"

namespace qw::py {

// The fragment lists s22 to s23 without s11, so routines that need s11 place it ahead of this
// macro.
#define QW_PLY_STRESS "s22: d; s33: d; s12: d; s13: d; s23: d; "
// The default -1 is negative, so per the note the critical angle is written back when the ply
// fails.
#define QW_FRACTURE_ANGLE "outtheta: inout d = -1 {angle of the critical plane (radians) on failure when negative}; "

// The gp defaults differ. mcrckpuck's equal kPuckDefaults in action_plane.hpp, while mcrckvdi2014
// uses (0.3, 0.3, 0.25, 0.25). In mcrckspc3d, xcs defaults to the three shear strengths given
// earlier, and salims (2, 178) spans 176 degrees, so sainc 5 gives about 35 steps. mcrckpuck's
// tcflag records the sign that action_plane.hpp branches on: its exposure takes the compressive
// form when sn < 0. mcrckbahei takes nstress from the vector's length, and an interphase of -1
// means none.
static const RoutineDef defs[] = {
    QW_ROUTINE("mcrcklarc05",
               "rmc: out d; " QW_PLY_STRESS "xt22: d; xc22: d; x12: d; a0: d = 53; " QW_FRACTURE_ANGLE
               "sainc: d = 5; gsflag: i = 0 {1 golden-section search, else a stepwise scan}",
               MCrckLaRC05),
    QW_ROUTINE("mcrcklarc04",
               "rmc: out d; s11: d; " QW_PLY_STRESS "xt11: d; xc11: d; xt22: d; xc22: d; x12: d; e11: d; e22: d; "
               "g12: d; nu12: d; gc: d(2) = (0, 0) {(GIc, GIIc)}; a0: d = 53; " QW_FRACTURE_ANGLE
               "sainc: d = 5; fcl: d = 0; gsflag: i = 0 {1 golden-section search, else a stepwise scan}",
               MCrckLaRC04),
    QW_ROUTINE("mcrckvdi2014",
               "rmc: out d; s11: d; " QW_PLY_STRESS "xt11: d; xc11: d; xt22: d; xc22: d; x12: d; " QW_FRACTURE_ANGLE
               "gp: d(4) = (0.3, 0.3, 0.25, 0.25); wp: d(2) = (0.5, 0.5) {(m, s)}; sainc: d = 5; "
               "gsflag: i = 0 {1 golden-section search, else a stepwise scan}",
               MCrckVDI2014),
    QW_ROUTINE("mcrckspc3d",
               "rmc: out d; " QW_PLY_STRESS "xt11: d; xc11: d; xt22: d; xc22: d; xt33: d; xc33: d; xt12: d; "
               "xt13: d; xt23: d; xcs: d(3) = (xt12, xt13, xt23); " QW_FRACTURE_ANGLE
               "gp: d(2) = (0.3, -0.3); sainc: d = 5; salims: d(2) = (2, 178); "
               "gsflag: i = 0 {1 golden-section search, else a stepwise scan}",
               MCrckSPC3D),
    QW_ROUTINE("mcrckcamanho",
               "rmc: out d; " QW_PLY_STRESS "xt22: d; xc22: d; x12: d; x23: d; " QW_FRACTURE_ANGLE
               "a0: d = 53; sainc: d = 5; gsflag: i = 0 {1 golden-section search, else a stepwise scan}",
               MCrckCamanho),
    QW_ROUTINE("mcrckwiegand",
               "rmc: out d; " QW_PLY_STRESS "xt22: d; xc22: d; x12: d; " QW_FRACTURE_ANGLE
               "a0: d = 53; sainc: d = 5; gsflag: i = 0 {1 golden-section search, else a stepwise scan}",
               MCrckWiegand),
    QW_ROUTINE("mcrckpuck",
               "rmc: out d; " QW_PLY_STRESS "xt22: d; xc22: d; x12: d; " QW_FRACTURE_ANGLE
               "gp: d(4) = (0.3, 0.2, 0.15, 0.15); sainc: d = 5; "
               "gsflag: i = 0 {1 golden-section search, else a stepwise scan}; "
               "tcflag: inout i = 0 {sign of the normal stress on the last plane evaluated, on failure}",
               MCrckPuck),
    QW_ROUTINE("mcrckcuntze2012",
               "rmc: out d; " QW_PLY_STRESS "xt22: d; xc22: d; x12: d; gp: d(2) = (0.16, 1.16); mint: d = 2.4",
               MCrckCuntze2012),
    QW_ROUTINE("mcrckcuntze2004",
               "rmc: out d; " QW_PLY_STRESS "xt22: d; xc22: d; x12: d; x13: d; gp: d(3) = (0.13, 1.5, 0.4); "
               "mint: d = 2.5",
               MCrckCuntze2004),
    QW_ROUTINE("mcrckchangchang", "rmc: out d; s22: d; s12: d; xt22: d; xc22: d; x12: d", MCrckChangChang),
    QW_ROUTINE("mcrckchai",
               "rmc: out d; s22: d; s12: d; s23: d; xt22: d; xc22: d; x12: d; x23: d; dang: d = 0.0 {not used}",
               MCrckChai),
    QW_ROUTINE("mcrckchristensen",
               "rmc: out d; " QW_PLY_STRESS "xt22: d; xc22: d; xt33: d; xc33: d; x12: d; x13: d; x23: d",
               MCrckChristensen),
    QW_ROUTINE("mcrckhashin1989",
               "rmc: out d; " QW_PLY_STRESS "xt22: d; xc22: d; xt33: d; xc33: d; x12: d; x13: d; x23: d",
               MCrckHashin1989),
    QW_ROUTINE("mcrckhashincomplete", "rmc: out d; " QW_PLY_STRESS "xt22: d; xc22: d; x12: d; x23: d",
               MCrckHashinComplete),
    QW_ROUTINE("mcrckhashin3d", "rmc: out d; s22: d; s12: d; s13: d; s23: d; xt22: d; xc22: d; x12: d; x23: d",
               MCrckHashin3D),
    QW_ROUTINE("mcrckhashinps", "rmc: out d; s22: d; s12: d; xt22: d; xc22: d; x12: d; x23: d", MCrckHashinPS),
    QW_ROUTINE("mcrckbahei",
               "rmc: out d; stressvector: d(nstress) {(s11, s22, s12), (s11, s22, s33, s12) or Nye order}; "
               "xnorm: d; xshear: d; nstress: i = shape(stressvector, 0); "
               "interphase: d(2) = (-1, -1) {(shear strength, friction coefficient), -1 for none}; "
               "failmode: inout i = -1 {1 matrix, 2 interface shear, 3 interface tension, on failure when negative}",
               MCrckBahei),
};

#undef QW_PLY_STRESS
#undef QW_FRACTURE_ANGLE

// static, because only this file's tables list refers to it.
static const RoutineTable mccollection_criteria{defs};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {&mccollection_criteria};

// extern gives the const namespace definition external linkage, so other files can name it.
extern const NamespaceDef ns_mccollection = {"mccollection", {}, tables};

}  // namespace qw::py
