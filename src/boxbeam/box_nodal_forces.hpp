// Consistent nodal forces of the box-beam walls.
#pragma once

#include "core/native.hpp"

namespace qw {

// Turns the axial and shear flows of walls 1..n into the forces of a
// three-node wall (start, middle, end) in x, y and z and tabulates them in the
// cross-section report. Nothing is stored.
void KNKRFT(const Int* n);

}  // namespace qw
