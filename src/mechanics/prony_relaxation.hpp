// Time-step update of one internal variable of a Prony series.
#pragma once

#include "core/native.hpp"

namespace qw {

// Implicit update of a Maxwell element with relaxation time tau, time shift
// factor `shift` and Prony weight pprony:
// (dold tau shift + timestep pprony stiffness strain) / (tau shift + timestep).
// An element without memory (tau shift = 0) is relaxed: pprony stiffness
// strain, also over a zero time step.
Real Relaxation(const Real* dold, const Real* tau, const Real* shift, const Real* timestep, const Real* stiffness,
                const Real* pprony, const Real* strain);

// The share of the way to its relaxed value that Relaxation moves an internal
// variable over `timestep`: timestep / (tau shift + timestep), and 1 for an
// element without memory (tau shift = 0).
Real RelaxedShare(Real tau, Real shift, Real timestep);

}  // namespace qw
