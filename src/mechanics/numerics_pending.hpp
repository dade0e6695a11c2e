// Declarations of the numerical-library and utility entries the mechanics
// calls, standing in until their own headers are on the main line.
#pragma once

#include "core/native.hpp"

namespace qw {

void MatrixInverse(const Real* a, Real* ainv, const Int* n);
void MatrixEigenvalues(const Real* a, Real* d, const Int* n);
void MatrixProduct(const Real* a, const Real* b, Real* c, const Int* l, const Int* n, const Int* m);
void MatrixVectorProduct(const Real* a, const Real* b, Real* c, const Int* n, const Int* m);
void MatrixTranspose(const Real* a, Real* b, const Int* n, const Int* m);
void MatrixSymmetrize(const Real* a, Real* sym, const Int* n);
void CumulativeSum(Real* csum, const Real* a, const Int* n, const Real* seed);
void CrossProduct(const Real* a, const Real* b, Real* c);
Real EuclideanAngle(const Real* x, const Real* y, const Int* n);

void GetRotationMatrix(Real* trot, const Real* n, const Real* alpha_r);
void GetTransformationMatrix(Real* tbase, const Real* nx, const Real* ny, const Real* nz);

void CentralStepDerivative(Real* derivative, const Real* y, const Real* x, const Int* n);
void interp_linear(const Int* m, const Int* data_num, const Real* t_data, const Real* p_data,
                   const Int* interp_num, const Real* t_interp, Real* p_interp);

void fGetContinuous(const Real* xarr, const Int* xdim, Int* iloc, const Int* sflag);
void GetUnpackedTriangle(Real* lu, const Real* packed, const Int* nlu, const Int* np, const char* order,
                         const Logical* upper, TextLen order_len);
void Symmetrize(const Real* lu, Real* sym, const Int* n);

}  // namespace qw
