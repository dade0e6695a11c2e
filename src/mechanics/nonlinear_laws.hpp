// Scalar laws that reduce a ply property with strain, load cycles or
// temperature. A reduction d turns a property into (1 - d) times its initial
// value.
#pragma once

#include "core/native.hpp"

namespace qw {

// d = 1 - exp(-beta |eps|) (exponential).
void NLKrause(Real* dnl, const Real* beta, const Real* eps);
// d = 1 - 1 / (1 + beta |eps|) (hyperbolic).
void NLKaestner(Real* dnl, const Real* beta, const Real* eps);
// Hahn-Tsai shear reduction for the stress sig at the strain eps, initial
// modulus tg and nonlinearity coefficient beta; 0 for a zero strain.
void NLHahnTsai(Real* dnl, const Real* tg, const Real* beta, const Real* sig, const Real* eps);
// args = (stress, strain, G, beta). ns 2 gives the secant stress
// G (1 - d) eps, ns 1 the reduction at the stress solved from that relation by
// fixed-point iteration, anything else (or absent) the reduction at args(1).
// The argument list is that of a fixed-point map, so the routine serves as
// its own map.
void FPHahnTsai(Real* dout, const Real* args, const Int* na, const Int* ns);
// l (1 - d) with d the law nlflag (1 Kaestner, 2 Krause, 3 Hahn-Tsai) at the
// total strain |strain0 + dstrain|; other flags return l.
Real GetMatParamByCurveFitting(const Real* l, const Real* eta, const Real* stress0, const Real* strain0,
                               const Real* dstrain, const Int* nlflag);
// Residual strength after n of nf cycles, as a reduction of l towards x.
void NLAdam(Real* dnl, const Real* l, const Real* x, const Real* n, const Real* nf, const Real* alpha,
            const Real* beta, const Real* lg);
// Property at t of a table (P0, T1, P1, ..., Tn, Pn) with ntrans transitions.
Real NLMahieux(const Real* t, const Real* props, const Real* m, const Int* ntrans);
Real NLGibson(const Real* t, const Real* props, const Real* xi, const Int* ntrans);

}  // namespace qw
