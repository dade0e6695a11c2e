/*
 * Routine table of the ply failure drivers. Each driver takes a ply's six stresses, or for
 * delamination two plies' stresses and the interface normal stress. It reads that ply's strengths,
 * and for most drivers its elastic constants, from the tables at the given layer and section. A
 * flag picks the criterion, and 0 picks none. The shared argument fragments are macros, removed
 * again after the table.
 */
#include "failure/delamination_driver.hpp"
#include "failure/failure_drivers.hpp"
#include "failure/matrix_cracking_driver.hpp"
#include "python/binding.hpp"

namespace qw::py {

// nlayer and nsec default to psprops's second and third dimensions. A (10, 4, 2) array gives 4
// layers and 2 sections.
#define QW_PLY_INDICES "layer: i; nlayer: i = shape(psprops, 1); isec: i; nsec: i = shape(psprops, 2); "
// Each fragment ends in "; ", so adjacent literals join into one well-formed signature.
#define QW_STRENGTHS "psprops: d(10,nlayer,nsec) {(Xt, Yt, Zt, Xc, Yc, Zc, S12, S13, S23, ILSS) per ply and section}; "
#define QW_ELASTIC "peprops: d(9,nlayer,nsec) {(E1, E2, E3, nu12, nu13, nu23, G12, G13, G23) per ply and section}; "
// Only the drivers that do not read the orientation use this. delamination and corecrushing list
// plyorientation themselves, without the note.
#define QW_ANGLES_NOT_READ "plyorientation: d(nlayer,nsec) {not read}; "

// Macro order sets argument order. matrixcracking puts nprops after the indices even though it
// comes from pdprops's first dimension. defreal defaults to the largest finite double and marks
// the end of each ply's parameters.
static const RoutineDef defs[] = {
    QW_ROUTINE("generalfailure",
               "fgp: out d; rgp: out d; plystress: d(6); " QW_STRENGTHS QW_ANGLES_NOT_READ QW_PLY_INDICES
               "gpflag: i {0 none, 1-8 general criterion}",
               generalfailure),
    QW_ROUTINE("fiberbreakage",
               "ffb: out d; rfb: out d; plystress: d(6); " QW_ELASTIC QW_STRENGTHS QW_ANGLES_NOT_READ QW_PLY_INDICES
               "fbflag: i {0 none, 1-13 fibre criterion}",
               fiberbreakage),
    QW_ROUTINE("matrixcracking",
               "fmc: out d; rmc: out d; plystress: d(6); " QW_ELASTIC QW_STRENGTHS
               "pdprops: d(nprops,nlayer,nsec) {criterion parameters per ply, ending at defreal}; "
               QW_ANGLES_NOT_READ QW_PLY_INDICES "nprops: i = shape(pdprops, 0); "
               "mcflag: i {0 none, 1-15 matrix-cracking criterion}; "
               "outtheta: inout d = -1 {fracture angle (radians) on failure when negative}; "
               "defreal: d = 1.7976931348623157e308",
               MatrixCracking),
    QW_ROUTINE("delamination",
               "fdel: out d; rdel: out d; s33i: d {interface normal stress}; lplystress: d(6); uplystress: d(6); "
               QW_ELASTIC QW_STRENGTHS "plyorientation: d(nlayer,nsec); plythickness: d(nlayer,nsec); "
               QW_PLY_INDICES "delflag: i {0 none, 1-7 delamination criterion}",
               delamination),
    QW_ROUTINE("corecrushing",
               "fcc: out d; rcc: out d; plystress: d(6); " QW_STRENGTHS
               "plyorientation: d(nlayer,nsec); " QW_PLY_INDICES "ccflag: i {0-2, no core criterion}",
               corecrushing),
};

#undef QW_PLY_INDICES
#undef QW_STRENGTHS
#undef QW_ELASTIC
#undef QW_ANGLES_NOT_READ

// extern lets damage.cpp's table list name this const table.
extern const RoutineTable damage_drivers{defs};

}  // namespace qw::py
