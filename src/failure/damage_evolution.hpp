// Scalar damage evolution laws: viscous time regularisation, the traction
// norm on a coordinate plane, bilinear crack-band softening and the threshold
// strain of delamination growth.
#pragma once

#include "core/native.hpp"

namespace qw {

// d_reg = (reg_factor d_old + d_new) / (1 + reg_factor) for a non-zero dt_inc:
// a viscosity proportional to the time increment.
void TimeRegularization(const Real* d_old, const Real* d_new, Real* d_reg, const Real* dt_inc,
                        const Real* reg_factor, const Int* num);

// Magnitude of the traction on the plane normal to axis nn (1, 2, 3) of the
// Voigt tensor tens. Another nn records an error and gives 0.
void EquivalentQuadStressStrain(const Real* tens, const Int* nn, Real* scaleq);

// Final strain of a crack band: the strain at which a band of length `length`,
// softening linearly from the onset stress `stress`, has dissipated the
// fracture energy gc per unit area, 2 gc/(length stress), and at least
// `least`. A band value that is not a number gives `least`; one beyond the
// largest double (a band too short to represent) gives the largest double, so
// that the damage law keeps its limit, the onset stress held, and stays a number.
Real CrackBandFinalStrain(Real gc, Real length, Real stress, Real least);

// Bilinear softening: d = (1 - eps0/eps) eps1/(eps1 - eps0); for a crack band
// of any length lc other than 0 eps1 becomes CrackBandFinalStrain(gc, lc,
// sig_f, 1.2 eps0) first, the same for a length in every unit. lc = 0 (no band)
// keeps eps1 as passed.
void BiLinearEvolution(const Real* eps, const Real* eps0, const Real* sig_f, const Real* gc, const Real* lc,
                       Real* d, Real* eps1);

// Threshold strain of delamination growth at the critical strain eps_c;
// r_stiff absent means 0.
Real DGStrainRhead(const Real* eps_c, const Real* gic, const Real* a11, const Real* r_stiff);

}  // namespace qw
