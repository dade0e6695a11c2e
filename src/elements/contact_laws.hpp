// Closed-form laws of a rigid impactor pressed into a laminate: Hertzian
// contact radius, indentation depth and contact stiffness, the contact law
// whose root is the contact force of an increment, the nearest-element search
// of the impactors and the Hugoniot elastic limit.
//
// The laws take their inputs as a real vector `args(numargs)` whose positions
// are fixed per routine. A vector too short for what the selected flag reads
// records level -2 and gives zero outputs.
#pragma once

#include "core/native.hpp"

namespace qw {

// Contact flags of the radius and stiffness laws.
inline constexpr Int kContactHertz = 0;
inline constexpr Int kContactHertzPlainTarget = 1;
inline constexpr Int kContactPowerUnloading = 2;
inline constexpr Int kContactCylinder = 6;

// args = (F, E*, R, L): flags 0-4 Hertz sphere (3F R / 4E*)^(1/3), 5-6 the
// half width sqrt(4F R / (pi L E*)) of a cylinder strip; other flags record
// level -3 and give kHuge.
Real ContactRadius(const Real* args, const Int* cdflag, const Int* numargs);

// args = (F, R, E*, d): flag 0 Hertz (9F^2 / (16 R E*^2))^(1/3), 1 flat
// punch F / (2 R E*), 2 pi d / 2; other flags record level -3 and give kHuge.
Real ContactDepth(const Real* args, const Int* cdflag, const Int* numargs);

// Contact stiffness k and effective modulus eeff from args(1..13) (positions
// and the entries each flag reads in contact_law_args.hpp); flags 4, 5 and
// unknown ones record level -3 and leave k as passed.
void ContactStiffness(const Real* args, const Int* csflag, Real* k, Real* eeff, const Int* numargs);

// Residual fx = k delta^p - xold of the contact force xold and its derivative
// (args positions in contact_law_args.hpp); the argument list is that of a
// bdsafe procedure (clflag its selector).
void ContactLaw(Real* fx, Real* dfx, const Real* xold, const Real* args, const Int* numargs, const Int* clflag);

// Records, per impactor column of dprops(12, nimp), the element nearest to
// the point coord(3) (label in row 5, distance in row 6, always together) and
// half its lengths elemlength(3) (absent: not written). Row 5 holding
// kNothingRecorded marks a column where no element is recorded yet.
inline constexpr Real kNothingRecorded = 0.0;
void ContactArea(Real* dprops, const Real* coord, const Int* noel, const Int* nimp, const Real* elemlength);

// yc (1 - nu) / (1 - 2 nu)^2; records -2 and returns 0 outside -1 < nu < 0.5.
Real GetHugonoitElasticLimit(const Real* yc, const Real* nu);

}  // namespace qw
