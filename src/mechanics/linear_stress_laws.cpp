/*
 * Linear stress laws of the form stress = C strain that share one argument list, so they can be
 * passed as StressLaw or ComplexStressLaw. The anisotropic pair reads C from props either as a
 * full matrix or as a packed triangle, choosing by nprops. The orthotropic law builds C from props
 * through the lamina stiffness routine and applies it through GetStressVector. Every refusal
 * leaves a zero stress.
 */
#include "mechanics/linear_stress_laws.hpp"

#include <algorithm>
#include <vector>

#include "core/array_build.hpp"
#include "core/array_pack.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "mechanics/lamina_stiffness.hpp"
#include "mechanics/lamina_stress_update.hpp"
#include "numerics/arithmetic_products.hpp"

namespace qw {

namespace {

// A packed triangle needs ntens(ntens+1)/2 values; fewer would be read past.
bool enough_props(Int ntens, Int nprops) {
  // Long products keep ntens(ntens + 1)/2 from overflowing Int; for example, ntens = 6 needs 21
  // values.
  if (ntens >= 0 && static_cast<Long>(nprops) >= static_cast<Long>(ntens) * (ntens + 1) / 2) return true;
  record_error(kError, "Too few properties for ntens.", " Check nprops.");
  return false;
}

}  // namespace

void fGetStressFromAnisotropicHyperelasticity(Real* stress, const Real* strain, const Real* props, const Int* ntens,
                                              const Int* ndi, const Int* nprops) {
  const Int n = std::max<Int>(*ntens, 0);
  std::fill(stress, stress + n, 0.0);
  if (!enough_props(n, *nprops)) return;
  // Fewer than n^2 values selects the packed triangle: with n = 6, 21 to 35 props are read as
  // packed and 36 or more as the full matrix.
  if (static_cast<Long>(*nprops) < static_cast<Long>(n) * n) {
    const Int packed = n * (n + 1) / 2;
    LUMatrixVectorProduct(props, strain, stress, &packed, &n);
  } else {
    MatrixVectorProduct(props, strain, stress, &n, &n);
  }
}

void cGetStressFromAnisotropicHyperelasticity(Complex* stress, const Complex* strain, const Real* props,
                                              const Int* ntens, const Int* ndi, const Int* nprops) {
  const Int n = std::max<Int>(*ntens, 0);
  std::fill(stress, stress + n, Complex(0.0, 0.0));
  if (!enough_props(n, *nprops)) return;
  std::vector<Real> c(static_cast<std::size_t>(n) * n, 0.0);
  if (static_cast<Long>(*nprops) < static_cast<Long>(n) * n) {
    std::vector<Real> lu(c.size(), 0.0);
    const Int packed = n * (n + 1) / 2;
    GetUnpackedTriangle(lu.data(), props, &n, &packed, "F", nullptr, 1);
    // Symmetrize turns the unpacked triangle into the full symmetric C that is read below.
    Symmetrize(lu.data(), c.data(), &n);
  } else {
    std::copy(props, props + c.size(), c.begin());
  }
  // c is column-major, with C(i, j) at c[j n + i]; stress accumulates onto the zeros set at entry.
  for (Int j = 0; j < n; ++j)
    for (Int i = 0; i < n; ++i) stress[i] += c[static_cast<std::size_t>(j) * n + i] * strain[j];
}

void GetStressFromOrthotropicElasticity(Real* stress, const Real* strain, const Real* props, const Int* ntens,
                                        const Int* ndi, const Int* nprops) {
  const Int n = std::max<Int>(*ntens, 0);
  // Refused in this routine's name: the stiffness routine's own refusal
  // would not stand whole beside the name of the routine called.
  if (!finite_inputs({{props, std::max<Int>(*nprops, 0), "props"}}, "GetStressFromOrthotropicElasticity")) {
    std::fill(stress, stress + n, 0.0);
    return;
  }
  // C and the zero vector are sized from the clamped n, so a negative ntens gives empty buffers.
  std::vector<Real> c(static_cast<std::size_t>(n) * n, 0.0), zero(static_cast<std::size_t>(n), 0.0);
  const Int stiffness = 1;
  const Logical unsymmetric = 1, secant = 1, tensor = 0;
  GetGeneralizedNyeOnAxisSC(c.data(), props, ntens, nprops, &stiffness, nullptr, nullptr, &unsymmetric);
  GetStressVector(stress, c.data(), strain, zero.data(), ndi, ntens, &secant, &tensor);
}

}  // namespace qw
