#include "solver/explicit_damage.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "failure/damage_stiffness.hpp"
#include "mechanics/tensor_notation.hpp"
#include "solver/explicit_block.hpp"
#include "solver/explicit_damage_criteria.hpp"
#include "solver/missing_material.hpp"
#include "solver/point_input_checks.hpp"

namespace qw {

namespace {

using explicit_block::Flag;
using explicit_damage::Nine;
using explicit_damage::PointState;
using Six = std::array<Real, 6>;
using Stiffness = std::array<Real, 36>;

constexpr Int kStateCount = 82;
constexpr Int kPropCount = 39;
constexpr Real kDeletionSum = 1.7901;   // fibre stiffness damages that delete a point together

// The decoded property vector and the per-call constants.
struct Material {
  Real e11t, e22t, e33, g12, g13, g23, nu12, nu13, nu23;
  Real xt, yt, zt, xc, yc, zc, s12, s13, s23, e11c, e22c;
  Real alpha_sh, g_ini;
  Int nls_flag, es_flag, criterion_flag, perm_flag, comp_flag, dmgacc_flag, stiff_deg_flag, strength_deg_flag;
  Real damp1, damp2, damp3;
  Nine strength{}, gc{}, strainx0{}, xi{}, wmax{};
  Six a_shear{0.0, 0.25, 1.0, 0.0, 1.0, 0.0};
  std::array<Real, 3> sigc_end{};
  std::array<Real, 3> shearfactor{1.0, 1.0, 1.0};   // components 12, 23, 31
};

Material Decode(const Real* props) {
  const auto p = vec(props, kPropCount);
  Material m{};
  m.e11t = p(1), m.e22t = p(2), m.e33 = p(3);
  m.g12 = p(4), m.g13 = p(5), m.g23 = p(6);
  m.nu12 = p(7), m.nu13 = p(8), m.nu23 = p(9);
  m.xt = p(10), m.yt = p(11), m.zt = p(12);
  m.xc = std::fabs(p(13)), m.yc = std::fabs(p(14)), m.zc = std::fabs(p(15));
  m.s12 = p(16), m.s13 = p(17), m.s23 = p(18);
  m.e11c = p(19), m.e22c = p(20);
  m.alpha_sh = p(21), m.g_ini = p(22);
  m.nls_flag = Flag(p(23));
  // Shear modes take the toughness of transverse compression, the
  // shear-driven matrix mode (the property vector has none of their own).
  m.gc = {p(25), p(26), p(27), p(28), p(29), p(29), p(28), p(28), p(28)};
  m.damp1 = p(30), m.damp2 = p(31), m.damp3 = p(32);
  m.es_flag = Flag(p(33));
  m.criterion_flag = Flag(p(34));
  m.perm_flag = Flag(p(35));
  m.comp_flag = Flag(p(36));
  m.dmgacc_flag = Flag(p(37));
  m.stiff_deg_flag = Flag(p(38));
  m.strength_deg_flag = Flag(p(39));

  m.strength = {m.xt, m.xc, m.yt, m.yc, m.zt, m.zc, m.s12, m.s23, m.s13};
  m.strainx0 = {m.xt / m.e11t, m.xc / m.e11c, m.yt / m.e22t, m.yc / m.e22c, m.zt / m.e33, m.zc / m.e33,
                m.s12 / (2.0 * m.g12), m.s23 / (2.0 * m.g23), m.s13 / (2.0 * m.g13)};
  if (m.es_flag == 1) m.xi = m.strainx0;
  else if (m.es_flag == 2) m.xi = m.strength;
  m.wmax = {0.999, 0.99, 0.9999, 0.9, 0.0, 0.7, 0.99, 0.999, 0.99};
  if (m.comp_flag == 1) m.wmax[3] = 0.99, m.wmax[5] = 0.8;
  m.sigc_end = {0.25 * m.xc, 0.25 * m.yc, 0.25 * m.zc};
  if (m.nls_flag == 2 || m.nls_flag == 11) m.shearfactor = {m.g_ini / m.g12, m.g_ini / m.g23, m.g_ini / m.g13};
  else if (m.nls_flag == 1 || m.nls_flag == 6) m.shearfactor.fill(m.g_ini / m.g12);
  return m;
}

// Moduli of the three directions and the stiffness damage entry (mode) that
// each of the six directions takes, by the signs of the normal strains.
struct Directions {
  Real e1, e2, e3;
  std::array<Int, 6> mode;   // 1-based modes
};

Directions ByStrainSign(const Material& m, const Six& strain) {
  const bool t1 = strain[0] > 0.0, t2 = strain[1] > 0.0, t3 = strain[2] > 0.0;
  return {t1 ? m.e11t : m.e11c, t2 ? m.e22t : m.e22c, m.e33, {t1 ? 1 : 2, t2 ? 3 : 4, t3 ? 5 : 6, 7, 8, 9}};
}

// Cyclic-order stiffness of the moduli with the directional damages w_deg
// (1-3 normal, 4-6 shear 12, 23, 31); the shear diagonal is 2 G.
Stiffness DamagedStiffness(const Material& m, Real e1, Real e2, Real e3, const Six& w_deg) {
  const Real grouped[9] = {e1, e2, e3, m.g23 * m.shearfactor[1], m.g13 * m.shearfactor[2],
                           m.g12 * m.shearfactor[0], m.nu23, m.nu13, m.nu12};
  Stiffness voigt{}, cyclic{};
  MatzenmillerDegradation(grouped, voigt.data(), w_deg.data(), &w_deg[4], &w_deg[5], &w_deg[3]);
  const Int six = 6, to_cyclic = 2;
  FlipVoigtCyclicNotation(cyclic.data(), voigt.data(), &six, &to_cyclic);
  return cyclic;
}

Six Times(const Stiffness& c, const Six& v) {
  const auto cm = mat(c.data(), 6, 6);
  Six out{};
  for (Int i = 1; i <= 6; ++i)
    for (Int j = 1; j <= 6; ++j) out[i - 1] += cm(i, j) * v[j - 1];
  return out;
}

Real Sign(Real x) { return x < 0.0 ? -1.0 : 1.0; }

// Nonlinear shear laws on the three shear components (cyclic 4-6).
void NonlinearShear(const Material& m, const Stiffness& c0, const Nine& w_old, const Six& strain, Six& elastic,
                    Six& inelastic, Six& memory, PointState& st) {
  const auto c = mat(c0.data(), 6, 6);
  for (Int j = 1; j <= 3; ++j) {
    const Int comp = 3 + j;
    Real& ee = elastic[comp - 1];
    Real& gin = inelastic[comp - 1];
    Real& gm = memory[comp - 1];
    Real& taum = st[35 + j];
    const Real gamma = strain[comp - 1];
    const Real s = Sign(ee);
    if (m.nls_flag == 1 || m.nls_flag == 11) {
      const Real g0 = m.g_ini;
      const Real geff = gamma - gin - s * (taum / (2.0 * g0) - gm);
      const Real taut = 2.0 * g0 * geff * std::exp(-2.0 * m.alpha_sh * std::fabs(geff));
      if (std::fabs(taum) <= std::fabs(taut)) gm = std::fabs(geff);
      taum = std::max(std::fabs(taum), std::fabs(taut));
      const Real tau = s * std::min(std::fabs(2.0 * g0 * ee), std::fabs(taut));
      ee = tau / (2.0 * g0);
      gin = gamma - tau / (2.0 * g0);
    } else if (m.nls_flag == 2 && w_old[6 + j - 1] <= 0.0) {
      const Real cjj = c(comp, comp);
      const Real f = m.shearfactor[j - 1];
      const Real taut = (gamma - gin - s * taum * (1.0 - f) / cjj) * cjj / f;
      taum = std::max(std::fabs(taum), std::fabs(taut));
      const Real tau = s * std::min(std::fabs(cjj * ee), std::fabs(taut));
      ee = tau / cjj;
      gin = gamma - tau / cjj;
    }
  }
}

// Criterion inputs of the elastic strain and the trial stress.
void CriterionInputs(Int es_flag, const Nine& xi, const Six& ee, const Six& sig, explicit_damage::ModeInputs& in) {
  if (es_flag != 1 && es_flag != 2) return;
  const auto split = [](const Six& v, Nine& out) {
    for (Int d = 0; d < 3; ++d) out[2 * d] = std::max(v[d], 0.0), out[2 * d + 1] = std::min(v[d], 0.0);
  };
  split(ee, in.deg_ctrl);
  split(sig, in.s_ctrl);
  for (Int s = 0; s < 3; ++s) in.deg_ctrl[6 + s] = ee[3 + s], in.s_ctrl[6 + s] = sig[3 + s];
  if (es_flag == 1) {
    in.effort = in.deg_ctrl;
    for (Int s = 0; s < 3; ++s) in.effort[6 + s] = std::min(std::fabs(xi[6 + s]), std::fabs(ee[3 + s]));
    in.effort6 = ee;
  } else {
    in.effort = in.s_ctrl;
    in.effort6 = sig;
  }
}

Real StressPower(const Six& mid, const Six& inc) {
  Real p = 0.0;
  for (Int i = 0; i < 6; ++i) p += (i < 3 ? 1.0 : 2.0) * mid[i] * inc[i];
  return p;
}

Real ElasticEnergy(const Six& sig, const Six& ee) {
  Real w = 0.0;
  for (Int i = 0; i < 6; ++i) w += (i < 3 ? 0.5 : 1.0) * sig[i] * ee[i];
  return w;
}

}  // namespace

void vumat_cartesian(const Int* nblock, const Int* ndir, const Int* nshr, const Int* nstatev, const Int* /*nfieldv*/,
                     const Int* nprops, const Int* /*lanneal*/, const Real* /*steptime*/, const Real* totaltime,
                     const Real* dt, const char* /*cmname*/, const Real* /*coordmp*/, const Real* charlength,
                     const Real* props, const Real* density, const Real* straininc, const Real* /*relspininc*/,
                     const Real* /*tempold*/, const Real* /*stretchold*/, const Real* /*defgradold*/,
                     const Real* /*fieldold*/, const Real* stressold, const Real* stateold,
                     const Real* enerinternold, const Real* /*enerinelasold*/, const Real* /*tempnew*/,
                     const Real* /*stretchnew*/, const Real* /*defgradnew*/, const Real* /*fieldnew*/,
                     Real* stressnew, Real* statenew, Real* enerinternnew, Real* enerinelasnew,
                     TextLen /*cmname_len*/) {
  if (!check_stress_components(*ndir, *nshr, "vumat_cartesian")) {
    explicit_block::ZeroBlock(*nblock, *ndir + *nshr, *nstatev, stressnew, statenew, enerinternnew, enerinelasnew);
    return;
  }
  const Int nb = *nblock, ns = *nstatev, ntens = *ndir + *nshr;
  explicit_block::StartBlock(nb, ntens, ns, stateold, stressnew, statenew, enerinternnew, enerinelasnew);
  if (*ndir != 3 || *nshr != 3 || ns < kStateCount || *nprops < kPropCount) {
    std::fill_n(statenew, std::max(nb, 0) * std::max(ns, 0), 0.0);
    record_error(-2, "The explicit damage routine needs 3D points, 82 state variables", " and 39 properties.");
    return;
  }
  if (has_no_material(props, *nprops)) {  // no stiffness to divide by
    explicit_block::ZeroBlock(nb, ntens, ns, stressnew, statenew, enerinternnew, enerinelasnew);
    record_error(kError, kNoPropsMaterial, " in vumat_cartesian.");
    return;
  }
  // Refused inputs leave the block as started: zero stress, the old state.
  if (!check_block_inputs(nb, ntens, stressold, straininc, stateold, ns, enerinternold, density, "vumat_cartesian", dt))
    return;

  const Material m = Decode(props);
  const auto len = mat(charlength, nb, 3);
  const auto dstrain = mat(straininc, nb, 6);
  const auto sold = mat(stressold, nb, 6);
  const auto snew = mat(stressnew, nb, 6);
  const auto vold = mat(stateold, nb, ns);
  const auto vnew = mat(statenew, nb, ns);

  for (Int k = 1; k <= nb; ++k) {
    PointState so{}, st{};
    for (Int i = 1; i <= kStateCount; ++i) so[i] = vold(k, i), st[i] = vnew(k, i);
    Six inc{}, strain{}, elastic{}, inelastic{}, memory{}, sig{};
    for (Int i = 1; i <= 6; ++i) inc[i - 1] = dstrain(k, i);
    Nine w_stat{}, r{}, dlim{};
    dlim.fill(1.0);
    Six w_deg{};

    if (*totaltime == 0.0) {
      // First call: undamaged, averaged tension/compression moduli.
      const Stiffness c0 = DamagedStiffness(m, 0.5 * (m.e11t + m.e11c), 0.5 * (m.e22t + m.e22c), m.e33, w_deg);
      strain = inc;
      elastic = strain;
      sig = Times(c0, strain);
      for (Int i = 1; i <= 18; ++i) st[i] = 0.0;
      for (Int i = 1; i <= 6; ++i) st[20 + i] = strain[i - 1], st[38 + i] = strain[i - 1];
      for (Int i = 27; i <= 38; ++i) st[i] = 0.0;
    } else {
      Nine w_old{}, r_old{};
      for (Int i = 1; i <= 9; ++i) w_old[i - 1] = so[i], r_old[i - 1] = so[9 + i];
      for (Int i = 1; i <= 6; ++i) {
        strain[i - 1] = so[20 + i] + inc[i - 1];
        inelastic[i - 1] = so[26 + i];
        memory[i - 1] = so[38 + i];
        elastic[i - 1] = strain[i - 1] - inelastic[i - 1];
      }
      const Directions dir = ByStrainSign(m, strain);
      for (Int i = 0; i < 6; ++i) w_deg[i] = w_old[dir.mode[i] - 1];
      const Six undamaged{};
      const Stiffness c0 = DamagedStiffness(m, dir.e1, dir.e2, dir.e3, undamaged);
      const auto c0m = mat(c0.data(), 6, 6);

      // Final strains of the crack band: the softening triangle holds Gc / L.
      // Shear strains are tensorial, so a shear stress works on twice them.
      constexpr Int kLengthDir[9] = {1, 1, 2, 2, 3, 3, 2, 3, 2};
      Nine strainx1{};
      for (Int z = 0; z < 9; ++z) {
        const Real factor = z < 6 ? 2.0 : 1.0;
        strainx1[z] = std::max(factor * m.gc[z] / (m.strength[z] * len(k, kLengthDir[z])), 1.1 * m.strainx0[z]);
      }

      NonlinearShear(m, c0, w_old, strain, elastic, inelastic, memory, st);
      const Stiffness cd_old = DamagedStiffness(m, dir.e1, dir.e2, dir.e3, w_deg);
      const Six trial = Times(cd_old, elastic);

      explicit_damage::ModeInputs in;
      in.family = m.criterion_flag;
      in.xi = m.xi;
      if (m.strength_deg_flag == 1) {
        // Each threshold weakens with the damage of its own mode.
        for (Int z = 0; z < 9; ++z) in.xi[z] *= 1.0 - std::min(r_old[z], 1.0);
      }
      CriterionInputs(m.es_flag, in.xi, elastic, trial, in);
      in.strainx0 = m.strainx0;
      in.strainx1 = strainx1;
      in.gc = m.gc;
      in.a_shear = m.a_shear;
      in.sigc_end = m.sigc_end;
      in.c0_diag = {c0m(1, 1), c0m(2, 2), c0m(3, 3)};
      in.length = {len(k, 1), len(k, 2), len(k, 3)};
      in.g12 = m.g12;
      explicit_damage::EvolveModeDamage(in, r_old, so, st, r, dlim);

      if (m.stiff_deg_flag == 1) {
        const Logical accumulation = m.dmgacc_flag == 1 ? 0 : 1;
        Stiffness unused{};
        DegradationFromModes(r.data(), w_stat.data(), &accumulation, unused.data(), nullptr, nullptr, nullptr);
      }
      for (Int z = 0; z < 9; ++z) w_stat[z] = std::clamp(w_stat[z], 0.0, m.wmax[z]);
      for (Int i = 0; i < 6; ++i) w_deg[i] = w_stat[dir.mode[i] - 1];

      // Crushing.
      if (m.comp_flag == 1 && r[1] > 0.0 && r[1] >= dlim[1] && strain[0] < 0.0) {
        memory[0] = std::min(memory[0], strain[0]);
        const Real c11 = c0m(1, 1);
        w_deg[0] = std::min(1.0 - (m.sigc_end[0] - (memory[0] - strain[0]) * c11 / 10.0) / (c11 * elastic[0]), 0.99);
      } else if (m.comp_flag == 2) {
        for (Int d = 1; d <= 3; ++d) {
          const Int z = 2 * d - 1;   // compression mode, 0-based
          if (!(r[z] > 0.0 && r[z] >= dlim[z] && strain[d - 1] < 0.0)) continue;
          const Real cdd = c0m(d, d);
          inelastic[d - 1] = std::max(std::min(strain[d - 1] - m.sigc_end[d - 1] / (cdd * (1.0 - dlim[z])),
                                               inelastic[d - 1]),
                                      -10.0 * m.strainx0[z]);
          elastic[d - 1] = strain[d - 1] - inelastic[d - 1];
        }
      }
      // Permanent strains of fully damaged tension modes.
      if (m.perm_flag == 1) {
        if (r[0] >= 1.0) {
          const Real p = std::min(std::max(0.9 * strain[0], inelastic[0]), 30.0 * m.strainx0[0]);
          inelastic[0] = p;
          const Real u = strain[0] - p;
          elastic[0] = std::min(0.5 * std::max(-m.strainx0[1], u), 0.0) + std::max(u, 0.0);
          if (elastic[0] < 0.0) w_deg[0] = 0.2;
        }
        if (r[2] >= 1.0) {
          const Real p = std::min(std::max({inelastic[1], 0.0, 0.8 * strain[1]}), 50.0 * m.strainx0[2]);
          inelastic[1] = p;
          const Real u = strain[1] - p;
          elastic[1] = std::min(std::max(-0.75 * m.strainx0[3], u), 0.0) + std::max(u, 0.0);
          if (elastic[1] < 0.0) w_deg[1] = 0.2;
        }
      }

      // Stress with the strain-rate terms.
      const Stiffness cd = DamagedStiffness(m, dir.e1, dir.e2, dir.e3, w_deg);
      Six rate{}, rate_sq{}, rate_cube{};
      for (Int i = 0; i < 6; ++i) {
        rate[i] = inc[i] / *dt;
        const Real x = std::min(std::max(std::fabs(rate[i]) - 500.0, 0.0), 5000.0);
        rate_sq[i] = Sign(rate[i]) * x * x;
        rate_cube[i] = x * x * rate[i];
      }
      const Six s_el = Times(cd, elastic), s_r1 = Times(cd, rate), s_r2 = Times(cd, rate_sq),
                s_r3 = Times(cd, rate_cube);
      for (Int i = 0; i < 6; ++i) {
        sig[i] = s_el[i];
        if (m.damp1 != 0.0) sig[i] += m.damp1 * s_r1[i];
        if (m.damp2 != 0.0) sig[i] += m.damp2 * s_r2[i];
        if (m.damp3 != 0.0) sig[i] += m.damp3 * s_r3[i];
      }

      if (so[19] != 0.0 && w_stat[0] + w_stat[1] >= kDeletionSum) st[19] = 0.0;
      for (Int i = 1; i <= 9; ++i) st[i] = w_stat[i - 1], st[9 + i] = r[i - 1];
      for (Int i = 1; i <= 6; ++i) {
        st[20 + i] = strain[i - 1];
        st[26 + i] = inelastic[i - 1];
        st[38 + i] = memory[i - 1];
      }
    }

    for (Int i = 1; i <= 6; ++i) snew(k, i) = sig[i - 1];
    for (Int i = 1; i <= kStateCount; ++i) vnew(k, i) = st[i];

    // Specific energies; a deleted point stores no more.
    const Real rho = density[k - 1], delta = st[19];
    Six mid{};
    for (Int i = 1; i <= 6; ++i) mid[i - 1] = 0.5 * (sold(k, i) + sig[i - 1]);
    enerinternnew[k - 1] = enerinternold[k - 1] + delta * StressPower(mid, inc) / rho;
    enerinelasnew[k - 1] = enerinternnew[k - 1] - delta * ElasticEnergy(sig, elastic) / rho;
  }
}

}  // namespace qw
