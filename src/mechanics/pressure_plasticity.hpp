// Isotropic pressure-dependent elastic-plastic stress update (resins): a
// paraboloidal yield function f = svm^2 - a0 - a1 I1/3, the non-associated
// potential g = svm^2 + (alpha/9) I1^2 and a return mapping by repeated
// first-order corrections. The update traces its work to standard output.
#pragma once

#include <string>

#include "core/native.hpp"

namespace qw {

// What keeps a set (Et, Ec, G, nut, nuc, a0, a1, alpha) from describing an
// elastic-plastic body, as a sentence that names the constant ("Poisson
// ratio nut outside -1 < nu < 0.5"); empty when nothing does. A constant that
// is not finite, a modulus that is not positive or a Poisson ratio outside
// -1 < nu < 0.5 (an elastic stiffness that is singular or not positive
// definite), a0 not positive (a yield surface that does not hold zero stress:
// f(0) = -a0).
std::string plasticity_set_fault(const Real* props);

// Gradients (Nye order) of the yield function and of the plastic potential;
// a stress of 3 entries is (s11, s22, s12), of 4 (s11, s22, s33, s12), of 6
// the full Nye vector. The first nstress of the six derivatives are returned.
void getderivatef(Real* result, const Real* stressvector, const Int* nstress, const Real* a0, const Real* a1);
void getderivateg(Real* result, const Real* stressvector, const Int* nstress, const Real* alpha);

// The update of getstressfromplastitcity for a caller that has checked the
// set (plasticity_set_fault), the strains (finite) and props (8 values), and
// names itself in a refusal: empty, or why the return found no stress on the
// yield surface (then stress and ddsdde zero, neweqplasticstrain as it came,
// nothing recorded). Traces as getstressfromplastitcity (TraceGate silences).
std::string plasticity_update(Real* stress, Real* neweqplasticstrain, Real* ddsdde, const Real* stran,
                              const Real* dstran, const Real* props);

// 3D update (ntens 6, ndi 3, engineering shear strains): stress in/out,
// neweqplasticstrain in/out, ddsdde the derivative of the returned stress in
// the strain (engineering shear: G on the shear diagonal), the elastic
// stiffness in the elastic range. props(:) = (Et, Ec, G, nut, nuc, a0, a1,
// alpha); nprops and temp are not used. The return works with the stiffness
// on engineering shear strains, to which the gradients are conjugate: an
// isotropic set (G = E/2(1 + nu)) returns alike in any frame, radially with
// a1 = alpha = 0. The equivalent plastic strain grows by the norm
// sqrt(ep:ep) of the plastic strain tensor, the same in any frame.
// The return corrects until |f| is within 1e-12 of the terms of f (sigma_vm^2
// + a0 + |a1 I1/3|), at most 50 times, so that it ends alike in every stress
// unit. With alpha = 0 the mean stress stays that of the trial; a trial at
// whose mean stress the surface holds no Mises stress (beyond the apex)
// returns to the apex (-a0/a1 on the hydrostatic axis; tangent zero). With
// alpha > 0 each correction takes the gradients where it starts (a first-
// order return).
// A set that plasticity_set_fault finds unusable, or a return that does not
// reach the surface, is refused (level -2): stress and ddsdde zero,
// neweqplasticstrain as it came.
void getstressfromplastitcity(Real* stress, Real* neweqplasticstrain, Real* ddsdde, const Real* stran,
                              const Real* dstran, const Real* props, const Int* ntens, const Int* ndi,
                              const Int* nprops, const Real* temp, const Int* props_extent);

}  // namespace qw
