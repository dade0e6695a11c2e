// Mixed-mode fracture energy of a traction direction and the open/closed
// status of a crack plane. Tractions are (normal, shear, shear).
#pragma once

#include "core/native.hpp"

namespace qw {

// Fracture energy of the traction's direction, each mode weighted by the
// square of its share. n = 4: gc = (mode I opening, mode I under compression,
// first shear, second shear); any other n >= 3: (mode I, II, III). n < 3
// records an error and gives 0.
void GetEquivalentMixedModeERR(Real* geq, const Real* traction, const Real* gc, const Int* n);

// -1 when the plane normal to axis baseid of the axes turned by phi (radians)
// about nrot carries a compressive normal traction (Voigt stress svoigt), else 1.
void GetCrackStatus(Int* crckstatus, const Real* svoigt, const Real* nrot, const Real* phi, const Int* baseid);

}  // namespace qw
