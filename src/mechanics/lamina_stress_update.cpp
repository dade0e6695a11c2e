#include "mechanics/lamina_stress_update.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/error_record.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/linalg_work.hpp"

namespace qw {

namespace {

// Strain vectors, on the stack for the usual six components.
using StrainWork = WorkArray<Real, 6>;

// Working copies of the strain at the start and of its increment, with
// engineering shear. False (after recording the error) when a negative ndi
// would place the shear doubling before the start of the vectors.
bool engineering_strains(StrainWork& e0, StrainWork& de, const Real* strain0, const Real* dstrain, Int ndi,
                         Int ntens, bool istensor, std::string_view routine) {
  std::copy_n(strain0, ntens, e0.data());
  std::copy_n(dstrain, ntens, de.data());
  if (!istensor) return true;
  if (ndi < 0) {
    record_error(kError, std::string("Unsupported dimension in ").append(routine));
    return false;
  }
  for (Int i = ndi; i < ntens; ++i) {
    e0[i] *= 2.0;
    de[i] *= 2.0;
  }
  return true;
}

}  // namespace

void GetStressVector(Real* stress, const Real* ddsdde, const Real* strain0, const Real* dstrain,
                     const Int* ndi, const Int* ntens, const Logical* issekant, const Logical* istensor) {
  const Int n = *ntens;
  if (n <= 0) return;
  StrainWork e0(n), de(n);
  if (!engineering_strains(e0, de, strain0, dstrain, *ndi, n, *istensor != 0, "GetStressVector")) {
    std::fill_n(stress, n, 0.0);
    return;
  }
  StrainWork ds(n);
  if (*issekant) {
    for (Int i = 0; i < n; ++i) e0[i] += de[i];
    MatrixVectorProduct(ddsdde, e0.data(), stress, &n, &n);
  } else {
    MatrixVectorProduct(ddsdde, de.data(), ds.data(), &n, &n);
    for (Int i = 0; i < n; ++i) stress[i] += ds[i];
  }
}

void GetSpecificStrainEnergy(Real* sse, const Real* stress, const Real* stress0, const Real* strain0,
                             const Real* dstrain, const Int* ndi, const Int* ntens,
                             const Logical* issekant, const Logical* istensor) {
  const Int n = std::max<Int>(*ntens, 0);
  StrainWork e0(n), de(n);
  if (!engineering_strains(e0, de, strain0, dstrain, *ndi, n, *istensor != 0, "GetSpecificStrainEnergy")) {
    *sse = 0.0;
    return;
  }
  if (*issekant) {
    Real energy = 0.0;
    for (Int i = 0; i < n; ++i) energy += stress[i] * (e0[i] + de[i]);
    *sse = 0.5 * energy;
  } else {
    Real increment = 0.0;
    for (Int i = 0; i < n; ++i) increment += (stress[i] + stress0[i]) * de[i];
    *sse += 0.5 * increment;
  }
}

}  // namespace qw
