// Three small implicit material points, each a thin composition of the ply
// and laminate services: the endochronic resin with a central-difference
// tangent (umat_krause), the hyperelastic secant law (umat_hyper) and the
// porosity knock-down (umat_porosity). The fibre points are in fiber_points.hpp.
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
void umat_hyper(QW_UMAT_PARAMS, const Int* jstep, const Int* kinc, TextLen materl_len);
void umat_porosity(QW_UMAT_PARAMS, const Int* kinc, TextLen materl_len);

#undef QW_UMAT_PARAMS

}  // namespace qw
