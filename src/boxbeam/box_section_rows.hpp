// The coefficient rows of the box-beam shear-flow systems that every load
// case shares (steps of the section analysis).
#pragma once

#include "boxbeam/box_section_call.hpp"

namespace qw::box {

// Scales the torque row's wall coefficients by 1 over the largest of them.
void scale_torque_row(SectionCall& call);

// Flange rows: the equilibrium of the shear flows at each flange; builds the
// lists of walls starting from and ending at each flange.
void flange_rows(SectionCall& call);

// Cell rows: the compatibility of each closed circuit, scaled by 1 over the
// largest coefficient; builds the lists of walls along and against each
// circuit and twice its enclosed area. Throws Abort (after the report block)
// when two consecutive flanges of a circuit are joined by no wall.
void cell_rows(SectionCall& call);

}  // namespace qw::box
