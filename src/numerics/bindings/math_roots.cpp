/*
 * Binds three safeguarded solvers into the math namespace: bracketing, Newton and fixed point. It
 * also binds the Python callables they call back. Each callback signature lists the callable's
 * results before the bar and its inputs after it. Those inputs include args and nfun, matching the
 * solver's own arguments.
 */
#include "numerics/root_finders.hpp"
#include "python/binding.hpp"
#include "python/callbacks.hpp"

namespace qw::py {

// The callables return the function value (and, for the Newton solver, the
// derivative; for the fixed-point solver, the new iterate).
static const CallbackDef callbacks[] = {
    QW_CALLBACK("bdsafe_dfunc", "cb_dfunc_in_bdsafe__user__routines",
                "-> fa | fa: d; d0: d; a: d; args: d(na); na: i = shape(args, 0); nfun: i", RootFunction),
    QW_CALLBACK("nrsafe_dfunc", "cb_dfunc_in_nrsafe__user__routines",
                "-> fl, df | fl: d; df: d; x1: d; args: d(na); na: i = shape(args, 0); nfun: i", RootFunction),
    QW_CALLBACK("fpsafe_dfunc", "cb_dfunc_in_fpsafe__user__routines",
                "-> xnew | xnew: d; fargs: d(na); na: i = shape(fargs, 0); nfun: i", FixedPointFunction),
};

// p(name) selects a callback entry by its first name. na defaults to the length of args, and istat
// is an output set alongside the root.
static const RoutineDef defs[] = {
    QW_ROUTINE("bdsafe",
               "dfunc: p(bdsafe_dfunc); x1: d; x2: d; root: out d; args: d(na); xacc: d; maxit: i; "
               "na: i = shape(args, 0); nfun: i; istat: out i",
               bdsafe),
    QW_ROUTINE("nrsafe",
               "dfunc: p(nrsafe_dfunc); x1: d; x2: d; root: out d; args: d(na); xacc: d; maxit: i; "
               "na: i = shape(args, 0); nfun: i; istat: out i",
               nrsafe),
    QW_ROUTINE("fpsafe",
               "dfunc: p(fpsafe_dfunc); xs: inout d; args: d(na); xacc: d; maxit: i; na: i = shape(args, 0); "
               "nfun: i; istat: out i",
               fpsafe),
};

// Unlike the other tables, this one also carries the callback definitions.
extern const RoutineTable math_roots{defs, callbacks};

}  // namespace qw::py
