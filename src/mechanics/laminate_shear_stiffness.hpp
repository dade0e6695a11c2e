// Transverse-shear stiffness H (2 x 2, order yz, xz) of a laminate: energy
// equivalent from the through-thickness shear-stress distribution (four-point
// Gauss quadrature of the F matrices, or three-point quadrature of the small-f
// matrices) or the thickness-weighted ply shear stiffness scaled by two
// shear-correction factors; and H of every section of a ply list.
#pragma once

#include "core/native.hpp"

namespace qw {

void GetHMatrixQuadrature(Real* hquad, const Real* plyelastic, const Real* plyorientation,
                          const Real* plythickness, const Int* nplies);
void GetHMatrixImprovedShear(Real* hext2d, const Real* plyelastic, const Real* plyorientation,
                             const Real* plythickness, const Int* nplies);
// sk = (yz, xz) shear-correction factors for the ply shear stiffness hlam.
void GetShearCorrectFactors(Real* sk, const Real* hlam, const Real* plyelastic, const Real* plyorientation,
                            const Real* plythickness, const Int* nplies);
void GetHMatrixShearCorrect(Real* hshear, const Real* plyelastic, const Real* plyorientation,
                            const Real* plythickness, const Int* nplies);

// sehmatrix(2, 2, nsec) by method 0 (shear correction), 2 (quadrature) or
// any other value (improved shear; absent: 1); sections without plies stay 0.
void GetSectionHMatrix(Real* sehmatrix, const Int* sectionlist, const Real* plyorientation,
                       const Real* plythickness, const Real* plyelastic, const Int* nplies, const Int* nsec,
                       const Int* method, const Int* defint);

}  // namespace qw
