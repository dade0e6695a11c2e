// Small material-point routines in the solver conventions, each a thin
// composition of the ply and laminate services: the endochronic resin with a
// central-difference tangent, linear orthotropic fibre materials (implicit
// and ANSYS USERMAT conventions), the hyperelastic secant law and the
// porosity knock-down.
#pragma once

#include "core/native.hpp"

namespace qw {

// The implicit material-point list (UMAT); umat_porosity stops at kinc after kspt.
#define QW_UMAT_PARAMS                                                                                          \
  Real *stress, Real *statev, Real *ddsdde, Real *sse, Real *spd, Real *scd, Real *rpl, Real *ddsddt,          \
      Real *drplde, Real *drpldt, const Real *stran, const Real *dstran, const Real *time, const Real *dtime,  \
      const Real *temp, const Real *dtemp, const Real *predef, const Real *dpred, const char *materl,           \
      const Int *ndi, const Int *nshr, const Int *ntens, const Int *nstatv, const Real *props,                 \
      const Int *nprops, const Real *coords, const Real *drot, Real *pnewdt, const Real *celent,               \
      const Real *dfgrd0, const Real *dfgrd1, const Int *noel, const Int *npt, const Int *kslay, const Int *kspt

void umat_krause(QW_UMAT_PARAMS, const Int* jstep, const Int* kinc, TextLen materl_len);
void umat_fiber(QW_UMAT_PARAMS, const Int* jstep, const Int* kinc, TextLen materl_len);
void umat_hyper(QW_UMAT_PARAMS, const Int* jstep, const Int* kinc, TextLen materl_len);
void umat_porosity(QW_UMAT_PARAMS, const Int* kinc, TextLen materl_len);

#undef QW_UMAT_PARAMS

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
