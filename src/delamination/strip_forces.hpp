// Force distribution in a specimen with one rectangular delamination: the
// clean strips beside the delaminated strip, the force that buckled
// sublaminates shed into them, and the equivalent end displacement.
//
// Forces are per unit width in the load direction x; compression is negative.
#pragma once

#include "core/native.hpp"

namespace qw {

// Forces per width of the left and right clean strips (widths wl, wr) when the
// delaminated strip of width 2b and offset e carries nsub of the laminate force
// n11 over the specimen width w.
void MomentumBalance(const Real* n11, const Real* nsub, const Real* b, const Real* wr, const Real* wl,
                     const Real* w, const Real* e, Real* n_left, Real* n_right);

// Redistributes the force that buckled sublaminates shed (their forces nsub1in,
// nsub2in above their own shares forces(2,1), forces(3,1)) over the clean
// strips and the sublaminates; r_in (absent: 0) is the post-buckling stiffness
// factor. width is not used.
void ForceTransfer(const Real* abd, const Real* abdsub, const Real* forces, const Real* nsub1in,
                   const Real* nsub2in, const Real* width, const Real* leftwidth, const Real* rightwidth,
                   const Real* damagewidth, const Real* w, const Real* e, Real* nleft_m, Real* nright_m,
                   Real* nsub1, Real* nsub2, Real* deltadof, Real* ie1_delta, Real* ie2_delta, const Real* r_in);

// End displacement of the delaminated length 2a from the clean strips' force
// ratios (strip widths l and r). deltadof is not used.
void EquivDisp(const Real* abd, const Real* a, const Real* b, const Real* width, const Real* dof,
               const Real* deltadof, const Real* nleft, const Real* nright, const Real* l, const Real* r,
               Real* deltax);

namespace strip {

// sqrt(((nl/a11/eps)^2 p + (nr/a11/eps)^2 q) / (width - wdamage)): the strain
// ratio of the clean strips (widths p and q) weighted by their widths.
Real StripStrainRatio(Real nl, Real nr, Real a11, Real eps, Real p, Real q, Real width, Real wdamage);

}  // namespace strip
}  // namespace qw
