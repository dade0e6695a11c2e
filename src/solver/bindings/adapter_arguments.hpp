// The argument descriptions of the USERMAT and Peridigm conventions, shared by
// the adapters (namespace wrapper) and the routines that forward to them
// (namespace toplevel).
#pragma once

// Each entry has a name, a type letter and optional extents. ncomp, nstatev and nprop default to
// the leading extents of stress, ustatev and prop, so the caller may leave them out. dsdepl is an
// output whose shape, ncomp by ncomp, follows from stress.
#define QW_USERMAT_ARGS                                                                                     \
  "matid: i; elemid: i; kdomintpt: i; klayer: i; ksectpt: i; "                                              \
  "ldstep: i; isubst: i; keycut: out i; ndirect: i; nshear: i; ncomp: i = shape(stress, 0); "               \
  "nstatev: i = shape(ustatev, 0); nprop: i = shape(prop, 0); time: d; dtime: d; temp: d; "                 \
  "dtemp: d; stress: inplace d(ncomp); ustatev: inplace d(nstatev); dsdepl: out d(ncomp,ncomp); "           \
  "sedel: inplace d; sedpl: inplace d; epseq: inplace d; strain: d(ncomp); dstrain: d(ncomp); "              \
  "epspl: d(ncomp); prop: d(nprop); coords: d(3); var0: d; defgrad_t: d(3,3); defgrad: d(3,3); "            \
  "tsstif: inplace d(2); epszz: out d; var1: d; var2: d; var3: d; var4: d; var5: d; var6: d; "              \
  "var7: d; var8: d"

// npoint is the row count of stressold, and nstatev is the column count of stateold. The stress
// and strain arrays all take ndir + nshr columns. ndir and nshr have no default and must be given,
// because the output shapes depend on them.
#define QW_UPERMAT_ARGS                                                                                     \
  "stressnew: out d(npoint,ndir + nshr); "                                                                   \
  "statenew: out d(npoint,nstatev); stressold: d(npoint,ndir + nshr); stateold: d(npoint,nstatev); "        \
  "straininc: d(npoint,ndir + nshr); props: d(nprops); steptime: d; totaltime: d; dt: d; "                  \
  "matid: i; npoint: i = shape(stressold, 0); ndir: i; nshr: i; "                                            \
  "nstatev: i = shape(stateold, 1); nprops: i = shape(props, 0)"
