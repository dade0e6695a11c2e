// Second- and fourth-order tensors (3 x 3 and 3 x 3 x 3 x 3, column-major):
// double contraction, base change and rotation.
#pragma once

#include "core/native.hpp"

namespace qw {

// out_2nd(i,j) = sum_kl t_4th(i,j,k,l) t_2nd(k,l).
void tensormultiplication(const Real* t_4th, const Real* t_2nd, Real* out_2nd);

// tensout = T tensin T^T with T = tbase (rows: the new base vectors).
void TensorTransformation2nd(const Real* tensin, Real* tensout, const Real* tbase);

// Components in the frame turned by +angle_r about n0 (absent: the 1-axis):
// R^T A R, and its fourth-order counterpart.
void TensorRotation2nd(const Real* input_2nd, Real* output_2nd, const Real* angle_r, const Real* n0);
void TensorRotation4th(const Real* input_4th, Real* output_4th, const Real* angle_r, const Real* n0);

}  // namespace qw
