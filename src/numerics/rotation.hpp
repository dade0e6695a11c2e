// Rotation, base-change and Euler-angle matrices (3 x 3, column-major).
//
// Rotation convention: R(n, t) = cos t I + sin t [n]x + (1 - cos t) n n^T,
// turning vectors by +t about n by the right-hand rule; the axis is used as
// given, not normalised.
#pragma once

#include "core/native.hpp"

namespace qw {

// tbase with rows nx, ny, nz: tbase v gives the components of v in that base.
void GetTransformationMatrix(Real* tbase, const Real* nx, const Real* ny, const Real* nz);

// trot = R(n, alpha_r).
void GetRotationMatrix(Real* trot, const Real* n, const Real* alpha_r);

// Angles in degrees (about x, y, z) with r = Rz(eul3) Ry(eul2) Rx(eul1).
void GetEulerRotation(Real* eul, const Real* r);

}  // namespace qw
