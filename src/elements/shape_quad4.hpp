// Shape functions of the 4-node quadrilateral: nodes 1 (-1, -1), 2 (1, -1),
// 3 (1, 1), 4 (-1, 1). Selectors 1 = xi, 2 = eta.
#pragma once

#include "core/native.hpp"

namespace qw {

// Natural corner positions shared by the 4- and 8-node quadrilaterals.
inline constexpr Real kQuadCornerXi[4] = {-1.0, 1.0, 1.0, -1.0};
inline constexpr Real kQuadCornerEta[4] = {-1.0, -1.0, 1.0, 1.0};

Real Quad4SF(const Real* xi, const Real* eta, const Int* inode);
Real Quad4FirstDerivSF(const Real* xi, const Real* eta, const Int* inode, const Int* idvar);

}  // namespace qw
