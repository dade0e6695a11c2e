// The stress update and the specific strain energy of a material point.
//
// Strains are engineering strains unless istensor is true, in which case the
// shear components (those after the first ndi) are doubled before use.
// issekant selects the secant form (total strain) over the incremental one.
#pragma once

#include "core/native.hpp"

namespace qw {

void GetStressVector(Real* stress, const Real* ddsdde, const Real* strain0, const Real* dstrain,
                     const Int* ndi, const Int* ntens, const Logical* issekant, const Logical* istensor);

void GetSpecificStrainEnergy(Real* sse, const Real* stress, const Real* stress0, const Real* strain0,
                             const Real* dstrain, const Int* ndi, const Int* ntens,
                             const Logical* issekant, const Logical* istensor);

// The secant forms with engineering shear (issekant true, istensor false), inline
// for the material-point routines; the routines above use them too.

// stress := c e with e := e0 + de (n places the caller gives), c n x n; every
// stress(i) sums c(i, j) e(j) from 0 in the order of j, as MatrixVectorProduct
// does.
inline void secant_stress(Real* stress, const Real* c, const Real* e0, const Real* de, Int n, Real* e) {
  for (Int j = 0; j < n; ++j) e[j] = e0[j] + de[j];
  for (Int i = 0; i < n; ++i) {
    Real sum = 0.0;
    for (Int j = 0; j < n; ++j) sum += c[i + n * j] * e[j];
    stress[i] = sum;
  }
}

// 0.5 sum stress(i) (e0(i) + de(i)), summed in order.
inline Real secant_energy(const Real* stress, const Real* e0, const Real* de, Int n) {
  Real energy = 0.0;
  for (Int i = 0; i < n; ++i) energy += stress[i] * (e0[i] + de[i]);
  return 0.5 * energy;
}

}  // namespace qw
