/*
 * Binds peak detection, moving averages, sigmoid and smooth-step curves, generalised means, the
 * logarithmic barrier and clamping helpers into the signalprocessing namespace.
 */
#include "python/binding.hpp"
#include "numerics/limits.hpp"
#include "numerics/signal.hpp"
#include "numerics/smooth_curves.hpp"

namespace qw::py {

// The moving averages keep their running state in the caller's variables. weightedmovingaverage
// updates the window a and the count denom in place, and cumulativemovingaverage updates cma.
// getpeaks fills two n-row tables and reports its counts in nmaxpeaks and nminpeaks.
static const RoutineDef defs[] = {
    QW_ROUTINE("getpeaks",
               "maxtab: out d(n,2); mintab: out d(n,2); nmaxpeaks: out i; nminpeaks: out i; v: d(n); "
               "delta: d; n: i = shape(v, 0); x: d(n) =",
               GetPeaks),
    QW_ROUTINE("weightedmovingaverage",
               "sma: out d; rval: d; a: inout d(wb); denom: inout i; wb: i = shape(a, 0); wi: d(wb) =",
               WeightedMovingAverage),
    QW_ROUTINE("cumulativemovingaverage", "cma: inout d; x: d; n: i", CumulativeMovingAverage),
    QW_ROUTINE("generalsigmoidal", "generalsigmoidal: ret d; x: d; k: d", GeneralSigmoidal),
    QW_ROUTINE("generalsmoothstep", "generalsmoothstep: ret d; x: d; n: i", GeneralSmoothStep),
    QW_ROUTINE("generallogistic", "y: ret d; x: d; a: d; k: d; b: d; q: d; v: d; c: d = 1.0", generallogistic),
    QW_ROUTINE("logistic", "y: ret d; x: d; k: d; x0: d; l: d = 1.0", logistic),
    QW_ROUTINE("generalizedmean", "generalizedmean: ret d; x: d(n); p: d; n: i = shape(x, 0); wi: d(n) =", GeneralizedMean),
    QW_ROUTINE("logarithmicbarrier", "logarithmicbarrier: ret d; x: d; b: d", LogarithmicBarrier),
    QW_ROUTINE("real_limit", "real_limit: ret d; x: d; xlow: d; xup: d", fLimit),
    QW_ROUTINE("int_limit", "int_limit: ret i; x: i; xlow: i; xup: i", iLimit),
    QW_ROUTINE("mod_limit", "mod_limit: ret i; x: i; xmod: i", mLimit),
};

// The limit routines are exposed as real_limit, int_limit and mod_limit rather than under their
// native names.
extern const RoutineTable signalprocessing_signals{defs};

}  // namespace qw::py
