// Isotropic pressure-dependent elastic-plastic stress update (resins): a
// paraboloidal yield function f = svm^2 - a0 - a1 I1/3, the non-associated
// potential g = svm^2 + (alpha/9) I1^2 and a return mapping by repeated
// first-order corrections. The update traces its work to standard output.
#pragma once

#include "core/native.hpp"

namespace qw {

// Gradients (Nye order) of the yield function and of the plastic potential;
// a stress of 3 entries is (s11, s22, s12), of 4 (s11, s22, s33, s12), of 6
// the full Nye vector. The first nstress of the six derivatives are returned.
void getderivatef(Real* result, const Real* stressvector, const Int* nstress, const Real* a0, const Real* a1);
void getderivateg(Real* result, const Real* stressvector, const Int* nstress, const Real* alpha);

// 3D update (ntens 6, ndi 3, engineering shear strains): stress in/out,
// neweqplasticstrain in/out, ddsdde the derivative of the returned stress in
// the strain (engineering shear: G on the shear diagonal), the elastic
// stiffness in the elastic range. props(:) = (Et, Ec, G, nut, nuc, a0, a1,
// alpha); nprops and temp are not used. The return works with the stiffness
// on engineering shear strains, to which the gradients are conjugate: an
// isotropic set (G = E/2(1 + nu)) returns alike in any frame, radially with
// a1 = alpha = 0. The equivalent plastic strain grows by the norm
// sqrt(ep:ep) of the plastic strain tensor, the same in any frame.
void getstressfromplastitcity(Real* stress, Real* neweqplasticstrain, Real* ddsdde, const Real* stran,
                              const Real* dstran, const Real* props, const Int* ntens, const Int* ndi,
                              const Int* nprops, const Real* temp, const Int* props_extent);

}  // namespace qw
