// Endochronic viscoplastic stress update of a resin material point: an elastic
// part with exponential softening, an endochronic plastic part and six Maxwell
// elements (relaxation times 0.1 to 10000) in parallel.
#pragma once

#include "core/native.hpp"

namespace qw {

// props = (E, b, nu, Ep, c, E_1 .. E_6); statev(1:6) the plastic stress,
// statev(6m+1 : 6m+6) the stress of Maxwell element m. stress is output only.
// Strains carry engineering shear (components 4-6): every part takes G gamma
// for a shear stress.
// With matstate false only the elastic part (E = 15, b = 0) is returned and
// statev is left alone; with writesdv false statev keeps its old values.
// Too few properties (3 without, 11 with matstate) or state variables (42 with
// matstate) are recorded (level -2): stress zero, statev unchanged.
void EndochroneViscoPlasticity(const Real* stran, const Real* dstrain, const Real* props, Real* stress,
                               Real* statev, const Real* dtime, const Logical* writesdv, const Logical* matstate,
                               const Int* nprops, const Int* nstatev);

}  // namespace qw
