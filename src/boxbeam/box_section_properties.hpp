// Stiffness and mass properties of the box-beam section (steps of the section
// analysis; results in `boxdata::quer`, blocks in the cross-section report).
#pragma once

#include "boxbeam/box_section_call.hpp"

namespace qw::box {

// Axial stiffness, mass per length, the stiffness and mass centres.
void stiffness_and_mass_centres(SectionCall& call);

// Second moments of stiffness about the stiffness centre, mass moments about
// it, and the polar mass moment about the mass centre.
void second_moments(SectionCall& call);

// The principal axis angle and the principal bending stiffnesses.
void principal_axes(SectionCall& call);

// Mass moments about axes through the shear centre parallel to the principal axes.
void mass_moments_about_shear_centre(SectionCall& call);

}  // namespace qw::box
