// Closed-form estimates of a unidirectional ply from fibre and matrix data:
// rules of mixture, semi-empirical formulas, Foye's effective matrix Poisson
// ratio, Krimmer's back-calculated matrix properties and the cell model of a
// square or hexagonal fibre array. The four-value results are
// (E1, E2, G12, nu12). A vf out of [0, 1] is refused with zero results
// (error -2 naming the routine and vf).
#pragma once

#include "core/native.hpp"

namespace qw {

// fiberprops (E_f1, E_f2, G_f12, nu_f12), matrixprops (E_m, nu_m).
void RuleOfMixture(Real* rm, const Real* fiberprops, const Real* matrixprops, const Real* vf);
// csdim 4: as RuleOfMixture; 5 and 6: fiberprops (E_f1, E_f2, G_f12, G_f23,
// nu_f12), result with G23 (and nu23 for 6); any other count gives zeros.
void Chamis(Real* cs, const Real* fiberprops, const Real* matrixprops, const Real* vf,
            const Int* csdim);
void HopkinsChamis(Real* hc, const Real* fiberprops, const Real* matrixprops, const Real* vf);
// zeta (optional): (zeta1, zeta2); absent or (-1, -1) gives 2 + 40 vf^10, 1 + 40 vf^10.
void HalpinTsai(Real* ht, const Real* fiberprops, const Real* matrixprops, const Real* vf,
                const Real* zeta);
void Puck(Real* pu, const Real* fiberprops, const Real* matrixprops, const Real* vf);
void Abolinsh(Real* ah, const Real* fiberprops, const Real* matrixprops, const Real* vf);

// Effective matrix Poisson ratio from the ply's (E_l, nu_lt) and (E_m, nu_m).
Real Foye(const Real* laminaprops, const Real* matrixprops);

// km = (E_m par, E_m perp, G_m par, G_m perp, nu) from the measured ply
// (E_l, E_lt, nu_lt), fiberprops (E_f1, E_f2, G_f12, G_f23, nu_f12), (E_m, nu_m).
void Krimmer(Real* km, const Real* laminaprops, const Real* fiberprops, const Real* matrixprops,
             const Real* vf);

// lh = (E1, E2, G12, G23, nu12) of a square (fmflag 0) or hexagonal cell;
// matrixprops (E_m, nu_m) or, with mdim 5, (E_m par, E_m perp, G_m par,
// G_m perp, nu); tcflag 1 takes the matrix values from Krimmer.
void LTH(Real* lh, const Real* fiberprops, const Real* matrixprops, const Real* vf, const Int* mdim,
         const Int* fmflag, const Int* tcflag);

}  // namespace qw
