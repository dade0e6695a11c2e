// Interpolation and integration of tables (x(:) strictly increasing, or for
// nearest interpolation strictly decreasing too; y of the same length)
// through the tabulated-data and cubic Hermite packages.
//
// Each front-end first checks what the packages would stop on or misread
// (fewer points than the method needs, abscissas out of that order or not
// finite): it then records level -2 naming the routine called and returns
// zeros. The order check is the abscissas' finite check too (a NaN breaks the
// order; in an ordered table only the ends can be infinite). The cubic
// Hermite front-ends also refuse a table value (checked in the pass that
// checks the derivatives) or an integration limit that is not finite, and a
// table whose slopes or integral overflow. cubichermitianinterpolation gives
// not-a-number at an evaluation point that is not finite, and refuses a point
// whose value overflows by itself (its result 0, the others evaluated).
#pragma once

#include <string_view>

#include "core/native.hpp"

namespace qw {

// result(size(p)) = nearestinterpolation(x(:), y(size(x)), p(:)).
void nearestinterpolation(Real* result, const Real* x, const Real* y, const Real* p, const Int* nx, const Int* np);
// result(size(p)) = linearinterpolation(x(:), y(size(x)), p(:)).
void linearinterpolation(Real* result, const Real* x, const Real* y, const Real* p, const Int* nx, const Int* np);
// result(size(p)) = cubichermitianinterpolation(x(:), y(size(x)), p(:)).
void cubichermitianinterpolation(Real* result, const Real* x, const Real* y, const Real* p, const Int* nx,
                                 const Int* np);
// linearinterpolation and cubichermitianinterpolation for a caller that
// refuses the table in its own name, `routine` (np points p, nx table rows).
void linear_interpolation(std::string_view routine, Real* result, const Real* x, const Real* y, const Real* p,
                          Int nx, Int np);
void cubic_hermite_interpolation(std::string_view routine, Real* result, const Real* x, const Real* y,
                                 const Real* p, Int nx, Int np);
// Integral from a to b of the monotone cubic Hermite interpolant.
Real cubichermitianintegration(const Real* x, const Real* y, const Real* a, const Real* b, const Int* nx);
// Length of the curve y(x) between a and b.
Real cubichermitianarclength(const Real* x, const Real* y, const Real* a, const Real* b, const Int* nx);
// Trapezoidal integral over the table.
Real trapezoidintegration(const Real* x, const Real* y, const Int* nx);

}  // namespace qw
