// Axial and shear flows of the box-beam section and their strains (steps of
// the section analysis; results in `boxdata::kraft` and `epigam`, blocks in
// the cross-section report).
#pragma once

#include "boxbeam/box_section_call.hpp"

namespace qw::box {

// Axial forces and strains of the flanges, axial flows and strains of the walls.
void axial_flows_and_strains(SectionCall& call);

// The wall terms of the shear-flow systems and the torque row's coefficients.
void wall_terms(SectionCall& call);

// Shear flows at the start, middle and end of each wall and their strains,
// from the start flows solved for the actual loads.
void shear_flows_and_strains(SectionCall& call);

}  // namespace qw::box
