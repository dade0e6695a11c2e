// Consistency of the box-beam records before an analysis.
#pragma once

#include <string>

namespace qw::box {

// Throws Abort naming the first fault when the records do not describe a
// section the analysis can read: no wall, a count past its table, a wall count
// other than flanges + cells - 1, a flange number outside 1..ig.
void check_section_records();

// Throws Abort naming the flange, wall, cell or load when the section, though
// its records are consistent, cannot be analysed: a value that is not finite,
// a negative stiffness or mass, a wall of zero length, no axial stiffness at
// all, a cell of fewer than three flanges, a wall of a cell without shear
// stiffness, a cell that encloses no area. Reads the records only.
void check_section_values();

// Writes out the reports and throws Abort with "Box-beam section cannot be
// analysed: <what>.".
[[noreturn]] void refuse_section(const std::string& what);

}  // namespace qw::box
