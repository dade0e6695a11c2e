// The per-element reference record (solver orientation angle of the first
// ply and two reference directions), its collection at the material points of
// the first step and the shared tables built from it, and the orientation
// angles they use.
#pragma once

#include "core/native.hpp"

namespace qw {

// Collects, in the work lists `ind`, the element label and its 7-value
// reference record (first visit with layid 1) and the (label, section point)
// pair (unless nextid is -1 or 2). t is accepted and not used.
void GetElementRefOrientation(Int* istatus, const Int* ind, const Real* t, const Real* tdirect,
                              const Real* plyorientation, const Int* noel, const Int* kspt, const Int* layid,
                              const Int* secid, const Int* nplies, const Int* nsec, const Int* nextid);

// Builds elementdata.elemreforientation, elementdata.elemindices and
// sectiondata.nsectionpoints from the work lists `ind` and releases them.
void GetElementReferenceData(Int* nshell, Int* ierror, const Int* ind);

// The solver's in-plane orientation angle (degrees) of rm: from the global x
// axis projected onto the plane of tdirect(:, 1), tdirect(:, 2), positive
// towards the projected y axis.
Real GetABQElementOrientation(const Real* rm, const Real* tdirect);

// The signed angle (radians) from r12 to so, positive counterclockwise about nvector.
void GetSectionRefOrientation(Real* theta, const Real* so, const Real* nvector, const Real* r12);

}  // namespace qw
