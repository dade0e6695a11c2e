// Stresses rotated about an arbitrary axis, tractions on rotated planes, and
// the plane-angle conversion of the solver layer. Angles are radians.
#pragma once

#include <cmath>

#include "core/native.hpp"

namespace qw {

// The stress in the axes turned by theta_r about nrot (R^T S R), as a Voigt
// (soutflag 1), cyclic (2) or Nye (absent or other) vector. nrot is a
// direction: any non-zero length turns about its unit vector; a zero or
// non-finite axis records error -2 and gives NaN (here and in the traction
// below).
void GetRotatedStresses(Real* sv, const Real* theta_r, const Real* nrot, const Real* s11,
                        const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                        const Real* s23, const Int* soutflag);

// The traction on face 1, 2 or 3 (tflag; absent means 3) of the turned axes.
void GetTVectorFromArbitraryRotation(Real* tv, const Real* theta_r, const Real* nrot, const Real* s11,
                                     const Real* s22, const Real* s33, const Real* s12,
                                     const Real* s13, const Real* s23, const Int* tflag);

// (normal, shear along axis 1, shear in the 2-3 plane) tractions on the plane
// parallel to the fibres turned by theta_r about axis 1 from the 1-2 plane.
// Inline: the plane searches evaluate it for every plane they look at.
inline void GetTVectorOnRotatedXYPlane(Real* tv, const Real* theta_r, const Real* s22, const Real* s33,
                                       const Real* s12, const Real* s13, const Real* s23) {
  const Real c = std::cos(*theta_r), s = std::sin(*theta_r);
  tv[0] = *s33 * c * c + *s22 * s * s - 2.0 * *s23 * s * c;
  tv[1] = c * *s13 - s * *s12;
  tv[2] = (c * c - s * s) * *s23 + (*s33 - *s22) * s * c;
}

// Angle (radians) of a principal direction of the plane stress (sa, sb, sab),
// 0.5 atan(2 sab / (sa − sb)), within ±45 degrees of axis a. A state that is
// hydrostatic in that plane (the quotient 0/0) has every direction principal
// and takes 0.
inline Real PrincipalPlaneAngle(Real sa, Real sb, Real sab) {
  if (sab == 0.0 && sa == sb) return 0.0;
  return 0.5 * std::atan(2.0 * sab / (sa - sb));
}

void GetPhiMeasuredFromXZPlane(Real* phixz, const Real* phixy, const Logical* clockwise);

}  // namespace qw
