// Nodal motions in the element frames of the shell elements.
#pragma once

#include "core/native.hpp"

namespace qw {

// ntrac(3) = tcurv ntrac and the rotation (the first ndim entries of nrot,
// zeros after) = tcurv (ti^T ti) rotation, both in place.
void ShellTractionTransformation(Real* ntrac, Real* nrot, const Real* ti, const Real* tcurv, const Int* ndim);

// Stores a block of nodal translations ntraction(3, nblock) and rotations
// nrotation(ndim, nblock) of the nodes nodeid(nblock) into
// nodaldata.nodesmotion, in the frame of every registered element holding the
// node (its first local node with the label; the elements elemindices lists,
// when allocated); entries all equal to defreal mark an absent translation or
// rotation. The elements holding a node come from the node index
// (elements/node_holders.hpp): a block costs what its nodes' elements cost.
void GetNodesMotion(const Real* ntraction, const Real* nrotation, const Int* nodeid, const Int* ndim,
                    const Int* nblock, const Real* defreal);

}  // namespace qw
