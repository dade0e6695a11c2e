// The library's own material points under the USERMAT convention: one call
// of the point in 3D, as `abq_umat_to_ansys_usermat` makes it, except in
// plane stress (ndirect 2, ncomp 3), where the face searches the thickness
// strain at which the point's normal stress sigma33 vanishes.
//
// Each trial of the search runs the point from the increment's starting
// stress, state and energy `sedel`, with the increment's thickness strain
// as the unknown (the USERMAT list gives no thickness strain at the start, so
// the point starts from eps33 = 0): for a point whose stress follows from the
// total strain it is the total thickness strain, for one that updates
// incrementally the increment's. The first trial is at the thickness strain
// that the point's stiffness at zero strain (the failure state of the
// increment's start, no criterion met) gives the in-plane strain under
// sigma33 = 0, so that a point that plane stress leaves on its branch is
// answered on it, although a trial nearer plane strain would fail it; where
// the plane-stress state fails the point, the search goes on on the failed
// branch. The face keeps what the trial that meets
// |sigma33| <= 1e-8 x max(largest stress component, largest direct stiffness x
// largest strain) left (state, energy, the error record), and returns its
// stress (sigma11, sigma22, sigma12), its tangent condensed by the 33
// component and the thickness strain found in `epszz`. When no thickness strain within the
// face's trials meets the tolerance, the trial nearest to it is kept, keycut
// is 1 and a note names `routine`.
#pragma once

#include <string_view>

#include "solver/convention_adapters.hpp"

namespace qw {

void usermat_face(UmatRoutine law, std::string_view routine, QW_USERMAT_PARAMETERS);

}  // namespace qw
