// Abscissas of the Clenshaw-Curtis, Fejer type 1 and 2 and closed and open
// Newton-Cotes point sets, on [-1, 1] and mapped onto [a, b].
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/abort.hpp"
#include "interp/interp.hpp"

namespace qw {
namespace {

// A point count below 1 would stop a stand-alone program with status 1.
void require_points(Int n, const char* line) {
  // For n >= 1 it returns silently; otherwise it prints a blank line, the caller's fatal-error
  // line and "N < 1.", flushes, then throws Abort with the same text.
  if (n >= 1) return;
  std::puts(" ");
  std::puts(line);
  std::puts("  N < 1.");
  std::fflush(stdout);
  throw Abort(std::string(line) + " N < 1.");
}

// x(i) = cos(theta(i)) on [-1, 1], or mapped onto [a, b] when `ab` is given.
template <class Angle>
void from_angles(Int n, Real* x, Angle angle, const Real* a, const Real* b) {
  // All n angles are computed before any cosine is taken, one per point i = 1..n.
  std::vector<Real> theta(static_cast<std::size_t>(n));
  for (Int i = 1; i <= n; ++i) theta[static_cast<std::size_t>(i - 1)] = angle(i);
  for (Int i = 1; i <= n; ++i) {
    const Real c = std::cos(theta[static_cast<std::size_t>(i - 1)]);
    // Only a is tested, so b must be given with it; 0.5((b-a)c + a+b) sends c = -1 to a and c = 1
    // to b, e.g. a = 0, b = 2, c = 0 gives 1.
    x[i - 1] = a ? 0.5 * ((*b - *a) * c + (*a + *b)) : c;
  }
}

void clenshaw_curtis(Int n, Real* x, const Real* a, const Real* b) {
  if (n == 1) {
    // One point would make the angle divide by n-1 = 0, so the midpoint is set directly.
    x[0] = a ? 0.5 * (*a + *b) : 0.0;
    return;
  }
  // The angle runs from π at i = 1 to 0 at i = n, so x ascends; n = 3 gives -1, 0, 1.
  from_angles(n, x, [n](Int i) { return kPi * static_cast<Real>(n - i) / static_cast<Real>(n - 1); }, a, b);
}

void fejer1(Int n, Real* x, const Real* a, const Real* b) {
  if (n == 1) {
    // The formula would give cos(π/2), which is not exactly 0 in floating point.
    x[0] = a ? 0.5 * (*a + *b) : 0.0;
    return;
  }
  from_angles(n, x, [n](Int i) { return kPi * static_cast<Real>(2 * n - 2 * i + 1) / static_cast<Real>(2 * n); },
              a, b);
}

void fejer2(Int n, Real* x, const Real* a, const Real* b) {
  // Angles π(n-i+1)/(n+1) never reach 0 or π, so the ends are left out; n = 3 gives -√2/2, 0,
  // √2/2.
  from_angles(n, x, [n](Int i) { return kPi * static_cast<Real>(n - i + 1) / static_cast<Real>(n + 1); }, a, b);
}

}  // namespace

void cc_abscissas(const Int* n, Real* x) {
  require_points(*n, "CC_ABSCISSA - Fatal error!");
  clenshaw_curtis(*n, x, nullptr, nullptr);
}

void cc_abscissas_ab(const Real* a, const Real* b, const Int* n, Real* x) {
  require_points(*n, "CC_ABSCISSAS_AB - Fatal error!");
  clenshaw_curtis(*n, x, a, b);
}

void f1_abscissas(const Int* n, Real* x) {
  require_points(*n, "F1_ABSCISSAS - Fatal error!");
  fejer1(*n, x, nullptr, nullptr);
}

void f1_abscissas_ab(const Real* a, const Real* b, const Int* n, Real* x) {
  require_points(*n, "F1_ABSCISSAS_AB - Fatal error!");
  fejer1(*n, x, a, b);
}

void f2_abscissas(const Int* n, Real* x) {
  require_points(*n, "F2_ABSCISSAS - Fatal error!");
  // One and two points are set exactly here, whereas the mapped form computes them through
  // cosines.
  if (*n == 1) {
    x[0] = 0.0;
  } else if (*n == 2) {
    x[0] = -0.5;
    x[1] = 0.5;
  } else {
    fejer2(*n, x, nullptr, nullptr);
  }
}

void f2_abscissas_ab(const Real* a, const Real* b, const Int* n, Real* x) {
  require_points(*n, "F2_ABSCISSAS_AB - Fatal error!");
  fejer2(*n, x, a, b);
}

void ncc_abscissas(const Int* n_, Real* x) {
  const Int n = *n_;
  require_points(n, "NCC_ABSCISSAS - Fatal error!");
  if (n == 1) {
    x[0] = 0.0;
    return;
  }
  // This is (2i-n-1)/(n-1), including both ends; n = 5 gives -1, -0.5, 0, 0.5, 1.
  for (Int i = 1; i <= n; ++i) x[i - 1] = static_cast<Real>((i - 1) - (n - i)) / static_cast<Real>(n - 1);
}

void ncc_abscissas_ab(const Real* a, const Real* b, const Int* n_, Real* x) {
  const Int n = *n_;
  require_points(n, "NCC_ABSCISSAS_AB - Fatal error!");
  if (n == 1) {
    x[0] = 0.5 * (*a + *b);
    return;
  }
  for (Int i = 1; i <= n; ++i) {
    // Weights n-i on a and i-1 on b, so i = 1 gives a and i = n gives b.
    x[i - 1] = (static_cast<Real>(n - i) * *a + static_cast<Real>(i - 1) * *b) / static_cast<Real>(n - 1);
  }
}

void nco_abscissas(const Int* n_, Real* x) {
  const Int n = *n_;
  require_points(n, "NCO_ABSCISSAS - Fatal error!");
  // This is (2i-n-1)/(n+1), leaving out both ends, so n = 1 needs no special case; n = 3 gives
  // -0.5, 0, 0.5.
  for (Int i = 1; i <= n; ++i) x[i - 1] = static_cast<Real>(i - (n + 1 - i)) / static_cast<Real>(n + 1);
}

void nco_abscissas_ab(const Real* a, const Real* b, const Int* n_, Real* x) {
  const Int n = *n_;
  require_points(n, "NCO_ABSCISSAS_AB - Fatal error!");
  for (Int i = 1; i <= n; ++i) {
    // For a = 0, b = 4, n = 3 this gives 1, 2, 3.
    x[i - 1] = (static_cast<Real>(n - i + 1) * *a + static_cast<Real>(i) * *b) / static_cast<Real>(n + 1);
  }
}

}  // namespace qw
