// Shape functions of the 8-node quadrilateral: corners 1 to 4 as the 4-node
// quadrilateral, mid-sides 5 (0, -1), 6 (1, 0), 7 (0, 1), 8 (-1, 0).
// Selectors 1 = xi, 2 = eta.
#pragma once

#include "core/native.hpp"

namespace qw {

Real Quad8SF(const Real* xi, const Real* eta, const Int* inode);
Real Quad8FirstDerivSF(const Real* xi, const Real* eta, const Int* inode, const Int* idvar);
Real Quad8SecondDerivSF(const Real* xi, const Real* eta, const Int* inode, const Int* idvar,
                        const Int* iidvar);

}  // namespace qw
