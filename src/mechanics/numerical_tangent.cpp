/*
 * Builds a tangent stiffness column by column by perturbing one strain component at a time and
 * calling the given stress law. Non-finite inputs are refused first. A nonzero reference tangent
 * that maps the strain increment exactly onto the stress increment stress1 - stress0 is returned
 * as is. Otherwise nmflag 1 takes the complex-step derivative, the imaginary part of the stress
 * over the step. Any other value takes the central difference of two real calls. The law gets
 * zeroed output vectors before each call, so it need not clear them.
 */
#include "mechanics/numerical_tangent.hpp"

#include <algorithm>
#include <vector>

#include "core/array_view.hpp"
#include "core/finite_input.hpp"
#include "numerics/arithmetic_products.hpp"

namespace qw {

void getnumericaltangent(Real* ddsdde, StressLaw getstressfromelasticity, const Real* props, const Real* stress1,
                         const Real* stress0, const Real* dstrain, const Int* ntens, const Int* ndi,
                         const Int* nprops, const Logical* istensor, const Real* tgref, const Real* h,
                         const Int* nmflag) {
  // A negative ntens counts as 0, so every loop below is empty.
  const Int n = std::max<Int>(*ntens, 0);
  const auto nn = static_cast<std::size_t>(n);
  auto D = mat(ddsdde, n, n);
  // The strain picks the step (its largest entry) and the stresses only pass
  // an exact comparison: a value that is not finite could leave no trace.
  const Long nt = n;
  if (!finite_inputs({{stress1, nt, "stress1"}, {stress0, nt, "stress0"}, {dstrain, nt, "dstrain"},
                      {tgref, nt * nt, "tgref"}, {h, 1, "h"}},
                     "GetNumericalTangent")) {
    std::fill(ddsdde, ddsdde + nt * nt, 0.0);
    return;
  }

  Real delta;
  if (h) {
    delta = *h;
  } else {
    delta = n > 0 ? 1.4901161193847656e-8 * *std::max_element(dstrain, dstrain + n) : 0.0;
  }
  // A zero step would divide by zero in the quotients below, so it falls back to 1e-8. This covers
  // an all-zero dstrain and an explicit h of 0.
  if (delta == 0.0) delta = 1.0e-8;
  const Int method = opt(nmflag, 0);

  // The strain is copied so that its shear entries can be doubled for tensor input without
  // changing dstrain. dsig is the increment the reference tangent must reproduce.
  std::vector<Real> e(dstrain, dstrain + n), dsig(nn);
  for (std::size_t i = 0; i < nn; ++i) dsig[i] = stress1[i] - stress0[i];
  // Tensor shear strains from position ndi on are doubled to engineering shears, the form the
  // stiffness acts on.
  if (truth(istensor, false))
    for (Int i = std::max<Int>(*ndi, 0); i < n; ++i) e[static_cast<std::size_t>(i)] *= 2.0;

  // A reference tangent that reproduces the stress increment is the answer.
  if (tgref && std::any_of(tgref, tgref + nn * nn, [](Real v) { return v != 0.0; })) {
    std::vector<Real> tge(nn);
    MatrixVectorProduct(tgref, e.data(), tge.data(), &n, &n);
    // The comparison is exact, entry by entry, so a tangent that matches only up to rounding is
    // not taken and the tangent is differenced instead.
    if (tge == dsig) {
      std::copy(tgref, tgref + nn * nn, ddsdde);
      return;
    }
  }

  if (method == 1) {
    // The pointer is reinterpreted as a law on complex vectors. The caller must have passed such a
    // law when nmflag is 1.
    auto law = reinterpret_cast<ComplexStressLaw>(getstressfromelasticity);
    std::vector<Complex> strain(nn), stress(nn);
    for (Int j = 1; j <= n; ++j) {
      for (std::size_t i = 0; i < nn; ++i) strain[i] = Complex(e[i], 0.0);
      // Only component j gets the imaginary step i*delta while the real parts stay at e.
      // Im(stress)/delta then gives column j with no subtraction of nearby values.
      strain[static_cast<std::size_t>(j - 1)] += Complex(0.0, delta);
      std::fill(stress.begin(), stress.end(), Complex(0.0, 0.0));
      law(stress.data(), strain.data(), props, ntens, ndi, nprops);
      for (Int i = 1; i <= n; ++i) D(i, j) = stress[static_cast<std::size_t>(i - 1)].imag() / delta;
    }
    return;
  }
  // Column j is (s(e + delta e_j) - s(e - delta e_j)) / (2 delta): two law calls per column, 2
  // ntens in all.
  std::vector<Real> plus(nn), minus(nn), sp(nn), sm(nn);
  for (Int j = 1; j <= n; ++j) {
    plus = e;
    minus = e;
    plus[static_cast<std::size_t>(j - 1)] += delta;
    minus[static_cast<std::size_t>(j - 1)] -= delta;
    std::fill(sp.begin(), sp.end(), 0.0);
    std::fill(sm.begin(), sm.end(), 0.0);
    getstressfromelasticity(sp.data(), plus.data(), props, ntens, ndi, nprops);
    getstressfromelasticity(sm.data(), minus.data(), props, ntens, ndi, nprops);
    for (Int i = 1; i <= n; ++i) D(i, j) = (sp[static_cast<std::size_t>(i - 1)] - sm[static_cast<std::size_t>(i - 1)]) / (2.0 * delta);
  }
}

}  // namespace qw
