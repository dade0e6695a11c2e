// Polynomials in the normalised ellipse coordinates (xi, eta) and their
// integrals over the unit disc, the arithmetic behind the closed-form energy
// functional of the elliptical delamination.
//
// A polynomial holds the coefficients c(i, j) of xi^i eta^j for a total degree
// up to kDegree; integrate_product integrates the product of two of them
// without forming it, so every moment up to twice that degree is tabulated.
#pragma once

#include <array>

#include "core/native.hpp"

namespace qw::disc {

inline constexpr int kDegree = 10;

struct Poly {
  std::array<std::array<Real, kDegree + 1>, kDegree + 1> c{};   // c[i][j]: xi^i eta^j

  Real& at(int i, int j) { return c[i][j]; }
  Real at(int i, int j) const { return c[i][j]; }
};

// d/dxi and d/deta.
Poly d_xi(const Poly& p);
Poly d_eta(const Poly& p);
// p * q; terms above the tabulated degree are dropped (the callers never make any).
Poly product(const Poly& p, const Poly& q);
// p := p + s * q.
void add_scaled(Poly& p, Real s, const Poly& q);
Poly scaled(const Poly& p, Real s);

// The integral of p * q over the unit disc xi^2 + eta^2 <= 1.
Real integrate_product(const Poly& p, const Poly& q);

}  // namespace qw::disc
