/*
 * Exposes the interpolation, fitting, integration and numerical-derivative routines to Python as
 * the fitting table of the math namespace. The sizes in each signature tie the arrays together: y
 * must be as long as x, and each interpolation output is as long as the query points p.
 */
#include "python/binding.hpp"
#include "numerics/differentiation.hpp"
#include "numerics/fitting.hpp"
#include "numerics/table_interpolation.hpp"

namespace qw::py {

// polynomialfitting returns 1 + d coefficients for degree d. gradient takes a and b from the two
// dimensions of dy, and dx is sized by the second of them.
static const RoutineDef defs[] = {
    QW_ROUTINE("polynomialfitting", "c: out d(1 + d) {result of the array-valued function, a new array}; vx: d(:); vy: d(size(vx)); d: i", polynomialfitting),
    QW_ROUTINE("nearestinterpolation", "result: out d(size(p)) {result of the array-valued function, a new array}; x: d(:); y: d(size(x)); p: d(:)",
               nearestinterpolation),
    QW_ROUTINE("linearinterpolation", "result: out d(size(p)) {result of the array-valued function, a new array}; x: d(:); y: d(size(x)); p: d(:)",
               linearinterpolation),
    QW_ROUTINE("cubichermitianinterpolation", "result: out d(size(p)) {result of the array-valued function, a new array}; x: d(:); y: d(size(x)); p: d(:)",
               cubichermitianinterpolation),
    QW_ROUTINE("cubichermitianintegration", "r: ret d; x: d(:); y: d(size(x)); a: d; b: d",
               cubichermitianintegration),
    QW_ROUTINE("cubichermitianarclength", "s: ret d; x: d(:); y: d(size(x)); a: d; b: d", cubichermitianarclength),
    QW_ROUTINE("trapezoidintegration", "r: ret d; x: d(:); y: d(size(x))", trapezoidintegration),
    QW_ROUTINE("gradient", "jac: out d(a,b); dy: d(a,b); dx: d(b); a: i = shape(dy, 0); b: i = shape(dy, 1)",
               Gradient),
    QW_ROUTINE("complexstepderivative", "derivative: out d(n); y: D(n); x: D(n); n: i = shape(y, 0)",
               ComplexStepDerivative),
    QW_ROUTINE("centralstepderivative", "derivative: out d(n); y: d(n); x: d(n); n: i = shape(y, 0)",
               CentralStepDerivative),
};

// The math namespace lists this table, so these routines appear under math.
extern const RoutineTable math_fitting{defs};

}  // namespace qw::py
