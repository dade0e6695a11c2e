// Shape functions of the 3-node line: nodes 1, 2, 3 at xi = -1, 0, +1.
#pragma once

#include "core/native.hpp"

namespace qw {

Real Truss3SF(const Real* xi, const Int* inode);
Real Truss3FirstDerivSF(const Real* xi, const Int* inode);

}  // namespace qw
