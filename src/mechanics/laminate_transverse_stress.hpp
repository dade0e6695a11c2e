// Transverse normal stress through a laminate by integrating the equilibrium
// equation over the section points: from the bottom face, from the top face,
// and the curvature term of curved shells from the membrane normal stresses.
//
// Section points: 2 nplies + 1 coordinates (bottom and middle of every ply,
// top of the last); small-f tables packed as in laminate_shear_coefficients.hpp.
#pragma once

#include "core/native.hpp"

namespace qw {

// sint(nzcrd): the curvature term of the transverse normal stress from the
// bottom and top values sbt(2 nplies) of a membrane normal stress of every
// ply, three section points per ply (plysectionpoint(k) = 3).
void GetIntegralOfMembraneNormalStress(Real* sint, const Real* sbt, const Real* plyzcoord,
                                       const Int* plysectionpoint, const Real* ki, const Real* kj, const Int* nzcrd,
                                       const Int* nplies);

// s33(2 nplies + 1) from the derivatives rdx, rdy (yz, xz) of the transverse
// shear forces, 0 at the bottom face.
void GetNormalStressFromBottom(Real* s33, const Real* rdx, const Real* rdy, const Real* zcoord,
                               const Real* smallfmatrix, const Int* nplies);

// The same, s33bc at the top face.
void GetNormalStressFromTop(Real* s33, const Real* rdx, const Real* rdy, const Real* s33bc, const Real* zcoord,
                            const Real* smallfmatrix, const Int* nplies);

}  // namespace qw
