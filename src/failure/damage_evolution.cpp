#include "failure/damage_evolution.hpp"

#include <algorithm>
#include <cmath>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"
#include "mechanics/tensor_notation.hpp"
#include "numerics/arithmetic_norms.hpp"

namespace qw {

void TimeRegularization(const Real* d_old, const Real* d_new, Real* d_reg, const Real* dt_inc,
                        const Real* reg_factor, const Int* num) {
  const Real dt = *dt_inc, eta = *reg_factor * dt;
  for (Int i = 0; i < *num; ++i) d_reg[i] = d_old[i] * eta / (dt + eta) + d_new[i] * dt / (dt + eta);
}

void EquivalentQuadStressStrain(const Real* tens, const Int* nn, Real* scaleq) {
  if (*nn < 1 || *nn > 3) {
    record_error(kError, "Unsupported axis in EquivalentQuadStressStrain");
    *scaleq = 0.0;
    return;
  }
  Mat<3> t;
  CauchyNotation(t.data(), tens);
  Vec<3> axis;
  axis(*nn) = 1.0;
  const Vec<3> traction = t * axis;
  const Int three = 3;
  *scaleq = VectorNorm(traction.data(), &three);
}

Real CrackBandFinalStrain(Real gc, Real length, Real stress, Real least) {
  const Real band = 2.0 * gc / (length * stress);
  if (std::isnan(band) || band < least) return least;
  return std::min(band, kHuge);
}

void BiLinearEvolution(const Real* eps, const Real* eps0, const Real* sig_f, const Real* gc, const Real* lc,
                       Real* d, Real* eps1) {
  // The band's final strain is bounded below, and a length that is not a
  // number would switch the band off: such inputs are refused, eps1 kept.
  if (!finite_inputs({{eps, 1, "eps"}, {eps0, 1, "eps0"}, {sig_f, 1, "sig_f"}, {gc, 1, "gc"}, {lc, 1, "lc"}},
                     "BiLinearEvolution")) {
    *d = 0.0;
    return;
  }
  // A band of any length: a threshold on a length would switch the band off
  // in one unit system and not in another.
  if (std::fabs(*lc) > 0.0) *eps1 = CrackBandFinalStrain(*gc, *lc, *sig_f, 1.2 * *eps0);
  *d = (1.0 - *eps0 / *eps) * *eps1 / (*eps1 - *eps0);
}

Real DGStrainRhead(const Real* eps_c, const Real* gic, const Real* a11, const Real* r_stiff) {
  if (!finite_inputs({{eps_c, 1, "eps_c"}, {gic, 1, "gic"}, {a11, 1, "a11"}, {r_stiff, 1, "r_stiff"}},
                     "DGStrainRhead"))
    return 0.0;
  const Real e = *eps_c;
  if (e == 0.0) return 0.0;
  const Real r = opt(r_stiff, 0.0), a = 1.0 + r, b = 3.0 + r, c = 1.0 - r;
  return (std::sqrt(c * (2.0 * *gic / (*a11 * e * e) + b) + a * a) - a) * e / c;
}

}  // namespace qw
