/*
 * Small scalar helpers: the Fisher transformation, closed-form inverse hyperbolic functions, and a
 * decimal cut and ceiling that share the local truncate.
 */
#include "numerics/arithmetic_scalar.hpp"

#include <cmath>

#include "core/finite_input.hpp"

namespace qw {

namespace {

constexpr Real kTwoPow52 = 4503599627370496.0;  // from here on every double is an integer

// Magnitudes at or above 2^52 already have no fractional part, so they pass through unchanged.
Real truncate(Real x) { return std::fabs(x) < kTwoPow52 ? std::trunc(x) : x; }

}  // namespace

Real fishertransformation(const Real* x, const Int* iflag) {
  if (!finite_input(x, "x", "fishertransformation")) return 0.0;
  const Real v = *x;
  // An absent iflag counts as -1, so the default is the forward transform, artanh(v).
  if (opt(iflag, -1) == -1) return 0.5 * std::log((1.0 + v) / (1.0 - v));
  return std::tanh(v);
}

Real dacoth(const Real* x) { return 0.5 * std::log((*x + 1.0) / (*x - 1.0)); }
Real datanh(const Real* x) { return 0.5 * std::log((*x + 1.0) / (1.0 - *x)); }
Real dacosh(const Real* x) { return std::log(std::sqrt(*x * *x - 1.0) + *x); }
Real dasinh(const Real* x) { return std::log(std::sqrt(*x * *x + 1.0) + *x); }

Real droundsf(const Real* a, const Int* sig) {
  // With sig = 2, 3.14159 becomes 314.159, is truncated to 314, and is divided back to 3.14.
  const Real factor = std::pow(10.0, opt(sig, 8));
  return truncate(*a * factor) / factor;
}

Real dceil(const Real* a) { return truncate(*a) + 1.0; }

}  // namespace qw
