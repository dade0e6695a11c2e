#include "failure/matrix_bahei.hpp"

#include <algorithm>
#include <cmath>

#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"
#include "failure/strength_check.hpp"
#include "mechanics/nye_vector.hpp"

namespace qw {

void MCrckBahei(Real* rmc, const Real* stressvector, const Real* xnorm, const Real* xshear,
                const Int* nstress, const Real* interphase, Int* failmode) {
  *rmc = 0.0;
  const Int n = opt(nstress, 6);
  // The components the layout of n reads (never more than six).
  if (!StressVectorUsable("MCrckBahei", rmc, "stressvector", stressvector, std::clamp<Int>(n, 0, 6))) return;
  // (strength, friction) of the interface, where one is given; the largest
  // effort is chosen by comparisons, which a NaN fails in silence.
  if (!finite_inputs({{interphase, 2, "interphase"}}, "MCrckBahei")) return;
  const Vec<2> phase = interphase ? Vec<2>::from(interphase) : Vec<2>{{-1.0, -1.0}};
  const bool interface = phase(1) != -1.0 && phase(2) != -1.0;
  // The interface shear strength counts only where an interface is given.
  if (!StrengthsUsable("MCrckBahei", {{"xnorm", *xnorm}, {"xshear", *xshear}}) ||
      (interface && !StrengthsUsable("MCrckBahei", {{"interphase(1)", phase(1)}})))
    return;
  const Vec<6> s = NyeFromReduced(stressvector, n);
  const Real s11 = s(1), s22 = s(2), s33 = s(3), s12 = s(4), s13 = s(5), s23 = s(6);
  const Real vonmises = (s11 * s11 + s22 * s22 + s33 * s33 - s11 * s22 - s22 * s33 - s33 * s11) /
                            (*xnorm * *xnorm) +
                        3.0 * (s12 * s12 + s13 * s13 + s23 * s23) / (*xshear * *xshear);

  Vec<3> efforts{{vonmises, 0.0, 0.0}};
  if (interface) {
    const Real strength = phase(1), friction = phase(2);
    efforts(1) = 0.0;
    efforts(2) = std::abs(friction * std::min(s33, 0.0) + std::sqrt(s13 * s13 + s23 * s23)) / strength;
    efforts(3) = std::max(s33, 0.0) / *xnorm;
  }
  Int mode = 1;   // the first of equals
  for (Int k = 2; k <= 3; ++k)
    if (efforts(k) > efforts(mode)) mode = k;
  *rmc = efforts(mode);
  if (failmode && *failmode < 0 && *rmc >= 1.0) *failmode = mode;
}

}  // namespace qw
