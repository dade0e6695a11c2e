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
// component and the thickness strain found in `epszz`.
//
// A point whose failure, decided within a call, changes that call's stress
// has two branches of sigma33 in the thickness strain, and where the start's
// branch fails the point at its plane-stress state, the failed branch's
// plane-stress state may lie where the start's branch fails nothing: then no
// thickness strain gives a call consistent with itself. With the point's
// `failure` judgement, the face then takes the failure as judged at the
// start's branch's plane-stress state (the first trial) and answers the
// plane-stress state of the failed branch, searched again from the starting
// state with that judgement recorded (as a plane-stress layout that judges
// its intact plane-stress stress and degrades in the same call answers).
// When no thickness strain within the face's trials meets the tolerance on
// either branch, the trial nearest to it is kept, keycut is 1 and a note
// names `routine`.
#pragma once

#include <string_view>

#include "solver/convention_adapters.hpp"

namespace qw {

// A point's failure judgement for the plane-stress search: from the state a
// call started from (`start`) and the state it left (`trial`), whether that
// call failed the point; if so, `judged` receives the starting state with
// that call's failure judgement recorded, from which every call of the point
// answers on the failed branch. nullptr for a point whose failure decided in
// a call never changes that call's stress.
using FailureJudgement = bool (*)(const Real* start, const Real* trial, Real* judged, Int nstatev);

void usermat_face(UmatRoutine law, std::string_view routine, FailureJudgement failure, QW_USERMAT_PARAMETERS);

}  // namespace qw
