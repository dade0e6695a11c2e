// Mesh neighbourhoods on per-element node tables: the patch of nodes around an
// element and the data attached to element nodes at given points.
#pragma once

#include "core/native.hpp"

namespace qw {

// nodalpatch(3, npt): the coordinates of the nodes of the elements sharing a
// node label with elemid (rings of neighbours up to ntree), packed at the
// front; unused columns hold -kHuge. Optional: tolerance (1e-10), exflag (0:
// elemid's own nodes excluded at the first ring), ntree (1), recursion
// (negative: the patch is not cleared first).
void GetNodalPatch(Real* nodalpatch, const Real* nodalcoords, const Int* elemnodes, const Int* elemid,
                   const Int* npt, const Int* nnodes, const Int* nelem, const Real* tolerance,
                   const Int* exflag, const Int* ntree, const Int* recursion);

// patchdata(ndata, npt): for every point, refdata of the last element node
// (in slot and node order) within tolerance (1e-10) of it; zero without one.
void GetDataFromPatch(Real* patchdata, const Real* refdata, const Real* patchcoords, const Real* refcoords,
                      const Int* ndata, const Int* npt, const Int* ndim, const Int* nnodes, const Int* nelem,
                      const Real* tolerance);

}  // namespace qw
