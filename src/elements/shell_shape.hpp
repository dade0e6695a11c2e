// The shape-function matrix of a 6-node triangle or 8-node quadrilateral shell
// at one natural point: the one place where the shell routines reach the
// shape functions.
#pragma once

#include "core/native.hpp"
#include "elements/shape_matrices.hpp"

namespace qw {

// Fills nshape(inodes, 6) for inodes 6 or 8 and returns true; any other node
// count leaves nshape unchanged and returns false.
inline bool ShellShapeMatrix(Real* nshape, Int inodes, const Real* xi, const Real* eta) {
  switch (inodes) {
    case 6: Tria6ShapeFunMatrix(xi, eta, nshape); return true;
    case 8: Quad8ShapeFunMatrix(xi, eta, nshape); return true;
    default: return false;
  }
}

}  // namespace qw
