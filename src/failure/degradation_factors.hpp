// Degradation factors that scale a ply stiffness entry by entry.
//
// Factor order (9): de11, de12, de22, dg12, dg13, dg23, de13, de23, de33; a
// factor 1 keeps its entry, kRemovedStiffness removes it.
#pragma once

#include "core/native.hpp"

namespace qw {

inline constexpr Real kRemovedStiffness = 1.0e-20;

// The nine factors of a ply from its ten failure flags (fibre, second fibre,
// matrix, second matrix, lower and upper delamination, core compression,
// buckling, total, second total; a flag is set when it equals 1.0) by the
// degradation model degrid (0..5, any other value the general model); fa =
// (f_ff, a_ff, a_mm, a_dd), absent (0.3, 0.3, 0.5, 0.5). A buckled ply is
// scaled by rdisc < 1.
void KolvarDegradation(Real* d, const Real* dds, const Real* rdisc, const Int* degrid, const Logical* plyistape,
                       const Real* fa);

// The ntens x ntens matrix (Nye order) of the nine factors; psflag present
// and 0 leaves the through-thickness entries at 1.
void GetNyeDegradationMatrix(Real* d, const Real* degrf, const Int* ntens, const Int* psflag);

// Mean logarithmic damage of a laminate: degr(ndegr, nply) holds damage values
// (nodmg <= 1e-20) or residual values relative to nodmg.
Real getaccumulateddamage(const Real* degr, const Real* nodmg, const Int* ndegr, const Int* nply);

}  // namespace qw
