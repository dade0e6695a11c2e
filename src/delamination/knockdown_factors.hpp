// Scalar knock-down factors of a laminate's compressive strength: from the
// sublaminate buckling records of its delaminations and for a central open hole.
#pragma once

#include "core/native.hpp"

namespace qw {

// (2c)^c with c = 1 - alpha/t, alpha the thickest run of neighbouring plies
// with equal buckling stress ratios (1 for plies outside every buckling
// sublaminate); 1 when c = 0. Buckling records whose ply range does not lie in
// 1..nplies are passed over. A negative or non-finite ply thickness is
// refused (-2 naming the ply, result 0).
Real GetDmgInfluenceFactor(const Real* plythickness, const Real* bukrealdatalist, const Int* bukintdatalist,
                           const Int* nplies);

// (x^(x+1) - x^2) kt + |(A11 + A12)/(2 A22 ((kt - 3)^2 + 1)) - nuxy| with
// x = 2 radius/width. A negative or non-finite ply thickness is refused (-2
// naming the ply, result 0).
Real GetCentralOpenHoleFactor(const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                              const Real* kt, const Real* radius, const Real* width, const Int* nplies);

}  // namespace qw
