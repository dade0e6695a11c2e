// Energy release rates of cracks under tension: a fibre crack in one ply and
// the delamination that grows from it.
#pragma once

#include "core/native.hpp"

namespace qw {

// serr_f_t := (sigma11_ply sqrt(pi b_crack))^2 / props(1). gic is not used;
// nprops < 1 records error -2 and gives 0.
void fiber_tension_lefm(const Real* sigma11_ply, const Real* b_crack, const Real* gic, const Int* nprops,
                        const Real* props, Real* serr_f_t);

// Energy released when the in-plane stress component dir (1 along, 2 across
// the principal direction, 3 shear) of a ply under dof_r(1:3) with membrane
// stiffness a_r is released, per front (one front when outer is 1, else two).
// a_dmg, b_dmg and delta_angle are not used; dir outside 0..3 records error -2
// and gives 0.
void sERR_delaTension(const Real* dof_r, const Real* a_r, const Real* a_dmg, const Real* b_dmg,
                      const Real* l_crack_proj, const Real* delta_angle, Real* serr_d_t, const Int* dir,
                      const Int* outer);

}  // namespace qw
