#include "delamination/dg8_newton.hpp"
#include "python/binding.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("newtonraphson8",
               "sol: inout d(8); nrerr: out d; a: d; b: d; kmd: d; g0: d; epsnom: d; epsbucklin: d; "
               "relepsellipse: d(3); abd: d(6,6); tolerance: d; maxiter: i; nk: i; w: b",
               NewtonRaphson8),
    QW_ROUTINE("getenergyreleaserate8",
               "serr: out d; fa: out d; fb: out d; vec: d(8); a: d; b: d; kmd: d; g0: d; epsnom: d; epsbucklin: d; "
               "relepsellipse: d(3); abd: d(6,6); nk: i; w: b; tol: d = 1e-15; maxiter: i = 100",
               GetEnergyReleaseRate8),
};

extern const RoutineTable dg8_growth{defs};

}  // namespace qw::py
