// An isotropic elastic, von Mises plastic material with tabulated isotropic
// hardening and a hydrostatic cut-off, in the implicit material-routine
// convention. props = (E, ν, plasticity switch, then rows (yield stress,
// equivalent plastic strain)); the first yield stress is also the cut-off.
// State: elastic strains, plastic strains, equivalent plastic strain.
// Once a point of the job passes the cut-off, every later call of the job
// returns the fixed hydrostatic state; the job's end and the next job's start
// clear that.
#pragma once

#include "core/native.hpp"

namespace qw {

void umat_hail(Real* stress, Real* statev, Real* ddsdde, Real* sse, Real* spd, Real* scd, Real* rpl,
               Real* ddsddt, Real* drplde, Real* drpldt, const Real* stran, const Real* dstran, const Real* time,
               const Real* dtime, const Real* temp, const Real* dtemp, const Real* predef, const Real* dpred,
               const char* materl, const Int* ndi, const Int* nshr, const Int* ntens, const Int* nstatv,
               const Real* props, const Int* nprops, const Real* coords, const Real* drot, Real* pnewdt,
               const Real* celent, const Real* dfgrd0, const Real* dfgrd1, const Int* noel, const Int* npt,
               const Int* kslay, const Int* kspt, const Int* jstep, const Int* kinc, TextLen materl_len);

// Clears the cut-off state; the job end and the job start call it.
void reset_hydrostatic_cutoff();

}  // namespace qw
