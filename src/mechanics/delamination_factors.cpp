/*
 * Computes three interface factors for a lower and an upper ply that meet at an angle step. The
 * first uses the plies' reduced stiffnesses and thicknesses; the other two use their transverse
 * shear moduli. Any input that is not finite makes all three factors zero.
 */
#include "mechanics/delamination_factors.hpp"

#include <algorithm>
#include <cmath>

#include "core/array_view.hpp"
#include "core/finite_input.hpp"

namespace qw {

void GetChaiDelamFactors(Real* chaidfactors, const Real* qonl, const Real* qonu, const Real* dangl_d,
                         const Real* plythickl, const Real* plythicku, const Real* g23l, const Real* g23u,
                         const Real* g13l, const Real* g13u) {
  // Infinite stiffnesses and thicknesses enter as ratios, which they turn into a plausible 0 or 1.
  if (!finite_inputs({{qonl, 9, "qonl"},
                      {qonu, 9, "qonu"},
                      {dangl_d, 1, "dangl_d"},
                      {plythickl, 1, "plythickl"},
                      {plythicku, 1, "plythicku"},
                      {g23l, 1, "g23l"},
                      {g23u, 1, "g23u"},
                      {g13l, 1, "g13l"},
                      {g13u, 1, "g13u"}},
                     "GetChaiDelamFactors")) {
    std::fill_n(chaidfactors, 3, 0.0);
    return;
  }
  const auto L = mat(qonl, 3, 3), U = mat(qonu, 3, 3);
  const Real theta = *dangl_d * kDeg2Rad;
  const Real c = std::cos(theta), s = std::sin(theta);
  const Real c2 = c * c, s2 = s * s;
  // The upper ply's 11-stiffness turned by the angle step.
  const Real u11 = U(1, 1) * c2 * c2 + 2.0 * (U(1, 2) + 2.0 * U(3, 3)) * s2 * c2 + U(2, 2) * s2 * s2;
  // The first factor goes to 0 where U22 equals L11, which would otherwise be a zero divisor. At a
  // 90 degree step, u11 becomes U22, so the factor is just plythickl / plythicku.
  chaidfactors[0] = U(2, 2) == L(1, 1) ? 0.0 : (L(1, 1) - u11) * (*plythickl / *plythicku) / (L(1, 1) - U(2, 2));
  // At a 0 degree step this reduces to 0.5 (1 + G23u/G23l), which is 1 when the two plies' G23
  // agree.
  chaidfactors[1] = 0.5 * (1.0 + (*g23u / *g23l) * c2 + (*g23u / *g13l) * s2);
  chaidfactors[2] = 0.5 * (1.0 + (*g13l / *g13u) * c2 + (*g13l / *g23u) * s2);
}

}  // namespace qw
