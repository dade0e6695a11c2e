// The strain energy of the sublaminate over an elliptical delamination under a
// membrane strain, for the 8-amplitude Ritz field (p1, p2, q1, q2, r1..r4):
// u = phi (p1 xi + p2 eta), v = phi (q1 xi + q2 eta),
// w = phi^2 (r1 + r2 xi^2 + r3 eta^2 + r4 xi eta), phi = 1 - xi^2 - eta^2,
// xi = x/a, eta = y/b, von Karman membrane strains. The energy, its gradient
// and its Hessian are exact integrals over the ellipse.
//
// abd(6,6) is read above and on the diagonal only; its coupling block is taken
// symmetric from its own upper triangle.
#pragma once

#include "core/native.hpp"

namespace qw {

Real GetStrainEnergy8(const Real* vec, const Real* eps, const Real* a, const Real* b, const Real* abd);

// f := dU/dvec; with w false f(5) is lowered by pi a b g0 epsbucklin^2 / 10,
// the force that lifts the plate off the flat state until buckling is found.
void GetF8(Real* f, const Real* vec, const Real* eps, const Real* g0, const Real* epsbucklin, const Real* a,
           const Real* b, const Real* abd, const Logical* w);

// df(i + 8(j-1)) := d2U/dvec(i)dvec(j); g0 and w are not used.
void GetdF8(Real* df, const Real* vec, const Real* eps, const Real* g0, const Real* a, const Real* b,
            const Real* abd, const Logical* w);

}  // namespace qw
