// Sudden (ply discount) degradation of ply properties: lowered elastic
// constants and strengths after fibre or matrix failure, with running ratios
// kept by the caller, and the viscously regularised variants.
//
// Elastic vectors are moduli first (E1, E2, E3, G12, G13, G23, nu12, nu13,
// nu23); strengths are paired (Xt, Xc, Yt, Yc, Zt, Zc, S12, S13, S23). Every
// lowered value only falls from call to call.
#pragma once

#include "core/native.hpp"

namespace qw {

// Fibre failure (g_f >= ttol(1) or nm(1) > ttol(2)) lowers E1..G23 and all
// strengths to degrfac times their undamaged values, matrix failure
// (g_m >= ttol(1) or nm(2..6) > ttol(2)) E2..G23 and Yt..S23; de and df take
// the smallest ratio degraded/undamaged, the Poisson ratios follow de(1), de(2).
// nm absent or all -1 means no mode indices.
void SuddenDegradation(Real* degpeprops, Real* degpsprops, const Real* peprops, const Real* psprops, Real* de,
                       Real* df, Real* g_f, Real* g_m, const Real* ttol, const Real* degrfac, const Real* nm);

// The same with degrfac lagged viscously: the fibre factor through degr_old,
// the matrix factor through the smallest of de(2..6). Writes its factors to
// standard output on every call.
void SuddenDegradation_viscouse(Real* degpeprops, Real* degpsprops, const Real* peprops, const Real* psprops,
                                Real* de, Real* df, Real* g_f, Real* g_m, const Real* ttol, const Real* degrfac,
                                const Real* nm, Real* degr_old, const Real* eta, const Real* dt);

// Modulus and Poisson ratio (entries 1, 2; entry 3 is not written) lowered
// once max(life, d) reaches 1: the modulus to degr E, the Poisson ratio to 0
// (unless degr is 1), and no further for larger values.
void IsotropicDegradation(const Real* peprops, const Real* d, const Real* life, const Real* degr, Real* degpeprops);
void IsotropicDegradation_viscouse(const Real* peprops, const Real* d, const Real* life, const Real* degr,
                                   Real* degpeprops, Real* degr_old, const Real* eta, const Real* dt);

// Backward-Euler step of a viscous lag: dt/(dt+eta) dnew + eta/(dt+eta) dold.
void viscouseregularisation(const Real* dold, const Real* dnew, Real* dviscouse, const Real* eta, const Real* dt);

}  // namespace qw
