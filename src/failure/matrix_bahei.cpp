#include "failure/matrix_bahei.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "failure/strength_check.hpp"
#include "failure/nye_stress_vector.hpp"

namespace qw {

void MCrckBahei(Real* rmc, const Real* stressvector, const Real* xnorm, const Real* xshear,
                const Int* nstress, const Real* interphase, Int* failmode) {
  *rmc = 0.0;
  const bool interface = interphase && interphase[0] != -1.0 && interphase[1] != -1.0;
  // The interface shear strength counts only where an interface is given.
  if (!StrengthsUsable("MCrckBahei", {{"xnorm", *xnorm}, {"xshear", *xshear}}) ||
      (interface && !StrengthsUsable("MCrckBahei", {{"interphase(1)", interphase[0]}})))
    return;
  const Vec<6> s = NyeStressFromVector(stressvector, opt(nstress, 6));
  const Real s11 = s(1), s22 = s(2), s33 = s(3), s12 = s(4), s13 = s(5), s23 = s(6);
  const Real vonmises = (s11 * s11 + s22 * s22 + s33 * s33 - s11 * s22 - s22 * s33 - s33 * s11) /
                            (*xnorm * *xnorm) +
                        3.0 * (s12 * s12 + s13 * s13 + s23 * s23) / (*xshear * *xshear);

  std::array<Real, 3> efforts{vonmises, 0.0, 0.0};
  if (interface) {
    const Real strength = interphase[0], friction = interphase[1];
    efforts[0] = 0.0;
    efforts[1] = std::abs(friction * std::min(s33, 0.0) + std::sqrt(s13 * s13 + s23 * s23)) / strength;
    efforts[2] = std::max(s33, 0.0) / *xnorm;
  }
  const auto largest = std::max_element(efforts.begin(), efforts.end());  // the first of equals
  *rmc = *largest;
  if (failmode && *failmode < 0 && *rmc >= 1.0) *failmode = static_cast<Int>(largest - efforts.begin()) + 1;
}

}  // namespace qw
