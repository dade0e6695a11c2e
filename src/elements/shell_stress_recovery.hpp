// Recovery of the transverse stresses of a shell element by equilibrium: the
// through-thickness normal stress profile of the element and the transverse
// shear stresses at the section points of one integration point.
#pragma once

#include "core/native.hpp"

namespace qw {

// Updates tnormalstress(:, elemid) (itnsflag != 0, column still zero) and
// tshearstress(:, :, gpid, elemid) (itshrflag != 0, slot still zero) of the
// shell element in slot elemid of section secid; every unsupported element,
// zero motion or filled store leaves the stores unchanged.
void GetShellTransverseStresses(Real* tnormalstress, Real* tshearstress, const Real* nodalcoords,
                                const Real* nodesmotion, const Real* sestress, const Real* sehmatrix,
                                const Real* sefmatrix, const Real* plyorientation, const Real* plythickness,
                                const Real* plyzcoord, const Real* plyelastic, const Int* elemsectionpoints,
                                const Real* elemcurvatures, const Int* elemkind, const Int* sectionlist,
                                const Int* elemid, const Int* gpid, const Int* secid, const Int* itnsflag,
                                const Int* itshrflag, const Int* nplies, const Int* nsec, const Int* nzcoord,
                                const Int* nintpoint, const Int* ndof, const Int* nnodes, const Int* nelem);

}  // namespace qw
