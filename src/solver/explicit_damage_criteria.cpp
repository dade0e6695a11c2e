#include "solver/explicit_damage_criteria.hpp"

#include <algorithm>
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
constexpr Real kKinkShearStrength = 70.0;   // transverse and in-plane shear strength of the kinking index

// Direction (1-3, 0 for shear) and shear partners of each mode.
constexpr Int kDirection[9] = {1, 1, 2, 2, 3, 3, 0, 0, 0};
constexpr Int kPartners[9][2] = {{7, 9}, {7, 9}, {8, 7}, {8, 7}, {9, 8}, {9, 8}, {0, 0}, {0, 0}, {0, 0}};

Int LastMode(Int family) {
  switch (family) {
    case 1: case 5: case 6: return 6;
    case 2: return 9;
    case 3: case 4: return 3;
    default: return 0;
  }
}

bool QuadraticFamily(Int family) { return family == 1 || family == 5; }

Real FibreKinkingIndex(const ModeInputs& in, Real s11) {
  const Real* e = in.effort6.data();
  const Int fcl = 0;
  Real rfb = 0.0;
  FBLaRC05_is(&rfb, &s11, &e[1], &e[2], &e[3], &e[5], &e[4], &in.xi[0], &in.xi[1], &in.xi[2],
              &kKinkShearStrength, &kKinkShearStrength, &in.g12, &kAngle0, &kAngleInc, &kGoldenSearch, &fcl,
              in.xi.data());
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
  const Real ratio = std::fabs(in.effort[1] / in.xi[1]);
  if (ratio < 0.5) return {std::max(ratio, 0.0)};
  const Real kinking = FibreKinkingIndex(in, in.effort[1]);
  return kinking > ratio ? Index{kinking, true, 2.0} : Index{ratio};
}

// Failure index of mode z (1-based) of an undamaged mode; theta receives the
// fracture-plane angles of the matrix criteria (entries 81, 82).
Index FailureIndex(const ModeInputs& in, Int z, PointState& newst) {
  const auto& e6 = in.effort6;
  const Int f = in.family;
  const Int i = z - 1;
  if (f == 2) {
    if (in.effort[i] == 0.0) return {0.0, false};
    return {std::sqrt(in.effort[i] * in.effort[i] / (in.xi[i] * in.xi[i])), false};
  }
  if (QuadraticFamily(f) && !(f == 5 && z == 2)) {
    const Real w = std::sqrt(in.a_shear[i]);
    Real sum = std::pow(in.effort[i] / in.xi[i], 2);
    for (Int p : kPartners[i]) sum += std::pow(w * in.effort[p - 1] / in.xi[p - 1], 2);
    return {std::sqrt(sum)};
  }
  if (z == 1) return {FibreKinkingIndex(in, in.effort[0])};
  if (z == 2) return FibreCompressionIndex(in);
  Real rmc = 0.0;
  Real theta = -1.0;   // asks the criterion for the fracture-plane angle
  if (f == 3 && z == 3) {
    MCrckLaRC05(&rmc, &e6[1], &e6[2], &e6[3], &e6[5], &e6[4], &in.xi[2], &in.xi[3], &in.xi[6], &kAngle0, &theta,
                &kAngleInc, &kGoldenSearch);
    newst[81] = theta;
    return {rmc, true, 2.0};
  }
  if (f == 4 && z == 3) {
    MCrckCamanho(&rmc, &in.effort[2], &e6[2], &e6[3], &e6[5], &e6[4], &in.xi[2], &in.xi[3], &in.xi[6], &in.xi[7],
                 &theta, &kAngle0, &kAngleInc, &kGoldenSearch);
    newst[81] = theta;
  } else if (f == 6 && (z == 3 || z == 4)) {
    Int tcflag = 0;
    MCrckPuck(&rmc, &in.effort[i], &e6[2], &e6[3], &e6[5], &e6[4], &in.xi[2], &in.xi[3], &in.xi[6], &theta,
              nullptr, &kAngleInc, &kGoldenSearch, &tcflag);
    newst[z == 3 ? 81 : 82] = theta;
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
  const Int i = z - 1;
  Equivalent q;
  if (in.family == 2) {
    q.strain = std::fabs(in.deg_ctrl[i]);
    return q;
  }
  const bool quadratic = QuadraticFamily(in.family);
  const Real a = quadratic ? in.a_shear[i] : 1.0;
  Real e2 = in.deg_ctrl[i] * in.deg_ctrl[i];
  q.stress_sum = in.deg_ctrl[i] * in.s_ctrl[i];
  q.energy_sum = in.gc[i] * in.s_ctrl[i] * in.s_ctrl[i];
  for (Int p : kPartners[i]) {
    if (p == 0) continue;
    const Int j = p - 1;
    const Real product = in.deg_ctrl[j] * in.s_ctrl[j];
    e2 += a * in.deg_ctrl[j] * in.deg_ctrl[j];
    q.stress_sum += a * (quadratic ? std::fabs(product) : product);
    q.energy_sum += a * in.gc[j] * in.s_ctrl[j] * in.s_ctrl[j];
  }
  q.strain = std::sqrt(e2);
  return q;
}

// Damage at which the softening stress of mode z falls to the residual
// crushing stress of its direction.
Real DamageLimit(const ModeInputs& in, Int z, Real eps0, Real epsf) {
  const Int n = kDirection[z - 1];
  const Real k = eps0 * epsf * in.c0_diag[n - 1] / (std::fabs(in.sigc_end[n - 1]) * (epsf - eps0));
  return (epsf / (epsf - eps0) - k) / (1.0 - k);
}

Real BilinearDamage(Real eps0, Real epsf, Real epseq) { return epsf / (epsf - eps0) * (1.0 - eps0 / epseq); }

}  // namespace

