// A thermoset resin while it cures, at one integration point, in three solver
// conventions sharing one state vector (svar):
//   1 degree of cure, 2 cure rate of the last call, 3 glass transition
//   temperature (K), 4 largest maximum degree of cure met so far, 7-8 chemical
//   strain increments 11 and 22 of the last call, 9 on the Prony internal
//   variables, 501-502 tangent (1,1) and (2,2), 503-505 accumulated thermal and
//   506-508 chemical strains, 509-510 log10 of the shift factors.
// The cure data are the eight curing data sets materialdata.cuprops(:, k, ply,
// section) of the ply and section tagged in the material name.
#pragma once

#include "core/native.hpp"

namespace qw {

// Transversely isotropic linear viscoelasticity with a Prony series on each of
// C11, C12, C22, C23, C44; glassy below 273.15 K, relaxed from 573.15 K on.
// Needs ntens 6, nstatv >= 510, the Prony block ending before entry 501 and
// every pair in props; otherwise error -2 and zero stress and tangent.
void umat_prony(Real* stress, Real* svar, Real* ddsdde, Real* sse, Real* spd, Real* scd, Real* rpl,
                Real* ddsddt, Real* drplde, Real* drpldt, const Real* stran, const Real* dstran,
                const Real* time, const Real* dtime, const Real* temp, const Real* dtemp, const Real* predef,
                const Real* dpred, const char* cmname, const Int* ndi, const Int* nshr, const Int* ntens,
                const Int* nstatv, const Real* props, const Int* nprops, const Real* coords, const Real* drot,
                Real* pnewdt, const Real* celent, const Real* dfgrd0, const Real* dfgrd1, const Int* noel,
                const Int* npt, const Int* kslay, const Int* kspt, const Int* jstep, const Int* kinc,
                TextLen cmname_len);

// Heat of the cure reaction over the increment: flux(1) = H * rate. nsvar is
// the length of svar (at least 4).
void hetval_prony(const char* cmname, const Real* temp, const Real* time, const Real* dtime, Real* svar,
                  Real* flux, const Real* predef, const Real* dpred, const Int* nsvar, TextLen cmname_len);

// Thermal and chemical (cure shrinkage) strain increments of the increment in
// expan(1:3); expan(4:6) and dexpandt(1:6) are 0. Needs nstatv >= 510.
void uexpan_prony(Real* expan, Real* dexpandt, const Real* temp, const Real* time, const Real* dtime,
                  const Real* predef, const Real* dpred, Real* svar, const char* cmname, const Int* nstatv,
                  const Int* noel, TextLen cmname_len);

}  // namespace qw
