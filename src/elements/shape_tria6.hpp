// Shape functions of the 6-node triangle: corners 1 (0, 0), 2 (1, 0), 3 (0, 1),
// mid-sides 4 (1/2, 0), 5 (1/2, 1/2), 6 (0, 1/2). Selectors 1 = xi, 2 = eta.
#pragma once

#include "core/native.hpp"

namespace qw {

Real Tria6SF(const Real* xi, const Real* eta, const Int* inode);
Real Tria6FirstDerivSF(const Real* xi, const Real* eta, const Int* inode, const Int* idvar);
Real Tria6SecondDerivSF(const Real* xi, const Real* eta, const Int* inode, const Int* idvar,
                        const Int* iidvar);

}  // namespace qw
