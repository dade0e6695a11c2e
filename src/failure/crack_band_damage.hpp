// Crack-band damage of a matrix fracture plane: a plane containing the fibre
// axis, turned by phi (radians) about it, with its tractions (normal, shear
// along the fibre, transverse shear) and an equivalent strain that counts the
// normal strain only in opening.
#pragma once

#include "core/native.hpp"

namespace qw {

// Equivalent strain of the fracture plane at phi for the strain evoigt (Voigt
// order, tensorial shear): the norm of the plane's strain vector, its normal
// part counted only in opening.
Real FracturePlaneStrain(Real phi, const Real* evoigt);

// Damage d of the fracture plane props(1) for mode 3 (mode 0 gives 0). The
// state sdv (all -1 before the first evaluation) keeps the onset strain, the
// onset traction norm, the mixed-mode fracture energy from props(2..5) and the
// final strain. d is not bounded. A plane that carries no strain (its
// equivalent strain is 0) is undamaged: d = 0, and its state is left as it
// came, so a plane not yet started takes its onset where its own strain first
// opens. Needs nsdv >= 4 and nprops >= 5.
void BogenfeldDegradation(Real* d, Real* sdv, const Real* svoigt, const Real* evoigt, const Real* charelemlength,
                          const Real* props, const Int* mode, const Int* nsdv, const Int* nprops);

// Damage w_matrixmode of the fracture plane at phirad (stress and strain in
// Nye order) with its onset values epsi, sigi, gmix and final strain epsu set
// at the first evaluation (while epsi is not above 0), and the ratios of the
// degraded to the undamaged stresses in dsix(2..6) (1 for a normal entry and
// 1 - w_matrixmode for its shear entry where the undamaged stress is 0).
void FalzonDegradationParameters(const Real* stressela, const Real* strain, const Real* phirad, Real* dsix,
                                 Real* epsi, Real* epsu, Real* sigi, Real* gmix, Real* w_matrixmode, const Real* gc,
                                 const Real* charelemlength);

}  // namespace qw
