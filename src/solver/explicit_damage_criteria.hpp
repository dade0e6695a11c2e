// Failure criteria and bilinear damage evolution of the nine modes of the
// explicit continuum damage routine (one point).
#pragma once

#include <array>

#include "core/native.hpp"

namespace qw::explicit_damage {

using Nine = std::array<Real, 9>;

// What the criteria see of one point; indices of the arrays are mode - 1.
struct ModeInputs {
  Int family = 0;           // criterion_flag
  Nine xi{};                // thresholds
  Nine effort{}, deg_ctrl{}, s_ctrl{};
  std::array<Real, 6> effort6{};   // cyclic order
  Nine strainx0{}, strainx1{}, gc{};
  std::array<Real, 6> a_shear{};
  std::array<Real, 3> sigc_end{};
  std::array<Real, 3> c0_diag{};   // undamaged normal stiffness of directions 1-3
  std::array<Real, 3> length{};    // characteristic lengths of directions 1-3
  Real g12 = 0.0;
};

// State entries of one point, 1-based (entry 0 unused).
using PointState = std::array<Real, 83>;

// New mode damages r and damage limits dlim from the old mode damages r_old;
// reads the stored onset and final strains of damaged modes from oldst and
// writes entries 46-82 of newst as the modes initiate.
void EvolveModeDamage(const ModeInputs& in, const Nine& r_old, const PointState& oldst, PointState& newst, Nine& r,
                      Nine& dlim);

}  // namespace qw::explicit_damage
