// Consistency of the box-beam records before an analysis.
#pragma once

#include <string>

#include "core/native.hpp"

namespace qw::box {

// Throws Abort naming the first fault when the records do not describe a
// section the analysis can read: no wall, a count past its table, a wall count
// other than flanges + cells - 1, a wall or cell naming a flange never given.
void check_section_records();

// Throws Abort with "Box-beam section records are not usable: <what>.".
[[noreturn]] void refuse_records(const std::string& what);

// Refuses the records when `flange` is not among the flanges given (1 to the
// flange count): "<item> flange 7, but only flanges 1 to 4 are given", item
// naming the wall or cell and how it names the flange ("wall 4 joins").
void need_flange(const std::string& item, Int flange);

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
