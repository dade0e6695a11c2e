// LaRC fibre criteria: the linear ratio s11/Xt in tension, fibre kinking
// under compression. Under compression the stress is turned by psi about the
// fibre into the kink plane and then by the misalignment angle phi about the
// new axis 3; the index is quadratic in the tractions on the kink plane (face
// 2 of the misaligned axes), with friction coefficients from the fracture
// angle a0 of pure transverse compression.
//
// Optional arguments may be absent (nullptr): a0 53 degrees, sainc 5 degrees,
// gsflag 0 (stepped scan; 1 golden-section search), fcl 0 (a non-zero fcl
// switches the kinking evaluation off: compression then gives 0).
#pragma once

#include "core/native.hpp"

namespace qw {

// Kink plane searched over psi in [0, pi] with step (or final bracket width)
// sainc degrees; a scan needs at most 200 angles, a step that would take more
// (or never ends: zero, negative, undefined) records error -2 and gives 0.
void FBLaRC05(Real* rfb, const Real* s11, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
              const Real* s23, const Real* xt11, const Real* xc11, const Real* xt22, const Real* xc22,
              const Real* x12, const Real* g12, const Real* a0, const Real* sainc, const Int* gsflag,
              const Int* fcl);

// As FBLaRC05 with in-situ strengths x_is (Xt, Yt, Zt, Xc, -, -, S12, S13,
// S23; a zero or absent entry falls back to the standard value) and
// strengths blended by the misalignment angle. Compression up to half the
// compression strength gives 0.
void FBLaRC05_is(Real* rfb, const Real* s11, const Real* s22, const Real* s33, const Real* s12,
                 const Real* s13, const Real* s23, const Real* xt11_std, const Real* xc11_std,
                 const Real* xt22_std, const Real* x23_std, const Real* x12_std, const Real* g12, const Real* a0,
                 const Real* sainc, const Int* gsflag, const Int* fcl, const Real* x_is);

// Kink plane from the principal direction of the transverse stresses (psi 0
// when they are equal and unsheared); gc = (GIc, GIIc) gives the toughness
// ratio of the matrix-tension branch, 0.35 without it.
void FBLaRC04(Real* rfb, const Real* s11, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
              const Real* s23, const Real* xt11, const Real* xc11, const Real* xt22, const Real* xc22,
              const Real* x12, const Real* e11, const Real* e22, const Real* g12, const Real* nu12,
              const Real* gc, const Real* a0, const Int* fcl);

}  // namespace qw
