// Time-step update of one internal variable of a Prony series.
#pragma once

#include "core/native.hpp"

namespace qw {

// Implicit update of a Maxwell element with relaxation time tau, time shift
// factor `shift` and Prony weight pprony:
// (dold tau shift + timestep pprony stiffness strain) / (tau shift + timestep).
Real Relaxation(const Real* dold, const Real* tau, const Real* shift, const Real* timestep, const Real* stiffness,
                const Real* pprony, const Real* strain);

}  // namespace qw
