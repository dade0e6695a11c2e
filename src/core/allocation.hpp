// Sizing and releasing the arrays of the shared records as a whole.
//
// The allocation routines create only what is not allocated and never resize:
// a change of size needs `deallocall` first. Every extent taken from an
// argument counts as max(0, argument). The status is always 0.
#pragma once

#include "core/native.hpp"

namespace qw {

// elemlist, elemkind (kelem), elemnodes (knodes, kelem), elemcurvatures (2, kelem),
// elemreforientation (7, kelem) and sectiondata::nsectionpoints (kelem).
void allocateelementdata(Int* istat, const Int* knodes, const Int* kelem);

// nodesmotion (kdof, knodes, kelem), nodalcoords (3, knodes, kelem),
// tnodalmatrices (3, 3, 8, kelem), tcurvmatrices (3, 3, kelem).
void allocatenodaldata(Int* istat, const Int* kdof, const Int* knodes, const Int* kelem);

// Raises ndmg to max(1, ndmg, kdmg); creates the initialisation marker, the six
// damage descriptors, dmgplane and the two buckling lists, each when it does
// not exist (created at 0); descriptors that exist keep their contents. The
// marker ends at 0.
void allocatedamagedata(Int* istat, const Int* kplies, const Int* ksec, const Int* kdmg);

// Releases the arrays of a job (job end). The arrival table, the merged
// temperatures, r_crit, i10, csvars, the error values and the work lists stay.
void deallocall(Int* istat);

}  // namespace qw
