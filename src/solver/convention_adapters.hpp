// Adapters between solver conventions of the material routine: a routine
// written for one convention runs under another. Each adapter expands the
// caller's reduced vectors to the full 3D state, reorders components where
// the conventions differ (material-routine and MUESLI vectors in Nye order
// 11, 22, 33, 12, 13, 23; USERMAT vectors in cyclic order 11, 22, 33, 12,
// 23, 31), calls the procedure once per point and converts its stress and
// tangent back.
#pragma once

#include "core/native.hpp"

namespace qw {

// The implicit material-routine argument list (stress, statev, ddsdde, sse,
// spd, scd, rpl, ddsddt, drplde, drpldt, stran, dstran, time(2), dtime, temp,
// dtemp, predef, dpred, cmname, ndi, nshr, ntens, nstatv, props, nprops,
// coords(3), drot(3,3), pnewdt, celent, dfgrd0(3,3), dfgrd1(3,3), noel, npt,
// layer, kspt, jstep(4), kinc), the material name's length last.
#define QW_UMAT_PARAMETERS                                                                              \
  Real *stress, Real *statev, Real *ddsdde, Real *sse, Real *spd, Real *scd, Real *rpl, Real *ddsddt,  \
      Real *drplde, Real *drpldt, const Real *stran, const Real *dstran, const Real *time,              \
      const Real *dtime, const Real *temp, const Real *dtemp, const Real *predef, const Real *dpred,    \
      const char *materl, const Int *ndi, const Int *nshr, const Int *ntens, const Int *nstatv,         \
      const Real *props, const Int *nprops, const Real *coords, const Real *drot, Real *pnewdt,         \
      const Real *celent, const Real *dfgrd0, const Real *dfgrd1, const Int *noel, const Int *npt,      \
      const Int *kslay, const Int *kspt, const Int *jstep, const Int *kinc

using UmatRoutine = void (*)(QW_UMAT_PARAMETERS, TextLen materl_len);

// A MUESLI material: the material number, then the material-routine list.
using MuesliRoutine = void (*)(const Int* matid, QW_UMAT_PARAMETERS, TextLen materl_len);

// The USERMAT argument list; stress, strains and the tangent in cyclic order.
#define QW_USERMAT_PARAMETERS                                                                                 \
  const Int *matid, const Int *elemid, const Int *kdomintpt, const Int *klayer, const Int *ksectpt,          \
      const Int *ldstep, const Int *isubst, Int *keycut, const Int *ndirect, const Int *nshear, const Int *ncomp, \
      const Int *nstatev, const Int *nprop, const Real *time, const Real *dtime, const Real *temp,            \
      const Real *dtemp, Real *stress, Real *ustatev, Real *dsdepl, Real *sedel, Real *sedpl, Real *epseq,    \
      const Real *strain, const Real *dstrain, Real *epspl, const Real *prop, const Real *coords, Real *var0, \
      const Real *defgrad_t, const Real *defgrad, Real *tsstif, Real *epszz, Real *var1, Real *var2,          \
      Real *var3, Real *var4, Real *var5, Real *var6, Real *var7, Real *var8
#define QW_USERMAT_NAMES                                                                                      \
  matid, elemid, kdomintpt, klayer, ksectpt, ldstep, isubst, keycut, ndirect, nshear, ncomp, nstatev, nprop, \
      time, dtime, temp, dtemp, stress, ustatev, dsdepl, sedel, sedpl, epseq, strain, dstrain, epspl, prop,   \
      coords, var0, defgrad_t, defgrad, tsstif, epszz, var1, var2, var3, var4, var5, var6, var7, var8

using UsermatRoutine = void (*)(QW_USERMAT_PARAMETERS);

// The Peridigm material list of a block of points.
#define QW_UPERMAT_PARAMETERS                                                                                 \
  Real *stressnew, Real *statenew, const Real *stressold, const Real *stateold, const Real *straininc,      \
      const Real *props, const Real *steptime, const Real *totaltime, const Real *dt, const Int *matid,      \
      const Int *npoint, const Int *ndir, const Int *nshr, const Int *nstatev, const Int *nprops
#define QW_UPERMAT_NAMES                                                                                      \
  stressnew, statenew, stressold, stateold, straininc, props, steptime, totaltime, dt, matid, npoint, ndir,  \
      nshr, nstatev, nprops

void muesli_to_abq_umat(MuesliRoutine dfunc, QW_UMAT_PARAMETERS, const Int* matid, TextLen materl_len);

// Material-routine list in, USERMAT called in 3D. Sets pnewdt to 1 and spd,
// scd to 0; the material number is the "m" tag of the name (at least 1).
void ansys_usermat_to_abq_umat(UsermatRoutine dfunc, QW_UMAT_PARAMETERS, TextLen materl_len);

// USERMAT list in, material routine called once in 3D under the name
// "ABQ_WRAPPER". Also returns the transverse shear stiffness (G13, and G23
// for ncomp <= 4; kept as it came, with a note, when the tangent cannot be
// inverted) and, under plane stress (the eps33 = 0 call condensed through the
// tangent), the thickness strain; keycut 1 when the routine lowers pnewdt
// below 1. The routine's time is the USERMAT's time (the increment's start),
// in load step 1 as its total time too (usermat_call.hpp).
void abq_umat_to_ansys_usermat(UmatRoutine dfunc, QW_USERMAT_PARAMETERS);

// A block of npoint Peridigm points, the material routine called per point:
// stressnew(i, :) = stressold(i, :) + the stress the routine returns for a
// zero total strain and the increment straininc(i, :).
void abq_umat_to_peridigm_upermat(UmatRoutine dfunc, QW_UPERMAT_PARAMETERS);

}  // namespace qw
