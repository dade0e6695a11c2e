// Strains through the thickness of a laminate and the bottom and top stresses
// of its plies.
//
// se = (eps0x, eps0y, gamma0xy, kx, ky, kxy): mid-plane strains and
// curvatures, engineering shear.
#pragma once

#include "core/native.hpp"

namespace qw {

// plystrain(1:3, i) := se(1:3) + z_i se(4:6), laminate axes.
void GetPlyStrain(Real* plystrain, const Real* se, const Real* plyzcoord, const Int* nzcrd);

// Ply-axis strains at the bottom, middle and top of every ply: column
// 3(k - 1) + j holds point j of ply k; z measured from z = reference. A
// negative or non-finite ply thickness is refused (-2 naming the ply; zeros).
void GetSectionStrain(Real* plystrain, const Real* se, const Real* plyorientation, const Real* plythickness,
                      const Int* nplies, const Real* reference);

// sbt(:, 2k - 1) and sbt(:, 2k): bottom and top stresses of ply k from the
// stresses at nzcrd section points, plysectionpoint(k) of them in ply k.
void GetPlyBottomTopStress(Real* sbt, const Real* sestress, const Int* plysectionpoint, const Int* nzcrd,
                           const Int* nplies);

}  // namespace qw
