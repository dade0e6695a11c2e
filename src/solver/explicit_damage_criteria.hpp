// Failure criteria and bilinear damage evolution of the nine modes of the
// explicit continuum damage routine (one point).
#pragma once

#include "core/native.hpp"
#include "core/small_matrix.hpp"
#include "solver/explicit_damage_state.hpp"

namespace qw::explicit_damage {

// What the criteria see of one point; the nine-value vectors are indexed by
// mode, the others by component or direction.
struct ModeInputs {
  Int family = 0;           // criterion_flag
  Vec<9> xi;                // thresholds
  Vec<9> effort, deg_ctrl, s_ctrl;
  Vec<6> effort6;           // cyclic order
  Vec<6> trial6;            // trial stress, cyclic order
  Vec<9> kink_strength;     // strengths of the fibre kinking, weakened as the thresholds are
  Vec<9> strength;          // stress of each mode's own onset
  Vec<9> strainx0, strainx1, gc;
  Vec<6> a_shear;
  Vec<3> sigc_end;
  Vec<3> c0_diag;           // undamaged normal stiffness of directions 1-3
  Vec<3> length;            // characteristic lengths of directions 1-3
  Real g12 = 0.0;
};

// The direction whose crack-band length regularises mode z: its own for the
// normal modes, 2 for shear 12 and 31, 3 for shear 23.
constexpr Int LengthDirection(Int z) { return z <= 6 ? (z + 1) / 2 : (z == 8 ? 3 : 2); }

// New mode damages r and damage limits dlim from the old mode damages r_old;
// reads the stored onset and final strains of damaged modes from oldst and
// writes the entries from kOnsetStrain on of newst as the modes initiate.
void EvolveModeDamage(const ModeInputs& in, const Vec<9>& r_old, const OldState& oldst, const NewState& newst,
                      Vec<9>& r, Vec<9>& dlim);

}  // namespace qw::explicit_damage
