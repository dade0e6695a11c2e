// Linear orthotropic fibre materials: the implicit point with a maximum-stress
// fibre failure index (umat_fiber) and the ANSYS USERMAT point (usermat_fiber).
#pragma once

#include "core/native.hpp"

namespace qw {

void umat_fiber(Real* stress, Real* statev, Real* ddsdde, Real* sse, Real* spd, Real* scd, Real* rpl, Real* ddsddt,
                Real* drplde, Real* drpldt, const Real* stran, const Real* dstran, const Real* time,
                const Real* dtime, const Real* temp, const Real* dtemp, const Real* predef, const Real* dpred,
                const char* materl, const Int* ndi, const Int* nshr, const Int* ntens, const Int* nstatv,
                const Real* props, const Int* nprops, const Real* coords, const Real* drot, Real* pnewdt,
                const Real* celent, const Real* dfgrd0, const Real* dfgrd1, const Int* noel, const Int* npt,
                const Int* kslay, const Int* kspt, const Int* jstep, const Int* kinc, TextLen materl_len);

// The ANSYS USERMAT list; the tangent dsdepl is in cyclic order for 6 components.
void usermat_fiber(const Int* matid, const Int* elemid, const Int* kdomintpt, const Int* klayer, const Int* ksectpt,
                   const Int* ldstep, const Int* isubst, Int* keycut, const Int* ndirect, const Int* nshear,
                   const Int* ncomp, const Int* nstatev, const Int* nprop, const Real* time, const Real* dtime,
                   const Real* temp, const Real* dtemp, Real* stress, Real* ustatev, Real* dsdepl, Real* sedel,
                   Real* sedpl, Real* epseq, const Real* strain, const Real* dstrain, const Real* epspl,
                   const Real* prop, const Real* coords, Real* var0, const Real* defgrad_t, const Real* defgrad,
                   Real* tsstif, Real* epszz, Real* var1, Real* var2, Real* var3, Real* var4, Real* var5,
                   Real* var6, Real* var7, Real* var8);

}  // namespace qw
