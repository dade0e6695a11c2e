// Continuum damage of an orthotropic ply stiffness (6 x 6, Voigt order 11, 22,
// 33, 23, 13, 12): Matzenmiller's damaged stiffness, stiffness damage from
// failure-mode damage, and damage applied in a rotated base.
#pragma once

#include "core/native.hpp"

namespace qw {

// propvec = (E1, E2, E3, G23, G13, G12, nu23, nu13, nu12); dnorm the damage
// of the three normal directions. The shear diagonal is 2 (1 - d) G: the
// matrix acts on tensorial shear strains.
void MatzenmillerDegradation(const Real* propvec, Real* c_deg, const Real* dnorm, const Real* d23, const Real* d13,
                             const Real* d12);

// w_stat (damage per stiffness quantity) from d_modes (damage per failure
// mode: 1-6 tension/compression of directions 1-3, 7 shear 12, 8 shear 23,
// 9 shear 13) through a fixed interaction matrix, summed (accumulation) or the
// largest term. With moduli (E1t, E1c, E2t, E2c, E3t, E3c, G23, G13, G12), vnu
// (nu23, nu13, nu12) and effort (signs pick tension or compression) all
// present, c_deg is the Matzenmiller stiffness of that damage; otherwise 0.
void DegradationFromModes(const Real* d_modes, Real* w_stat, const Logical* accumulation, Real* c_deg,
                          const Real* moduli, const Real* vnu, const Real* effort);

// csix turned by angle_r about axis 1, every component with an index equal to
// baseid scaled by 1 - d (nn = -1 keeps the normal-normal components), turned
// back.
void TensorDegradation(const Real* csix, Real* cdeg, const Real* angle_r, const Real* d, const Int* baseid,
                       const Int* nn);

}  // namespace qw
