#include "solver/explicit_damage_criteria.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "failure/fibre_kinking.hpp"
#include "failure/matrix_action_plane.hpp"
#include "failure/matrix_larc.hpp"

namespace qw::explicit_damage {

namespace {

// Fracture-plane search handed to the fibre and matrix criteria.
constexpr Real kAngle0 = 53.0;      // degrees
constexpr Real kAngleInc = 4.0;     // degrees
constexpr Int kGoldenSearch = 1;

// Direction of mode z: 1-3 for the normal modes, 0 for shear.
constexpr Int Direction(Int z) { return z <= 6 ? (z + 1) / 2 : 0; }

// The shear modes acting with the normal modes of a direction; none (0) for
// the shear modes themselves.
constexpr std::array<Int, 2> Partners(Int z) {
  switch (Direction(z)) {
    case 1: return {7, 9};
    case 2: return {8, 7};
    case 3: return {9, 8};
    default: return {0, 0};
  }
}

// The stress components of effort6 that the criteria take after the normal
// stress of the mode.
struct Transverse {
  Real s22, s33, s12, s13, s23;
};

Transverse TransverseOf(const Vec<6>& e) { return {e(2), e(3), e(4), e(6), e(5)}; }

Int LastMode(Int family) {
  switch (family) {
    case 1: case 5: case 6: return 6;
    case 2: return 9;
    case 3: case 4: return 3;
    default: return 0;
  }
}

bool QuadraticFamily(Int family) { return family == 1 || family == 5; }

// The LaRC05 fibre index of the stress s (cyclic order) with the fibre
// stress s11 and the thresholds x (indexed by mode): the in-situ vector by
// name in the criterion's order (Xt, Yt, Zt, Xc, -, -, S12, S13, S23), the
// transverse shear strength S23 and, as the in-plane one that calibrates the
// kink misalignment, S13, the strength the index takes at zero misalignment
// (its blend is S13 cos^2 phi + S12 sin^2 phi), so that uniaxial fibre
// compression kinks at Xc in any unit system.
Real FibreKinkingIndex(const Vec<9>& x, const Vec<6>& s, Real s11, Real g12) {
  const Transverse t = TransverseOf(s);
  const Real xt = x(1), xc = x(2), yt = x(3), zt = x(5);
  const Real s12 = x(7), s23 = x(8), s13 = x(9);
  const Vec<9> in_situ{{xt, yt, zt, xc, 0.0, 0.0, s12, s13, s23}};
  const Int fcl = 0;
  Real rfb = 0.0;
  FBLaRC05_is(&rfb, &s11, &t.s22, &t.s33, &t.s12, &t.s13, &t.s23, &xt, &xc, &yt, &s23, &s13, &g12, &kAngle0,
              &kAngleInc, &kGoldenSearch, &fcl, in_situ.data());
  return rfb;
}

// A failure index with its degree of homogeneity in the stress: scaling the
// stress by s scales the index by s^degree, so an index fi >= 1 reached in one
// increment puts the onset at the stress divided by fi^(1 / degree).
struct Index {
  Real fi = 0.0;
  bool stored = true;    // the index goes to the state
  Real degree = 1.0;     // 2 for the indices that sum squared stress ratios
};

// Fibre compression of the families with the kinking index: a ratio below
// one half is taken as it is.
Index FibreCompressionIndex(const ModeInputs& in) {
  const Real ratio = std::fabs(in.effort(2) / in.xi(2));
  if (ratio < 0.5) return {std::max(ratio, 0.0)};
  // Kinking is a stress criterion: it takes the trial stress and the
  // strengths whether the inputs are strains or stresses.
  const Real kinking = FibreKinkingIndex(in.kink_strength, in.trial6, std::min(in.trial6(1), 0.0), in.g12);
  return kinking > ratio ? Index{kinking, true, 2.0} : Index{ratio};
}

// Failure index of mode z of an undamaged mode; the matrix criteria write
// their fracture-plane angles to newst.
Index FailureIndex(const ModeInputs& in, Int z, const NewState& newst) {
  const Int f = in.family;
  if (f == 2) {
    if (in.effort(z) == 0.0) return {0.0, false};
    return {std::sqrt(in.effort(z) * in.effort(z) / (in.xi(z) * in.xi(z))), false};
  }
  if (QuadraticFamily(f) && !(f == 5 && z == 2)) {
    const Real w = std::sqrt(in.a_shear(z));
    Real sum = std::pow(in.effort(z) / in.xi(z), 2);
    for (Int p : Partners(z)) sum += std::pow(w * in.effort(p) / in.xi(p), 2);
    return {std::sqrt(sum)};
  }
  if (z == 1) return {FibreKinkingIndex(in.xi, in.effort6, in.effort(1), in.g12)};
  if (z == 2) return FibreCompressionIndex(in);
  const Transverse t = TransverseOf(in.effort6);
  const Real yt = in.xi(3), yc = in.xi(4), s12 = in.xi(7), s23 = in.xi(8);
  Real rmc = 0.0;
  Real theta = -1.0;   // asks the criterion for the fracture-plane angle
  if (f == 3 && z == 3) {
    MCrckLaRC05(&rmc, &t.s22, &t.s33, &t.s12, &t.s13, &t.s23, &yt, &yc, &s12, &kAngle0, &theta, &kAngleInc,
                &kGoldenSearch);
    newst(kMatrixPlaneAngle) = theta;
    return {rmc, true, 2.0};
  }
  if (f == 4 && z == 3) {
    const Real s22 = in.effort(3);
    MCrckCamanho(&rmc, &s22, &t.s33, &t.s12, &t.s13, &t.s23, &yt, &yc, &s12, &s23, &theta, &kAngle0, &kAngleInc,
                 &kGoldenSearch);
    newst(kMatrixPlaneAngle) = theta;
  } else if (f == 6 && (z == 3 || z == 4)) {
    const Real s22 = in.effort(z);
    Int tcflag = 0;
    MCrckPuck(&rmc, &s22, &t.s33, &t.s12, &t.s13, &t.s23, &yt, &yc, &s12, &theta, nullptr, &kAngleInc,
              &kGoldenSearch, &tcflag);
    newst(z == 3 ? kMatrixPlaneAngle : kCompressionPlaneAngle) = theta;
  }
  return {rmc};   // family 6, modes 5 and 6: 0
}

struct Equivalent {
  Real strain = 0.0;
  Real stress_sum = 0.0;    // sum of the strain-stress products
  Real energy_sum = 0.0;    // sum of the toughness-weighted squared stresses
};

// Equivalent quantities of mode z from the mode and its shear partners.
Equivalent EquivalentOf(const ModeInputs& in, Int z) {
  Equivalent q;
  if (in.family == 2) {
    q.strain = std::fabs(in.deg_ctrl(z));
    return q;
  }
  const bool quadratic = QuadraticFamily(in.family);
  const Real a = quadratic ? in.a_shear(z) : 1.0;
  Real e2 = in.deg_ctrl(z) * in.deg_ctrl(z);
  q.stress_sum = in.deg_ctrl(z) * in.s_ctrl(z);
  q.energy_sum = in.gc(z) * in.s_ctrl(z) * in.s_ctrl(z);
  for (Int p : Partners(z)) {
    if (p == 0) continue;
    const Real product = in.deg_ctrl(p) * in.s_ctrl(p);
    e2 += a * in.deg_ctrl(p) * in.deg_ctrl(p);
    q.stress_sum += a * (quadratic ? std::fabs(product) : product);
    q.energy_sum += a * in.gc(p) * in.s_ctrl(p) * in.s_ctrl(p);
  }
  q.strain = std::sqrt(e2);
  return q;
}

// Damage at which the softening stress of mode z falls to the residual
// crushing stress of its direction.
Real DamageLimit(const ModeInputs& in, Int z, Real eps0, Real epsf) {
  const Int n = Direction(z);
  const Real k = eps0 * epsf * in.c0_diag(n) / (std::fabs(in.sigc_end(n)) * (epsf - eps0));
  return (epsf / (epsf - eps0) - k) / (1.0 - k);
}

Real BilinearDamage(Real eps0, Real epsf, Real epseq) { return epsf / (epsf - eps0) * (1.0 - eps0 / epseq); }

}  // namespace

void EvolveModeDamage(const ModeInputs& in, const Vec<9>& r_old, const OldState& oldst, const NewState& newst,
                      Vec<9>& r, Vec<9>& dlim) {
  r = Vec<9>::zero();
  for (Int z = 1; z <= 9; ++z) dlim(z) = 1.0;
  const Int last = LastMode(in.family);
  const bool quadratic = QuadraticFamily(in.family);
  for (Int z = 1; z <= last; ++z) {
    const Int n = Direction(z);
    Real d = r_old(z);
    if (r_old(z) <= 0.0) {
      const Index index = FailureIndex(in, z, newst);
      if (index.stored && z <= 6) newst(kFailureIndex, z) = index.fi;
      if (index.fi >= 1.0) {
        // Onset where the index reached 1: the trial strains and stresses
        // scaled back, whatever the increment overshot.
        const Real scale = std::pow(index.fi, 1.0 / index.degree);
        const Equivalent q = EquivalentOf(in, z);
        Real eps0 = q.strain / scale;
        Real epsf;
        Real sigeq = 0.0;
        if (in.family == 2) {
          // The crack band of the mode's own stress at onset, as the other
          // families take it (Gc / L under uniaxial stress, alike on any
          // path). A shear stress works on twice its tensorial strain.
          sigeq = std::fabs(in.s_ctrl(z)) / scale;
          const Real band_stress = z <= 6 ? sigeq : 2.0 * sigeq;
          epsf = 2.0 * in.gc(z) / (band_stress * in.length(LengthDirection(z)));
        } else {
          const Real length = in.length(n == 0 ? 1 : n);
          sigeq = q.stress_sum / (scale * scale * eps0);
          epsf = 2.0 * q.energy_sum / (scale * scale * sigeq * sigeq * std::fabs(sigeq) * length);
        }
        if (!(eps0 > 0.0 && std::isfinite(epsf))) {
          // The index reached 1 while the mode carries no strain (or no
          // stress) of its own, as a transverse mode under the Poisson
          // stress of a fibre strain with its own strain held at zero: a
          // law cannot soften from a zero strain (0/0 damage, an infinite
          // final strain). Its onset and final strain are then those of
          // the mode's own law, its strength on its modulus and the band
          // that holds its energy: finite, and the damage stays 0 while
          // the mode carries no strain. While undamaged the mode is
          // evaluated afresh in every increment, as any other, and takes
          // its onset where its own strain first opens: the limit of a
          // mode whose index reaches 1 on a small strain of its own once
          // a Poisson stress has brought it near its strength. Keeping
          // the values stored here would add that stress to the elastic
          // rise of the opening strain: a jump to twice the strength and
          // several times the energy as the Poisson stress passes it.
          eps0 = in.strainx0(z);
          epsf = in.strainx1(z);
          sigeq = in.strength(z);
        }
        epsf = std::max(epsf, 1.1 * eps0);
        newst(kOnsetStrain, z) = eps0;
        newst(kFinalStrain, z) = epsf;
        if (in.family != 2) newst(kOnsetStress, z) = sigeq;
        if (quadratic) dlim(z) = DamageLimit(in, z, eps0, epsf);
        d = BilinearDamage(eps0, epsf, q.strain);
      }
    } else {
      const Real eps0 = oldst(kOnsetStrain, z);
      const Real epsf = oldst(kFinalStrain, z);
      d = BilinearDamage(eps0, epsf, EquivalentOf(in, z).strain);
      if (quadratic) dlim(z) = DamageLimit(in, z, eps0, epsf);
    }
    r(z) = std::min(std::max({r_old(z), 0.0, d}), 1.0);
  }
}

}  // namespace qw::explicit_damage
