// Scalar equation solvers that take the function as a procedure argument.
//
// istat is 1 when a search fails. A function value (or a derivative the
// Newton solver reads) that is not a finite number ends the search so: error
// -2 naming the solver, and the root is its last estimate whose value was
// finite (0 for the bracketing solvers before they have one; the fixed-point
// solver keeps the iterate it evaluated last).
#pragma once

#include "core/native.hpp"

namespace qw {

// f(x) and, for the Newton solver, f'(x): dfunc(f, df, x, args, na, nfun).
using RootFunction = void (*)(Real* f, Real* df, const Real* x, const Real* args, const Int* na, const Int* nfun);
// g for the fixed-point solver: dfunc(xnew, fargs, na, nfun), fargs(1) the iterate.
using FixedPointFunction = void (*)(Real* xnew, const Real* fargs, const Int* na, const Int* nfun);

void bdsafe(RootFunction dfunc, const Real* x1, const Real* x2, Real* root, const Real* args, const Real* xacc,
            const Int* maxit, const Int* na, const Int* nfun, Int* istat);
void nrsafe(RootFunction dfunc, const Real* x1, const Real* x2, Real* root, const Real* args, const Real* xacc,
            const Int* maxit, const Int* na, const Int* nfun, Int* istat);
void fpsafe(FixedPointFunction dfunc, Real* xs, const Real* args, const Real* xacc, const Int* maxit, const Int* na,
            const Int* nfun, Int* istat);

}  // namespace qw
