// Energy balance of a specimen with one rectangular delamination (half-length
// a along the load, half-width b) and the energy release rates of its growth
// in length and in width.
#pragma once

#include "core/native.hpp"

namespace qw {

// Energy, force per width and buckling state of one sublaminate over the
// delaminated strip (area 4 a_el b_el) under dof_in; forces(1) is its own force
// under dof_in. Optional: buckfactor_in (1), r_in (0, the post-buckling
// stiffness factor).
void EnergySublaminat(const Real* abd_in, const Real* dof_in, const Real* a_el, const Real* b_el,
                      const Real* forces, Real* energy, Real* nsub, Logical* bstatus, const Real* buckfactor_in,
                      const Real* r_in);

// Energy release rates of growth in length (gx), in width on both sides (gy),
// on the left (gy_left) and on the right (gy_right). areaclean is not used.
// Optional: e_in (0), da_in and db_in (kDefaultStepFraction of the half-length
// a and of the half-width b they grow: a model gives the same rates in any
// length unit), buckfactor_in (1), r_in (0). Steps given are used as they are.
// A rate whose step forward would take the delamination past a buckling size
// of a sublaminate or past the specimen's edge is the one-sided quotient over
// the step back, while that stays on the state's side and above 0. An
// unloaded specimen (dof all 0) releases nothing: all rates 0.
void EnergyReleaseRate(const Real* dof, const Real* abd, const Real* abdsub, const Real* a, const Real* b,
                       const Real* width, const Real* length, const Real* areaclean, const Real* forcecases,
                       Real* gx, Real* gy, Real* gy_left, Real* gy_right, const Real* e_in, const Real* da_in,
                       const Real* db_in, const Real* buckfactor_in, const Real* r_in);

// The growth step of a caller that gives none, as a fraction of the
// half-length or half-width it grows.
inline constexpr Real kDefaultStepFraction = 1e-4;

}  // namespace qw
