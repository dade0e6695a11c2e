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

}  // namespace qw
