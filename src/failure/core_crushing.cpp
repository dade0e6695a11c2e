#include "failure/core_crushing.hpp"

#include <algorithm>
#include <cmath>

#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"
#include "failure/strength_check.hpp"

namespace qw {

namespace {

// The least effort of a position.
constexpr Real kNoEffort = 1e-20;

// The largest effort over the three positions (upper, middle, lower);
// `effort(s33, crushed, tao)` with tao = (shear with x23, shear with x13).
// Only the crushing term needs a normal stress that is not tensile (crushed);
// the shear terms count under core tension too, so a small tension does not
// switch the shear off.
template <class F>
Real largest_crushing_effort(const Real* s33u, const Real* s33m, const Real* s33l, const Real* taou,
                             const Real* taom, const Real* taol, F&& effort) {
  const Vec<3> normal{{*s33u, *s33m, *s33l}};
  const Vec<2> shear[3] = {Vec<2>::from(taou), Vec<2>::from(taom), Vec<2>::from(taol)};
  Real largest = kNoEffort;
  for (int k = 1; k <= 3; ++k) largest = std::max(largest, effort(normal(k), normal(k) <= 0.0, shear[k - 1]));
  return largest;
}

// A refused strength gives the effort 0.
bool core_strengths_usable(const char* routine, Real xc33, Real x13, Real x23) {
  return StrengthsUsable(routine, {{"xc33", xc33}, {"x13", x13}, {"x23", x23}});
}

// A refused stress gives the effort NaN.
bool core_stresses_usable(const char* routine, Real* rcc, const Real* s33u, const Real* s33m, const Real* s33l,
                          const Real* taou, const Real* taom, const Real* taol) {
  return StressesUsable(routine, rcc, {{"s33u", *s33u}, {"s33m", *s33m}, {"s33l", *s33l}}) &&
         StressVectorUsable(routine, rcc, "taou", taou, 2) && StressVectorUsable(routine, rcc, "taom", taom, 2) &&
         StressVectorUsable(routine, rcc, "taol", taol, 2);
}

}  // namespace

void CCPetras(Real* rcc, const Real* s33u, const Real* s33m, const Real* s33l, const Real* taou,
              const Real* taom, const Real* taol, const Real* xc33, const Real* x13, const Real* x23) {
  *rcc = 0.0;
  if (!core_stresses_usable("CCPetras", rcc, s33u, s33m, s33l, taou, taom, taol)) return;
  if (!core_strengths_usable("CCPetras", *xc33, *x13, *x23)) return;
  *rcc = largest_crushing_effort(s33u, s33m, s33l, taou, taom, taol, [&](Real s33, bool crushed, const Vec<2>& tao) {
    const Real crushing = crushed ? std::abs(s33) / *xc33 : 0.0;
    return crushing + std::abs(tao(1)) / *x23 + std::abs(tao(2)) / *x13;
  });
}

void CCBesant(Real* rcc, const Real* s33u, const Real* s33m, const Real* s33l, const Real* taou,
              const Real* taom, const Real* taol, const Real* xc33, const Real* x13, const Real* x23,
              const Real* besantexponent) {
  *rcc = 0.0;
  if (!core_stresses_usable("CCBesant", rcc, s33u, s33m, s33l, taou, taom, taol)) return;
  if (!core_strengths_usable("CCBesant", *xc33, *x13, *x23)) return;
  if (!finite_input(besantexponent, "besantexponent", "CCBesant")) return;
  const Real p = *besantexponent;
  *rcc = largest_crushing_effort(s33u, s33m, s33l, taou, taom, taol, [&](Real s33, bool crushed, const Vec<2>& tao) {
    const Real crushing = crushed ? std::pow(std::abs(s33), p) / std::pow(*xc33, p) : 0.0;
    const Real sum = crushing + std::pow(std::abs(tao(1)), p) / std::pow(*x23, p) +
                     std::pow(std::abs(tao(2)), p) / std::pow(*x13, p);
    return std::pow(sum, 1.0 / p);
  });
}

}  // namespace qw
