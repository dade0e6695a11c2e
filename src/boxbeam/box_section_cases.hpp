// The load cases solved on the box-beam shear-flow systems (steps of the
// section analysis): two unit shear forces, the actual loads, a unit torque.
// An elimination that fails writes its failure block and throws, naming the
// section's singular shear-flow equations.
#pragma once

#include "boxbeam/box_section_call.hpp"

namespace qw::box {

// The shear centre, from unit shear forces along z* and y* (zero twist).
void shear_centre(SectionCall& call);

// The start flows of the walls under the actual loads and, for a closed
// section, the twist rate (t0(kw + 1)).
void solve_actual_loads(SectionCall& call);

// The torsional stiffness from a unit torque (closed sections; 0 for open
// ones).
void torsional_stiffness(SectionCall& call);

}  // namespace qw::box