void EvolveModeDamage(const ModeInputs& in, const Nine& r_old, const PointState& oldst, PointState& newst, Nine& r,
                      Nine& dlim) {
  r.fill(0.0);
  dlim.fill(1.0);
  const Int last = LastMode(in.family);
  const bool quadratic = QuadraticFamily(in.family);
  for (Int z = 1; z <= last; ++z) {
    const Int i = z - 1;
    const Int n = kDirection[i];
    Real d = r_old[i];
    if (r_old[i] <= 0.0) {
      const Index index = FailureIndex(in, z, newst);
      if (index.stored && z <= 6) newst[72 + z] = index.fi;
      if (index.fi >= 1.0) {
        // Onset where the index reached 1: the trial strains and stresses
        // scaled back, whatever the increment overshot.
        const Real scale = std::pow(index.fi, 1.0 / index.degree);
        const Equivalent q = EquivalentOf(in, z);
        const Real eps0 = q.strain / scale;
        Real epsf;
        Real sigeq = 0.0;
        if (in.family == 2) {
          epsf = in.strainx0[i] * in.strainx1[i] / eps0;
        } else {
          const Real length = in.length[(n == 0 ? 1 : n) - 1];
          sigeq = q.stress_sum / (scale * scale * eps0);
          epsf = 2.0 * q.energy_sum / (scale * scale * sigeq * sigeq * std::fabs(sigeq) * length);
        }
        epsf = std::max(epsf, 1.1 * eps0);
        newst[45 + z] = eps0;
        newst[54 + z] = epsf;
        if (in.family != 2) newst[63 + z] = sigeq;
        if (quadratic) dlim[i] = DamageLimit(in, z, eps0, epsf);
        d = BilinearDamage(eps0, epsf, q.strain);
      }
    } else {
      const Real eps0 = oldst[45 + z];
      const Real epsf = oldst[54 + z];
      d = BilinearDamage(eps0, epsf, EquivalentOf(in, z).strain);
      if (quadratic) dlim[i] = DamageLimit(in, z, eps0, epsf);
    }
    r[i] = std::min(std::max({r_old[i], 0.0, d}), 1.0);
  }
}

}  // namespace qw::explicit_damage
