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

// The strain at the start and its increment with engineering shear: the
// inputs themselves, or copies with the shear doubled in w0 and wd. False
// (after recording the error) when a negative ndi would place the doubling
// before the start of the vectors.
bool engineering_strains(const Real*& e0, const Real*& de, StrainWork& w0, StrainWork& wd, const Real* strain0,
                         const Real* dstrain, Int ndi, Int ntens, bool istensor, std::string_view routine) {
  e0 = strain0;
  de = dstrain;
  if (!istensor) return true;
  if (ndi < 0) {
    record_error(kError, std::string("Unsupported dimension in ").append(routine));
    return false;
  }
  std::copy_n(strain0, ntens, w0.data());
  std::copy_n(dstrain, ntens, wd.data());
  for (Int i = ndi; i < ntens; ++i) {
    w0[i] *= 2.0;
    wd[i] *= 2.0;
  }
  e0 = w0.data();
  de = wd.data();
  return true;
}

}  // namespace

void GetStressVector(Real* stress, const Real* ddsdde, const Real* strain0, const Real* dstrain,
                     const Int* ndi, const Int* ntens, const Logical* issekant, const Logical* istensor) {
  const Int n = *ntens;
  if (n <= 0) return;
  StrainWork w0(n), wd(n);
  const Real *e0 = nullptr, *de = nullptr;
  if (!engineering_strains(e0, de, w0, wd, strain0, dstrain, *ndi, n, *istensor != 0, "GetStressVector")) {
    std::fill_n(stress, n, 0.0);
    return;
  }
  StrainWork work(n);  // the total strain, or the stress increment
  if (*issekant) {
    secant_stress(stress, ddsdde, e0, de, n, work.data());
  } else {
    MatrixVectorProduct(ddsdde, de, work.data(), &n, &n);
    for (Int i = 0; i < n; ++i) stress[i] += work[i];
  }
}

void GetSpecificStrainEnergy(Real* sse, const Real* stress, const Real* stress0, const Real* strain0,
                             const Real* dstrain, const Int* ndi, const Int* ntens,
                             const Logical* issekant, const Logical* istensor) {
  const Int n = std::max<Int>(*ntens, 0);
  StrainWork w0(n), wd(n);
  const Real *e0 = nullptr, *de = nullptr;
  if (!engineering_strains(e0, de, w0, wd, strain0, dstrain, *ndi, n, *istensor != 0, "GetSpecificStrainEnergy")) {
    *sse = 0.0;
    return;
  }
  if (*issekant) {
    *sse = secant_energy(stress, e0, de, n);
  } else {
    Real increment = 0.0;
    for (Int i = 0; i < n; ++i) increment += (stress[i] + stress0[i]) * de[i];
    *sse += 0.5 * increment;
  }
}

}  // namespace qw
