/*
 * Binds nearest positive definite and correlation matrix routines and the positive definiteness
 * test into the math namespace.
 */
#include "python/binding.hpp"
#include "numerics/nearness.hpp"

namespace qw::py {

// getnearestcorrelationmatrix defaults weights and tol to -1 and maxiter to 100, and cflag may be
// omitted. ispositivedefinite uses a tolerance of 1e-8.
static const RoutineDef defs[] = {
    QW_ROUTINE("getprojectedspd", "ppd: out d(n,n); a: d(n,n); n: i = shape(a, 0)", GetProjectedSPD),
    QW_ROUTINE("getnearestspd", "pd: out d(n,n); a: d(n,n); n: i = shape(a, 0)", GetNearestSPD),
    QW_ROUTINE("getnearestcorrelationmatrix",
               "corr: out d(n,n); a: d(n,n); n: i = shape(a, 0); weights: d(n) = -1.; tol: d = -1.0; "
               "maxiter: i = 100; cflag: i =",
               GetNearestCorrelationMatrix),
    QW_ROUTINE("getnearestpdnorm", "getnearestpdnorm: ret d; x: d(n,n); n: i = shape(x, 0)", GetNearestPDNorm),
    QW_ROUTINE("ispositivedefinite",
               "ispositivedefinite: ret b; x: d(n,n); n: i = shape(x, 0); tolerance: d = 1e-08",
               IsPositiveDefinite),
};

extern const RoutineTable math_nearness{defs};

}  // namespace qw::py
