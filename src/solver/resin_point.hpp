// Implicit user material of a neat resin: stress, tangent and 22 state
// variables of one integration point under the law materialdata::modelid
// (0 tabulated secant, 1-3 nonlinear elastic, 4 plasticity, 5 deviatoric-
// volumetric, 6 cubic, 7 strain-dependent orthotropic), a failure criterion
// chosen by a tag at positions 10-20 of the material name ("_GPHASTRAIN",
// "_GPHA", "_GPRA", "_GPBA", "_GPDP"), stiffness degradation after failure,
// the extremes of the equivalent fatigue stress per load cycle, the strain
// energy and, with the fatigue switch on ("_FATIGUE" at positions 29-36 or a
// fatigue step), cycle counting, fatigue life and cycle jumps. A fatigue
// increment longer than half the load period lowers pnewdt to at most half a
// period over dtime and records a note (-1); pnewdt is otherwise untouched.
//
// State: 1 cycle number, 2 / 7 hydrostatic / deviatoric failure index,
// 3 failure index, 4-5 degraded first two properties, 6 life used, 8 / 19
// largest / smallest equivalent stress over xt of the running cycle, 9 cycle
// jump, 10 strain energy, 12 remaining cycles, 13 cycles to failure, 16 xt,
// 17 degradation factor, 18 failure flag (set by the criteria of Ha and, for
// law 7, by any criterion whose index reaches 1), 20 periods reached, 21 global jumps
// taken, 22 equivalent fatigue stress.
//
// Fewer than 22 state variables, other than 4 or 6 components, a law outside
// 0-7, or a fatigue switch without a step column of at least 10 rows and a
// cycle period of at least 0.0005 record error -2 and return zero stress and
// tangent, the state untouched.
#pragma once

#include "core/native.hpp"

namespace qw {

void umat_resin(Real* spannung, Real* statev, Real* tangente, Real* sse, Real* spd, Real* scd, Real* rpl,
                Real* ddsddt, Real* drplde, Real* drpldt, const Real* dehnung,
                const Real* ddehnung, const Real* time, const Real* dtime, const Real* temp, const Real* dtemp,
                const Real* predef, const Real* dpred, const char* materl, const Int* nnormal, const Int* nshr,
                const Int* nstresscomp, const Int* nstatv, const Real* props, const Int* nprops,
                const Real* coords, const Real* drot, Real* pnewdt, const Real* celent, const Real* dfgrd0,
                const Real* dfgrd1, const Int* noel, const Int* npt, const Int* kslay, const Int* kspt,
                const Int* jstep, const Int* kinc, TextLen materl_len);

}  // namespace qw
