// Report blocks of the box-beam section analysis that echo its input and
// lay out its tables (cross-section report; nothing when it is not written).
#pragma once

#include "core/native.hpp"

namespace qw::box {

// Flange, wall and cell tables of the input.
void write_input_echo();
// The loads and the title of the results.
void write_loads(Real qx, Real qy, Real qz, Real mx, Real my, Real mz);
// Three bending stiffnesses under a title ending in its colon.
void write_stiffness_moments(const char* title, Real dyy, Real dzy, Real dzz);
// The polar mass moment with the point it is taken about.
void write_polar_moment(const char* about, Real itt);
// Heading of a table of flows at the start, middle and end of each wall and their strains.
void write_flow_heading(const char* flows, const char* strains, const char* const titles[6]);
void write_flow_row(Int k, Real a0, Real a1, Real a2, Real b0, Real b1, Real b2);

}  // namespace qw::box
