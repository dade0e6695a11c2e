// The on-axis stiffness terms of an orthotropic ply, inline: the material-point
// routines build a stiffness at every call, and with the terms in view the
// compiler overlaps their divisions with the stress product that follows.
//
// Nye order (11, 22, 33, 12, 13, 23), reduced to (11, 22, 33, 12) for ntens 4
// and (11, 22, 12) for ntens 3, engineering shear strain.
#pragma once

#include <algorithm>
#include <cmath>

#include "core/array_view.hpp"
#include "core/native.hpp"

namespace qw {

// The nine engineering constants with the minor Poisson ratios beside them.
struct Orthotropic {
  Real e1, e2, e3, nu12, nu13, nu23, g12, g13, g23;
  Real nu21, nu31, nu32;
};

// From the elastic constants vector (E1, E2, E3, nu12, nu13, nu23, G12, G13,
// G23), the minor ratios derived.
inline Orthotropic orthotropic(const Real* props) {
  const auto p = vec(props, 9);
  Orthotropic o{p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8), p(9), 0.0, 0.0, 0.0};
  o.nu21 = o.nu12 * o.e2 / o.e1;
  o.nu31 = o.nu13 * o.e3 / o.e1;
  o.nu32 = o.nu23 * o.e3 / o.e2;
  return o;
}

inline bool is_nye_dimension(Int ntens) { return ntens == 3 || ntens == 4 || ntens == 6; }

// Position of the in-plane shear in a reduced matrix.
inline Int nye_shear_position(Int ntens) { return ntens == 3 ? 3 : 4; }

// The 3D orthotropic stiffness terms (normal block, then the shear diagonal)
// into c (ntens 4 or 6), leaving the other entries as they are.
inline void put_3d_stiffness(MatView<Real> c, const Orthotropic& o, Int ntens) {
  const Real delta = (1.0 - o.nu12 * o.nu21 - o.nu23 * o.nu32 - o.nu13 * o.nu31 -
                      2.0 * o.nu12 * o.nu23 * o.nu31) / (o.e1 * o.e2 * o.e3);
  c(1, 1) = (1.0 - o.nu23 * o.nu32) / (o.e2 * o.e3 * delta);
  c(2, 2) = (1.0 - o.nu13 * o.nu31) / (o.e1 * o.e3 * delta);
  c(3, 3) = (1.0 - o.nu12 * o.nu21) / (o.e1 * o.e2 * delta);
  c(1, 2) = c(2, 1) = (o.nu21 + o.nu23 * o.nu31) / (o.e2 * o.e3 * delta);
  c(1, 3) = c(3, 1) = (o.nu31 + o.nu21 * o.nu32) / (o.e2 * o.e3 * delta);
  c(2, 3) = c(3, 2) = (o.nu32 + o.nu12 * o.nu31) / (o.e1 * o.e3 * delta);
  c(4, 4) = o.g12;
  if (ntens == 6) {
    c(5, 5) = o.g13;
    c(6, 6) = o.g23;
  }
}

// The plane-stress reduced terms (Q11, Q12 = Q21, Q22 and G12 on the shear
// diagonal), leaving the other entries as they are.
inline void put_plane_stress_stiffness(MatView<Real> c, const Orthotropic& o, Int ntens) {
  const Real q = 1.0 - o.nu12 * o.nu21;
  const Int a = nye_shear_position(ntens);
  c(1, 1) = o.e1 / q;
  c(1, 2) = c(2, 1) = o.nu12 * o.e2 / q;
  c(2, 2) = o.e2 / q;
  c(a, a) = o.g12;
}

// c := the whole ntens x ntens on-axis stiffness of GetNyeStiffnessMatrix for
// ntens 3, 4 or 6 (plane-stress terms for ntens 3 or when asked).
inline void put_nye_stiffness(Real* c, const Real* props, Int ntens, bool plane_stress) {
  // Cleared in pairs: a string store of this size starts slowly.
  const Int entries = ntens * ntens;
  for (Int k = 0; k + 1 < entries; k += 2) c[k] = c[k + 1] = 0.0;
  if (entries % 2 != 0) c[entries - 1] = 0.0;
  const Orthotropic o = orthotropic(props);
  if (ntens == 3 || plane_stress)
    put_plane_stress_stiffness(mat(c, ntens, ntens), o, ntens);
  else
    put_3d_stiffness(mat(c, ntens, ntens), o, ntens);
}

// qbar := the 3 x 3 plane-stress stiffness (11, 22, 12) of a ply whose fibre
// lies at dangle degrees, in the closed form of T^T Q T (T the
// engineering-strain transformation): every ply of a laminate needs it, so it
// is written out rather than formed by general products.
inline void put_offaxis_plane_stress_stiffness(Real* qbar, const Real* props, Real dangle) {
  const Real rangle = dangle * kDeg2Rad, c = std::cos(rangle), s = std::sin(rangle);
  const Orthotropic o = orthotropic(props);
  const Real q = 1.0 - o.nu12 * o.nu21;
  const Real q11 = o.e1 / q, q12 = o.nu12 * o.e2 / q, q22 = o.e2 / q, q66 = o.g12;
  const Real c2 = c * c, s2 = s * s, c2s2 = c2 * s2, c4s4 = c2 * c2 + s2 * s2, cs = c * s;
  const Real along = q11 - q12 - 2.0 * q66, across = q22 - q12 - 2.0 * q66;
  auto Q = mat(qbar, 3, 3);
  Q(1, 1) = q11 * c2 * c2 + 2.0 * (q12 + 2.0 * q66) * c2s2 + q22 * s2 * s2;
  Q(2, 2) = q11 * s2 * s2 + 2.0 * (q12 + 2.0 * q66) * c2s2 + q22 * c2 * c2;
  Q(1, 2) = Q(2, 1) = (q11 + q22 - 4.0 * q66) * c2s2 + q12 * c4s4;
  Q(3, 3) = (q11 + q22 - 2.0 * q12 - 2.0 * q66) * c2s2 + q66 * c4s4;
  Q(1, 3) = Q(3, 1) = (along * c2 - across * s2) * cs;
  Q(2, 3) = Q(3, 2) = (along * s2 - across * c2) * cs;
}

}  // namespace qw
