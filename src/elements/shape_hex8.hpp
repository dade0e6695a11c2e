// Shape functions of the 8-node hexahedron: nodes 1 to 4 the quadrilateral's
// corners at zeta = -1, nodes 5 to 8 the same at zeta = +1.
// Selectors 1 = xi, 2 = eta, 3 = zeta.
#pragma once

#include "core/native.hpp"

namespace qw {

Real Hex8SF(const Real* xi, const Real* eta, const Real* zeta, const Int* inode);
Real Hex8FirstDerivSF(const Real* xi, const Real* eta, const Real* zeta, const Int* inode,
                      const Int* idvar);
Real Hex8SecondDerivSF(const Real* xi, const Real* eta, const Real* zeta, const Int* inode,
                       const Int* idvar, const Int* iidvar);

}  // namespace qw
