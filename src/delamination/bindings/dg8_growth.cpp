/*
 * Exposes to Python a Newton-Raphson solve of the 8-entry vector, the energy release rate at a
 * solved state, and the full delamination growth analysis of a ply stack. The brace notes record
 * sentinel outputs. For example, nrerr is set to the largest double on a singular Jacobian, and
 * serr is -1 after a failed solve.
 */
#include "delamination/ellipse_growth_analysis.hpp"
#include "delamination/ellipse_post_buckling.hpp"
#include "python/binding.hpp"

namespace qw::py {

// Only getenergyreleaserate8 has defaults here, tol 1e-15 and maxiter 100. newtonraphson8 requires
// tolerance and maxiter to be passed.
static const RoutineDef defs[] = {
    QW_ROUTINE("newtonraphson8",
               "sol: inout d(8); nrerr: out d {squared length of the last step, the largest double after a singular "
               "Jacobian or a step that is not a number}; a: d; b: d; kmd: d; g0: d; epsnom: d; epsbucklin: d; "
               "relepsellipse: d(3); abd: d(6,6); tolerance: d; maxiter: i; nk: i; w: b",
               NewtonRaphson8),
    QW_ROUTINE("getenergyreleaserate8",
               "serr: out d {-1 after a solve that did not converge, with fa = fb = 1}; fa: out d; fb: out d; "
               "vec: d(8); a: d; b: d; kmd: d; g0: d; epsnom: d; epsbucklin: d; "
               "relepsellipse: d(3); abd: d(6,6); nk: i; w: b; tol: d = 1e-15; maxiter: i = 100",
               GetEnergyReleaseRate8),
    QW_ROUTINE("delaminationgrowthanalysis",
               "success: out d {1 completed, -1 load step not converged or steps exhausted, -2 trivial solution, "
               "-3 growth step not converged, 0 refused or neither buckling nor growth found}; strains: out d(3); limstrain: d(2); relstrain: d(3); "
               "plyelastic: d(9,nplies); plyorientation: d(nplies); plythickness: d(nplies); delamination: d(3); "
               "sublamstack: i(2); kmd: d; gamma: d; width: d; radius: d; ninc: i; nprec: i; "
               "nplies: i = shape(plyelastic, 1)",
               DelaminationGrowthAnalysis),
};

// This is the second table listed by ns_dg8.
extern const RoutineTable dg8_growth{defs};

}  // namespace qw::py
