// Symmetric second-order tensors as 3 x 3 matrices and as 6-vectors in Nye
// (11, 22, 33, 12, 13, 23), Voigt (11, 22, 33, 23, 13, 12) and cyclic
// (11, 22, 33, 12, 23, 31) order; no conversion scales shear components.
#pragma once

#include "core/native.hpp"

namespace qw {

// The index pair (i, j) of each Voigt position, and the Voigt position of a pair.
inline constexpr Int kVoigtPair[6][2] = {{1, 1}, {2, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}};
inline constexpr Int kVoigtOf[3][3] = {{1, 6, 5}, {6, 2, 4}, {5, 4, 3}};

// From a matrix (only its diagonal and upper triangle are read).
void NyeNotation(Real* nn, const Real* q);
void VoigtNotation(Real* vn, const Real* q);
void CyclicNotation(Real* cn, const Real* q);
// To a symmetric matrix from a Voigt vector.
void CauchyNotation(Real* cn, const Real* qv);

// Reordering of a 6-vector (sdim 1) or of the rows and columns of a 6 x 6
// matrix (sdim 6). Voigt <-> Nye is its own inverse; the cyclic flip turns
// cyclic into Voigt with dir 1 and Voigt into cyclic with dir 2.
void FlipVoigtNyeNotation(Real* fn, const Real* q, const Int* sdim);
void FlipVoigtCyclicNotation(Real* fn, const Real* q, const Int* sdim, const Int* dir);

// A 6 x 6 Voigt stiffness and the fourth-order tensor with minor symmetries.
void GetVoigtStiffnessFromTensor(Real* csix, const Real* c_4th);
void GetTensorFromVoigtStiffness(Real* c_4th, const Real* csix);

}  // namespace qw
