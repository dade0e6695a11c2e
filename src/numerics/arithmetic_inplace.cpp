/*
 * Updates arrays in place, or combines two arrays entry by entry, treating an n by m matrix as n*m
 * consecutive entries. Each size arrives through a pointer and goes through entries(), which turns
 * a dimension of zero or below into zero work. Scaling and shrinkage pass zero entries through
 * unscaled, so an infinite factor leaves them at zero.
 */
#include "numerics/arithmetic_inplace.hpp"

#include <algorithm>
#include <cmath>

#include "core/array_view.hpp"
#include "core/finite_input.hpp"

namespace qw {

namespace {

std::ptrdiff_t entries(const Int* n, const Int* m) {
  // The product is formed in ptrdiff_t so that two large Int dimensions do not overflow Int; a
  // zero or negative dimension gives 0 entries, so n = 3 with m = -2 does nothing.
  return *n > 0 && *m > 0 ? static_cast<std::ptrdiff_t>(*n) * *m : 0;
}
std::ptrdiff_t entries(const Int* n) { return *n > 0 ? *n : 0; }

// Zero entries stay as they are, so an infinite factor never makes them NaN.
void amplify(Real* a, Real c, std::ptrdiff_t size) {
  for (std::ptrdiff_t i = 0; i < size; ++i)
    if (a[i] != 0.0) a[i] = c * a[i];
}

}  // namespace

void MatrixSum(Real* a, const Real* b, const Int* n, const Int* m) {
  const std::ptrdiff_t size = entries(n, m);
  for (std::ptrdiff_t i = 0; i < size; ++i) a[i] = a[i] + b[i];
}

void MatrixSub(Real* a, const Real* b, const Int* n, const Int* m) {
  const std::ptrdiff_t size = entries(n, m);
  for (std::ptrdiff_t i = 0; i < size; ++i) a[i] = a[i] - b[i];
}

void VectorSum(Real* a, const Real* b, const Int* n) {
  const std::ptrdiff_t size = entries(n);
  for (std::ptrdiff_t i = 0; i < size; ++i) a[i] = a[i] + b[i];
}

void VectorSub(Real* a, const Real* b, const Int* n) {
  const std::ptrdiff_t size = entries(n);
  for (std::ptrdiff_t i = 0; i < size; ++i) a[i] = a[i] - b[i];
}

void MatrixScalarMultiplication(Real* a, const Real* b, const Real* c, const Int* n, const Int* m) {
  const std::ptrdiff_t size = entries(n, m);
  const Real factor = *c;
  // Unlike amplify, zero entries of b are not skipped here, so every entry of a is rewritten.
  for (std::ptrdiff_t i = 0; i < size; ++i) a[i] = a[i] + b[i] * factor;
}

void VectorScalarMultiplication(Real* a, const Real* b, const Real* c, const Int* n) {
  const std::ptrdiff_t size = entries(n);
  const Real factor = *c;
  for (std::ptrdiff_t i = 0; i < size; ++i) a[i] = a[i] + b[i] * factor;
}

void MatrixAmplify(Real* a, const Real* c, const Int* n, const Int* m) { amplify(a, *c, entries(n, m)); }

void VectorAmplify(Real* a, const Real* c, const Int* n) { amplify(a, *c, entries(n)); }

void MatrixShrinkage(const Real* a, const Real* b, Real* c, const Real* alpha, const Int* n, const Int* m) {
  const std::ptrdiff_t size = entries(n, m);
  // When finite_input refuses alpha, every one of the n*m entries of c is set to 0 and a and b are
  // not read.
  if (!finite_input(alpha, "alpha", "MatrixShrinkage")) {
    std::fill(c, c + size, 0.0);
    return;
  }
  // A NaN alpha puts all the weight on a. Otherwise alpha is clamped: 1.5 becomes 1 and gives c =
  // a, while -0.2 becomes 0 and gives c = b.
  const Real weight = std::isnan(*alpha) ? 1.0 : std::clamp(*alpha, 0.0, 1.0);
  const Real rest = 1.0 - weight;
  for (std::ptrdiff_t i = 0; i < size; ++i) {
    const Real from_a = a[i] != 0.0 ? weight * a[i] : a[i];
    const Real from_b = b[i] != 0.0 ? rest * b[i] : b[i];
    c[i] = from_a + from_b;
  }
}

}  // namespace qw
