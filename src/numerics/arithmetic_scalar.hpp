// Scalar functions: inverse hyperbolic functions, the Fisher transformation,
// decimal truncation and the library's ceiling.
#pragma once

#include "core/native.hpp"

namespace qw {

// Optional: iflag (-1: z-transformation; anything else: its inverse, tanh).
Real fishertransformation(const Real* x, const Int* iflag);
Real dacoth(const Real* x);
Real datanh(const Real* x);
Real dacosh(const Real* x);
Real dasinh(const Real* x);
// a cut (not rounded) after the sig-th decimal place. Optional: sig (8).
Real droundsf(const Real* a, const Int* sig);
// a truncated towards zero, plus 1.
Real dceil(const Real* a);

}  // namespace qw
