// Consistency of the box-beam records before an analysis.
#pragma once

namespace qw::box {

// Throws Abort naming the first fault when the records do not describe a
// section the analysis can read: no wall, a count past its table, a wall count
// other than flanges + cells - 1, a flange number outside 1..ig.
void check_section_records();

}  // namespace qw::box
