// Bridging-matrix micromechanics of a unidirectional ply: Huang's bridging
// model, the cumulative (corrected) bridging model and the ply strengths that
// follow from a bridging matrix. Results: the nine engineering constants
// (E1, E2, E3, G23, G13, G12, nu23, nu13, nu12), then the longitudinal and
// transverse tensile and the in-plane shear strength.
#pragma once

#include "core/native.hpp"

namespace qw {

// strengthprops (sigma_u fibre, matrix tangent modulus, matrix yield and
// ultimate strength), optional, all zero: no strengths; cp (beta, alpha),
// default (0.5, 0.5). Other optional arguments as the schemes of homogenisation.hpp.
void Huang(Real* hg, const Real* fiberprops, const Real* matrixprops, const Real* vf,
           const Real* vvoid, const Real* vint, const Real* interprops, const Real* strengthprops,
           const Real* cp, const Int* voidtype);

// rvetype (default 1): 0 square, otherwise hexagonal cell of the LTH correction.
void Cumulative(Real* ch, const Real* fiberprops, const Real* matrixprops, const Real* vf,
                const Real* vvoid, const Real* vint, const Real* interprops,
                const Real* strengthprops, const Real* yzratio, const Int* voidtype,
                const Int* rvetype);

// ud = (longitudinal tension, transverse tension, in-plane shear) strengths;
// fiberprops (E_f1, E_f2, G_f12, sigma_u fibre), matrixprops (E_m, G_m,
// tangent modulus, yield, ultimate strength). A vf out of [0, 1] gives zeros (error -2).
void GetUDStrengthFromBridgingMatrix(Real* ud, const Real* bridging, const Real* fiberprops,
                                     const Real* matrixprops, const Real* vf);

}  // namespace qw
