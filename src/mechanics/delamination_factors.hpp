// Delamination factors of the interface between a lower and an upper ply.
#pragma once

#include "core/native.hpp"

namespace qw {

// qonl, qonu: on-axis reduced stiffnesses (3 x 3) of the lower and upper ply;
// dangl_d: the angle step between them in degrees.
void GetChaiDelamFactors(Real* chaidfactors, const Real* qonl, const Real* qonu, const Real* dangl_d,
                         const Real* plythickl, const Real* plythicku, const Real* g23l, const Real* g23u,
                         const Real* g13l, const Real* g13u);

}  // namespace qw
