// The Shokrieh progressive fatigue law of a unidirectional ply at one
// integration point, in the argument convention of an implicit user material.
//
// Within a load cycle the stress follows the present (degraded, nonlinear)
// ply stiffness, fibre and matrix failure lower the properties suddenly, and
// the peak and bottom of every normalised stress component are recorded; at
// the last increment of a cycle of a fatigue step the ply is degraded for the
// whole block of cycles the cycle stands for and the next cycle jump is
// chosen. Outside fatigue steps the law is a nonlinear, suddenly degrading
// ply law.
//
// State vector (77 entries, named in shokrieh_state.hpp; statev_backup has the
// same layout):
//   1 cycle number, 2 fibre and 3 matrix failure index (at most 1),
//   4 fracture-plane angle (radians), 5-13 residual strengths (paired order),
//   14-19 residual moduli E1..G23, 20-25 / 26-31 peak / bottom of
//   stress / tensile strength, 32-37 / 38-43 peak / bottom of
//   |stress / compressive strength|, 44 cycles of the present block,
//   45 fibre and 46 matrix failure flag, 47-52 consumed life fractions,
//   53-58 stress of the first update of the call, 59-64 stiffness factors,
//   65-73 strength factors, 74 / 75 lowest / highest temperature of the cycle,
//   76 mean temperature of the last cycle, 77 smallest permitted jump.
//
// The step's loading parameters come from column kstep(1) of
// shokriehdata.cycleprops. Without such a column of at least 10 rows, with a
// property vector the parameter sets cannot be read from, or with a cycle
// period below half a thousandth in a fatigue step, the call records error -2
// and returns zero stress and tangent, the state untouched.
#pragma once

#include "core/native.hpp"


namespace qw {

void GetShokrieh(Real* stress, Real* ddsdde, Real* statev, const Real* stran, const Real* dstran,
                 const Real* props, const Real* time, const Real* dtime, const Real* temp, const Real* dtemp,
                 const Int* nprops, const Int* noel, const Int* kstep, const Int* kinc, const Int* iszflag,
                 const Int* idcflag, Real* statev_backup);

}  // namespace qw
