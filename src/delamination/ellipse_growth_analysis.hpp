// Growth of an elliptical delamination under a monotonically increasing
// in-plane strain: load steps solved by NewtonRaphson8, growth of the ellipse
// while the energy release rate exceeds its critical value.
#pragma once

#include "core/native.hpp"

namespace qw {

// The whole analysis of the sublaminate plies sublamstack(1)..sublamstack(2):
// its linear buckling (an ellipse under nglob = relstrain), then the load
// steps and growth below. A falling range limstrain(2) < limstrain(1) is the
// same load as (-limstrain, -relstrain), and is analysed in that form. Every
// refusal of input names this routine (-2; success 0, zero strains): besides
// those of DelaminationGrowthFromBuckling, a negative or non-finite thickness
// or a non-finite angle of a sublaminate ply (named by its place in the whole
// list), its elastic constants not finite or without a positive definite
// plane-stress stiffness, a delamination that is not finite, and a starting
// contact grid of too many cells.
void DelaminationGrowthAnalysis(Real* success, Real* strains, const Real* limstrain, const Real* relstrain,
                                const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                                const Real* delamination, const Int* sublamstack, const Real* kmd, const Real* gamma,
                                const Real* width, const Real* radius, const Int* ninc, const Int* nprec,
                                const Int* nplies);

// Load steps and growth once the linear buckling strain epsbucklin and the
// buckling mode(6) of the sublaminate are known (GetSubLamBucklingStrain of
// the sublaminate plies, ellipse shape, nglob = relstrain).
// The nominal strain rises from limstrain(1) to limstrain(2) > limstrain(1).
// success: 1 completed with buckling or growth found, -1 a load step not
// converged or the load steps or growth steps exhausted, -2 trivial
// solution, -3 a growth step not converged; 0 with zero strains for input
// refused before any step (a sublaminate outside plies 1..nplies, no
// increment, strain limits not finite or not rising, a zero or undefined
// relstrain, epsbucklin <= 0: no buckling as the strain rises), and 0 with a
// note when neither buckling nor growth was found up to limstrain(2).
// strains := relstrain(1) * (epsbucklin, buckling strain of the nonlinear
// path, strain at the onset of growth). A load step marked buckled by the
// step control that returns to the flat state takes the mark back and is
// solved again with the perturbing force, so that fine load steps reach the
// growth strain of coarse ones.
void DelaminationGrowthFromBuckling(Real* success, Real* strains, const Real* epsbucklin, const Real* mode,
                                    const Real* limstrain, const Real* relstrain, const Real* plyelastic,
                                    const Real* plyorientation, const Real* plythickness,
                                    const Real* delamination, const Int* sublamstack, const Real* kmd,
                                    const Real* gamma, const Real* width, const Real* radius, const Int* ninc,
                                    const Int* nprec, const Int* nplies);

// Bounds of the loops that the growth analysis would otherwise run without
// end: load steps (a stalled load increment) per load increment asked for and
// in addition, and growth steps of the delamination (one that cannot reach its
// size limits; 20000 steps of 1.001 enlarge a semi-axis e^20 times).
inline constexpr Long kDg8LoadStepsPerIncrement = 10;
inline constexpr Long kDg8ExtraLoadSteps = 1000;
inline constexpr Int kDg8MaxGrowthSteps = 20000;

}  // namespace qw
