// Smooth switching curves: sigmoid, smoothstep, logistic, logarithmic barrier.
#pragma once

#include "core/native.hpp"

namespace qw {

// (x - x k) / (k - 2 k |x| + 1), a sigmoid on [-1, 1] tuned by k in (-1, 1).
Real GeneralSigmoidal(const Real* x, const Real* k);

// The smoothstep of order n on x clamped to [0, 1]; 0 for n < 0, x for n = 0.
// Accurate to a few units in the last place for every order, within [0, 1].
Real GeneralSmoothStep(const Real* x, const Int* n);

// a + (k - a) / (c + q exp(-b x))^(1/v); c absent counts as 1.
Real generallogistic(const Real* x, const Real* a, const Real* k, const Real* b, const Real* q,
                     const Real* v, const Real* c);

// l / (1 + exp(-k (x - x0))); l absent counts as 1.
Real logistic(const Real* x, const Real* k, const Real* x0, const Real* l);

// -ln(max(b - x, machine epsilon)).
//
// These three curves and the smoothstep record error -2 and give 0 for an
// argument that is not finite.
Real LogarithmicBarrier(const Real* x, const Real* b);

}  // namespace qw
