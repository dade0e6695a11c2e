// The box-beam section analysis.
#pragma once

namespace qw {

// Analyses the section held by the box-beam records: stiffness and mass
// properties, principal axes, axial and shear flows and strains, shear centre,
// twist rate and torsional stiffness, then the nodal forces; results go to the
// records and the reports. Throws Abort when the records do not describe a
// section (no walls, counts past the tables, flange numbers out of range) or
// a cell's consecutive flanges are not joined by a wall.
void GetEquivalentXSection();

}  // namespace qw
