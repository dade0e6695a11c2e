// Return mapping of isotropic von Mises plasticity in plane stress: the
// stress (s11, s22, s12) with engineering shear and s33 = 0 throughout, the
// thickness strain left free. The update is the backward-Euler projection
// sigma = (Q^-1 + dgamma P)^-1 Q^-1 trial, solved by a Newton iteration on the
// plastic multiplier dgamma, so that after the return the Mises stress equals
// the yield stress at the new equivalent plastic strain; the tangent is its
// exact derivative.
#pragma once

#include <functional>

#include "core/native.hpp"
#include "core/small_matrix.hpp"

namespace qw {

struct PlaneStressReturn {
  Vec<3> stress;
  Vec<3> plastic_strain;                 // increment, engineering shear
  Mat<3> tangent;
  Real deqpl = 0.0;                      // equivalent plastic strain increment
  Real syield = 0.0;                     // yield stress at the new plastic strain
  bool converged = false;
};

// hardening(strain, yield, slope): the yield stress and its slope at an
// equivalent plastic strain. Q is the isotropic plane-stress stiffness the
// trial stress was formed with; syiel0 and hard0 the table values at eqplas.
// The iteration stops as soon as a residual falls below tolerance * syiel0,
// or after `limit` iterations.
PlaneStressReturn mises_plane_stress_return(const Vec<3>& trial, const Mat<3>& Q, Real eqplas, Real syiel0,
                                            Real hard0, const std::function<void(Real, Real&, Real&)>& hardening,
                                            Int limit, Real tolerance);

}  // namespace qw
