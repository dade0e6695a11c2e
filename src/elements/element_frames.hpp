// Local frames of the shell elements: one frame per node, one element frame
// aligned with the direction of principal curvature or with the section
// reference direction, and the rewriting of the element node coordinates in
// that frame. A frame matrix holds its unit axes as rows.
//
// An element whose nodes coincide or lie on one line (or whose tangents span
// no plane at a node) has no frame: it is refused, level -2 naming the
// routine (and the node, or the element's label), with zero frames; so is one
// with a node coordinate that is not finite.
#pragma once

#include "core/native.hpp"

namespace qw {

// Element frame tcurv(3, 3), its origin(3) and the principal curvatures
// kappa(2) of the element with nodes on(8, 3) (one per row) and reference
// record refdir(7) (theta0 in degrees, r1(3), r2(3)).
void GetElementTransformation(Real* tcurv, Real* origin, Real* kappa, const Real* on, const Real* refdir,
                              const Int* inodes);
// nshape(inodes, 6) at the natural position of local node locnode.
void GetNodalShape(Real* nshape, const Int* locnode, const Int* inodes);
// ti(3, 3, 8): one frame per node of on(8, 3).
void GetNodalTransformation(Real* ti, const Real* on, const Int* inodes);
// Frames, curvatures and element-frame node coordinates of every registered
// shell element; tflag 1 keeps the global node coordinates. lop: 0, -3 on an
// unknown element kind, -2 when an element was refused (its frames and
// curvatures zero, its node coordinates as they came; the others are built).
void GetNodeReferenceData(Int* lop, const Int* tflag);

}  // namespace qw
