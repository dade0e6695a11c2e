// Energy balance of a specimen with one rectangular delamination (half-length
// a along the load, half-width b) and the energy release rates of its growth
// in length and in width.
#pragma once

#include <string_view>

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
// Optional: e_in (0), da_in (kDefaultLengthStep), db_in (kDefaultWidthStep),
// buckfactor_in (1), r_in (0). A step left out that is not small against the
// half-length a or half-width b it perturbs records error -2 and gives zero
// rates.
void EnergyReleaseRate(const Real* dof, const Real* abd, const Real* abdsub, const Real* a, const Real* b,
                       const Real* width, const Real* length, const Real* areaclean, const Real* forcecases,
                       Real* gx, Real* gy, Real* gy_left, Real* gy_right, const Real* e_in, const Real* da_in,
                       const Real* db_in, const Real* buckfactor_in, const Real* r_in);

// Growth steps of a caller that gives none (lengths in millimetres: the host's
// defaults). A default step is used only where it is small against the
// delamination dimension it perturbs, at most kSmallStepFraction of it.
inline constexpr Real kDefaultLengthStep = 1.0;
inline constexpr Real kDefaultWidthStep = 0.1;
inline constexpr Real kSmallStepFraction = 0.1;

// Whether the default `step` of `argument` is small against `dimension`;
// otherwise records error -2 naming the routine and the argument to give.
bool DefaultStepIsSmall(Real step, Real dimension, std::string_view routine, std::string_view argument);

}  // namespace qw
