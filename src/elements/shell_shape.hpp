// The shape-function matrix of a 6-node triangle or 8-node quadrilateral shell
// at one natural point: the one place where the shell routines reach the
// shape functions. Until the shape functions are part of the build, the
// routines built on them are left out (QW_HAVE_SHAPE_FUNCTIONS is 0).
#pragma once

#if __has_include("elements/shape_functions.hpp")
#include "elements/shape_functions.hpp"
#define QW_HAVE_SHAPE_FUNCTIONS 1
#else
#define QW_HAVE_SHAPE_FUNCTIONS 0
#endif

#include "core/native.hpp"

namespace qw {

#if QW_HAVE_SHAPE_FUNCTIONS
// Fills nshape(inodes, 6) for inodes 6 or 8 and returns true; any other node
// count leaves nshape unchanged and returns false.
inline bool ShellShapeMatrix(Real* nshape, Int inodes, const Real* xi, const Real* eta) {
  switch (inodes) {
    case 6: Tria6ShapeFunMatrix(nshape, xi, eta); return true;
    case 8: Quad8ShapeFunMatrix(nshape, xi, eta); return true;
    default: return false;
  }
}
#endif

}  // namespace qw
