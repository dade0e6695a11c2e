// In-situ strengths of a ply embedded in a laminate.
#pragma once

#include "core/native.hpp"

namespace qw {

// ys = (transverse tensile, in-plane shear) strength in situ: each the larger
// of its thin-ply value (fracture mechanics, falling with the thickness t) and
// its thick-ply value (the factors 1.12 sqrt(2) and sqrt(2) on xt22 and x12),
// so each switches where the two meet. tlim is accepted and not read.
// elastic = (E11, E22, nu12, G12), gxc = (GIc, GIIc).
void InSituLaRC04(Real* ys, const Real* elastic, const Real* gxc, const Real* xt22, const Real* x12, const Real* t,
                  const Real* tlim);
// Compressive strength of a ply loaded at theta degrees to its fibres: the
// smaller of the fibre and the Puck matrix (modes B and C) strengths.
// gp(2) and gp(4) are the inclination parameters p_parallel^c and p_perp^c.
void InSituPuckPS(Real* xc, const Real* xc11, const Real* xc22, const Real* x12, const Real* theta, const Real* gp);
// ys = (xt22, ilss) raised by the ply-angle change dtmin_d (degrees) and the
// thickness ratio tratio; atod defaults to (1.3, 0.7, 0.0, 1.0).
void InSituChangLessard(Real* ys, const Real* xt22, const Real* ilss, const Real* tratio, const Real* dtmin_d,
                        const Real* atod);

}  // namespace qw
