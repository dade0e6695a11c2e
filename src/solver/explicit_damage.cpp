#include "solver/explicit_damage.hpp"

#include <algorithm>
#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/small_matrix.hpp"
#include "failure/damage_evolution.hpp"
#include "failure/damage_stiffness.hpp"
#include "mechanics/tensor_notation.hpp"
#include "solver/explicit_block.hpp"
#include "solver/explicit_damage_criteria.hpp"
#include "solver/explicit_damage_state.hpp"
#include "solver/missing_material.hpp"
#include "solver/point_input_checks.hpp"

namespace qw {

namespace {

using explicit_block::Flag;
using explicit_damage::NewState;
using explicit_damage::OldState;
namespace layout = explicit_damage;

constexpr Int kPropCount = 39;
constexpr Real kDeletionSum = 1.7901;   // fibre stiffness damages that delete a point together

// The decoded property vector and the per-call constants; the nine-value
// vectors are indexed by mode.
struct Material {
  Real e11t, e22t, e33, g12, g13, g23, nu12, nu13, nu23;
  Real xt, yt, zt, xc, yc, zc, s12, s13, s23, e11c, e22c;
  Real alpha_sh, g_ini;
  Int nls_flag, es_flag, criterion_flag, perm_flag, comp_flag, dmgacc_flag, stiff_deg_flag, strength_deg_flag;
  Real damp1, damp2, damp3;
  Vec<9> strength, gc, strainx0, xi, wmax;
  Vec<6> a_shear{{0.0, 0.25, 1.0, 0.0, 1.0, 0.0}};
  Vec<3> sigc_end;
  Vec<3> shearfactor{{1.0, 1.0, 1.0}};   // components 12, 23, 31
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
  m.gc = {{p(25), p(26), p(27), p(28), p(29), p(29), p(28), p(28), p(28)}};
  m.damp1 = p(30), m.damp2 = p(31), m.damp3 = p(32);
  m.es_flag = Flag(p(33));
  m.criterion_flag = Flag(p(34));
  m.perm_flag = Flag(p(35));
  m.comp_flag = Flag(p(36));
  m.dmgacc_flag = Flag(p(37));
  m.stiff_deg_flag = Flag(p(38));
  m.strength_deg_flag = Flag(p(39));

  m.strength = {{m.xt, m.xc, m.yt, m.yc, m.zt, m.zc, m.s12, m.s23, m.s13}};
  m.strainx0 = {{m.xt / m.e11t, m.xc / m.e11c, m.yt / m.e22t, m.yc / m.e22c, m.zt / m.e33, m.zc / m.e33,
                 m.s12 / (2.0 * m.g12), m.s23 / (2.0 * m.g23), m.s13 / (2.0 * m.g13)}};
  if (m.es_flag == 1) m.xi = m.strainx0;
  else if (m.es_flag == 2) m.xi = m.strength;
  m.wmax = {{0.999, 0.99, 0.9999, 0.9, 0.0, 0.7, 0.99, 0.999, 0.99}};
  if (m.comp_flag == 1) m.wmax(4) = 0.99, m.wmax(6) = 0.8;
  m.sigc_end = {{0.25 * m.xc, 0.25 * m.yc, 0.25 * m.zc}};
  if (m.nls_flag == 2 || m.nls_flag == 11) m.shearfactor = {{m.g_ini / m.g12, m.g_ini / m.g23, m.g_ini / m.g13}};
  else if (m.nls_flag == 1 || m.nls_flag == 6) m.shearfactor = {{m.g_ini / m.g12, m.g_ini / m.g12, m.g_ini / m.g12}};
  return m;
}

// Moduli of the three directions and the modes whose damage the normal
// directions take, by the signs of the normal strains.
struct Directions {
  Real e1, e2, e3;
  Int mode1, mode2, mode3;
};

Directions ByStrainSign(const Material& m, const Vec<6>& strain) {
  const bool t1 = strain(1) > 0.0, t2 = strain(2) > 0.0, t3 = strain(3) > 0.0;
  return {t1 ? m.e11t : m.e11c, t2 ? m.e22t : m.e22c, m.e33, t1 ? 1 : 2, t2 ? 3 : 4, t3 ? 5 : 6};
}

// The damage of each of the six directions (1-3 normal, 4-6 shear 12, 23,
// 31) from the damages w of the nine modes.
Vec<6> ByDirection(const Directions& dir, const Vec<9>& w) {
  return {{w(dir.mode1), w(dir.mode2), w(dir.mode3), w(7), w(8), w(9)}};
}

// Cyclic-order stiffness of the moduli with the directional damages w_deg;
// the shear diagonal is 2 G.
Mat<6> DamagedStiffness(const Material& m, Real e1, Real e2, Real e3, const Vec<6>& w_deg) {
  const Vec<9> grouped{{e1, e2, e3, m.g23 * m.shearfactor(2), m.g13 * m.shearfactor(3), m.g12 * m.shearfactor(1),
                        m.nu23, m.nu13, m.nu12}};
  const Real d12 = w_deg(4), d23 = w_deg(5), d13 = w_deg(6);
  Mat<6> voigt, cyclic;
  MatzenmillerDegradation(grouped.data(), voigt.data(), w_deg.data(), &d23, &d13, &d12);
  const Int six = 6, to_cyclic = 2;
  FlipVoigtCyclicNotation(cyclic.data(), voigt.data(), &six, &to_cyclic);
  return cyclic;
}

Mat<6> DamagedStiffness(const Material& m, const Directions& dir, const Vec<6>& w_deg) {
  return DamagedStiffness(m, dir.e1, dir.e2, dir.e3, w_deg);
}

Real Sign(Real x) { return x < 0.0 ? -1.0 : 1.0; }

// The working values of one point in one increment.
struct Point {
  Vec<6> inc;                  // strain increment
  Vec<6> strain, elastic, inelastic, memory;
  Vec<6> sig;                  // new stress
  Vec<9> w_old, r_old;         // stiffness and mode damages of the old state
  Vec<9> w_stat, r, dlim;      // new stiffness damages, mode damages, damage limits
  Vec<6> w_deg;                // damage of the six directions
  Directions dir{};
  Mat<6> c0;                   // undamaged stiffness of the strain signs
  Vec<3> length;               // crack-band lengths of directions 1-3
};

// The first call: undamaged, averaged tension/compression moduli.
void FirstCall(const Material& m, Point& p, const NewState& st) {
  const Mat<6> c0 = DamagedStiffness(m, 0.5 * (m.e11t + m.e11c), 0.5 * (m.e22t + m.e22c), m.e33, Vec<6>::zero());
  p.strain = p.inc;
  p.elastic = p.strain;
  p.sig = c0 * p.strain;
  st.set(layout::kStiffnessDamage, Vec<9>::zero());
  st.set(layout::kModeDamage, Vec<9>::zero());
  st.set(layout::kTotalStrain, p.strain);
  st.set(layout::kInelasticStrain, Vec<6>::zero());
  st.set(layout::kSpare, Vec<3>::zero());
  st.set(layout::kPeakShearStress, Vec<3>::zero());
  st.set(layout::kStrainMemory, p.strain);
}

// The old state and the strains of the increment; the moduli and the old
// directional damages of the strain signs and the undamaged stiffness.
void ReadState(const Material& m, const OldState& so, Point& p) {
  p.w_old = so.get<9>(layout::kStiffnessDamage);
  p.r_old = so.get<9>(layout::kModeDamage);
  p.strain = so.get<6>(layout::kTotalStrain) + p.inc;
  p.inelastic = so.get<6>(layout::kInelasticStrain);
  p.memory = so.get<6>(layout::kStrainMemory);
  p.elastic = p.strain - p.inelastic;
  p.dir = ByStrainSign(m, p.strain);
  p.w_deg = ByDirection(p.dir, p.w_old);
  p.c0 = DamagedStiffness(m, p.dir, Vec<6>::zero());
}

// Final strains of the crack band: the softening triangle holds Gc / L.
// Shear strains are tensorial, so a shear stress works on twice them.
Vec<9> FinalStrains(const Material& m, const Vec<3>& length) {
  Vec<9> strainx1;
  for (Int z = 1; z <= 9; ++z) {
    const Real stress = z <= 6 ? m.strength(z) : 2.0 * m.strength(z);
    const Real band = length(explicit_damage::LengthDirection(z));
    strainx1(z) = CrackBandFinalStrain(m.gc(z), band, stress, 1.1 * m.strainx0(z));
  }
  return strainx1;
}

// Nonlinear shear laws on the three shear components (cyclic 4-6).
void NonlinearShear(const Material& m, Point& p, const NewState& st) {
  for (Int j = 1; j <= 3; ++j) {
    const Int comp = 3 + j;
    Real& ee = p.elastic(comp);
    Real& gin = p.inelastic(comp);
    Real& gm = p.memory(comp);
    Real& taum = st(layout::kPeakShearStress, j);
    const Real gamma = p.strain(comp);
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
    } else if (m.nls_flag == 2 && p.w_old(6 + j) <= 0.0) {
      const Real cjj = p.c0(comp, comp);
      const Real f = m.shearfactor(j);
      const Real taut = (gamma - gin - s * taum * (1.0 - f) / cjj) * cjj / f;
      taum = std::max(std::fabs(taum), std::fabs(taut));
      const Real tau = s * std::min(std::fabs(cjj * ee), std::fabs(taut));
      ee = tau / cjj;
      gin = gamma - tau / cjj;
    }
  }
}

// What the criteria see: the thresholds (weakened by the old damage when
// asked) and the criterion inputs of the elastic strain and of the trial
// stress of the old damage.
explicit_damage::ModeInputs CriterionInputs(const Material& m, const Point& p) {
  explicit_damage::ModeInputs in;
  in.family = m.criterion_flag;
  in.xi = m.xi;
  in.kink_strength = m.strength;
  if (m.strength_deg_flag == 1) {
    // Each threshold weakens with the damage of its own mode.
    for (Int z = 1; z <= 9; ++z) {
      const Real retained = 1.0 - std::min(p.r_old(z), 1.0);
      in.xi(z) *= retained;
      in.kink_strength(z) *= retained;
    }
  }
  if (m.es_flag == 1 || m.es_flag == 2) {
    const Vec<6>& ee = p.elastic;
    const Vec<6> trial = DamagedStiffness(m, p.dir, p.w_deg) * ee;
    // Normal components split into their tension and compression modes.
    const auto split = [](const Vec<6>& v, Vec<9>& out) {
      for (Int d = 1; d <= 3; ++d) out(2 * d - 1) = std::max(v(d), 0.0), out(2 * d) = std::min(v(d), 0.0);
    };
    split(ee, in.deg_ctrl);
    split(trial, in.s_ctrl);
    in.trial6 = trial;
    for (Int s = 1; s <= 3; ++s) in.deg_ctrl(6 + s) = ee(3 + s), in.s_ctrl(6 + s) = trial(3 + s);
    if (m.es_flag == 1) {
      in.effort = in.deg_ctrl;
      for (Int s = 1; s <= 3; ++s) in.effort(6 + s) = std::min(std::fabs(in.xi(6 + s)), std::fabs(ee(3 + s)));
      in.effort6 = ee;
    } else {
      in.effort = in.s_ctrl;
      in.effort6 = trial;
    }
  }
  in.strength = m.strength;
  in.strainx0 = m.strainx0;
  in.strainx1 = FinalStrains(m, p.length);
  in.gc = m.gc;
  in.a_shear = m.a_shear;
  in.sigc_end = m.sigc_end;
  in.c0_diag = {{p.c0(1, 1), p.c0(2, 2), p.c0(3, 3)}};
  in.length = p.length;
  in.g12 = m.g12;
  return in;
}

// Stiffness damages of the new mode damages, capped, and the damage of the
// six directions.
void MapModeDamage(const Material& m, Point& p) {
  if (m.stiff_deg_flag == 1) {
    const Logical accumulation = m.dmgacc_flag == 1 ? 0 : 1;
    Mat<6> unused;
    DegradationFromModes(p.r.data(), p.w_stat.data(), &accumulation, unused.data(), nullptr, nullptr, nullptr);
  }
  for (Int z = 1; z <= 9; ++z) p.w_stat(z) = std::clamp(p.w_stat(z), 0.0, m.wmax(z));
  p.w_deg = ByDirection(p.dir, p.w_stat);
}

void Crushing(const Material& m, Point& p) {
  if (m.comp_flag == 1 && p.r(2) > 0.0 && p.r(2) >= p.dlim(2) && p.strain(1) < 0.0) {
    p.memory(1) = std::min(p.memory(1), p.strain(1));
    const Real c11 = p.c0(1, 1);
    p.w_deg(1) =
        std::min(1.0 - (m.sigc_end(1) - (p.memory(1) - p.strain(1)) * c11 / 10.0) / (c11 * p.elastic(1)), 0.99);
  } else if (m.comp_flag == 2) {
    for (Int d = 1; d <= 3; ++d) {
      const Int z = 2 * d;   // the compression mode of direction d
      if (!(p.r(z) > 0.0 && p.r(z) >= p.dlim(z) && p.strain(d) < 0.0)) continue;
      const Real cdd = p.c0(d, d);
      p.inelastic(d) = std::max(std::min(p.strain(d) - m.sigc_end(d) / (cdd * (1.0 - p.dlim(z))), p.inelastic(d)),
                                -10.0 * m.strainx0(z));
      p.elastic(d) = p.strain(d) - p.inelastic(d);
    }
  }
}

// Permanent strains of fully damaged tension modes.
void PermanentStrains(const Material& m, Point& p) {
  if (m.perm_flag != 1) return;
  if (p.r(1) >= 1.0) {
    const Real perm = std::min(std::max(0.9 * p.strain(1), p.inelastic(1)), 30.0 * m.strainx0(1));
    p.inelastic(1) = perm;
    const Real u = p.strain(1) - perm;
    p.elastic(1) = std::min(0.5 * std::max(-m.strainx0(2), u), 0.0) + std::max(u, 0.0);
    if (p.elastic(1) < 0.0) p.w_deg(1) = 0.2;
  }
  if (p.r(3) >= 1.0) {
    const Real perm = std::min(std::max({p.inelastic(2), 0.0, 0.8 * p.strain(2)}), 50.0 * m.strainx0(3));
    p.inelastic(2) = perm;
    const Real u = p.strain(2) - perm;
    p.elastic(2) = std::min(std::max(-0.75 * m.strainx0(4), u), 0.0) + std::max(u, 0.0);
    if (p.elastic(2) < 0.0) p.w_deg(2) = 0.2;
  }
}

// Stress of the new damage with the strain-rate terms. A zero time increment
// forms no strain rate: its stress has no rate terms.
void Stress(const Material& m, Real dt, Point& p) {
  const Mat<6> cd = DamagedStiffness(m, p.dir, p.w_deg);
  Vec<6> rate, rate_sq, rate_cube;
  for (Int i = 1; dt > 0.0 && i <= 6; ++i) {
    rate(i) = p.inc(i) / dt;
    const Real x = std::min(std::max(std::fabs(rate(i)) - 500.0, 0.0), 5000.0);
    rate_sq(i) = Sign(rate(i)) * x * x;
    rate_cube(i) = x * x * rate(i);
  }
  const Vec<6> s_el = cd * p.elastic, s_r1 = cd * rate, s_r2 = cd * rate_sq, s_r3 = cd * rate_cube;
  for (Int i = 1; i <= 6; ++i) {
    p.sig(i) = s_el(i);
    if (m.damp1 != 0.0) p.sig(i) += m.damp1 * s_r1(i);
    if (m.damp2 != 0.0) p.sig(i) += m.damp2 * s_r2(i);
    if (m.damp3 != 0.0) p.sig(i) += m.damp3 * s_r3(i);
  }
}

// Deletion and the new state (the peak shear stresses and the mode entries
// were written on the way).
void StoreState(const Point& p, const OldState& so, const NewState& st) {
  if (so(layout::kDeletionFlag) != 0.0 && p.w_stat(1) + p.w_stat(2) >= kDeletionSum) st(layout::kDeletionFlag) = 0.0;
  st.set(layout::kStiffnessDamage, p.w_stat);
  st.set(layout::kModeDamage, p.r);
  st.set(layout::kTotalStrain, p.strain);
  st.set(layout::kInelasticStrain, p.inelastic);
  st.set(layout::kStrainMemory, p.memory);
}

// A damage increment of one point.
void Increment(const Material& m, Real dt, const OldState& so, const NewState& st, Point& p) {
  ReadState(m, so, p);
  NonlinearShear(m, p, st);
  const explicit_damage::ModeInputs in = CriterionInputs(m, p);
  explicit_damage::EvolveModeDamage(in, p.r_old, so, st, p.r, p.dlim);
  MapModeDamage(m, p);
  Crushing(m, p);
  PermanentStrains(m, p);
  Stress(m, dt, p);
  StoreState(p, so, st);
}

Real StressPower(const Vec<6>& mid, const Vec<6>& inc) {
  Real power = 0.0;
  for (Int i = 1; i <= 6; ++i) power += (i <= 3 ? 1.0 : 2.0) * mid(i) * inc(i);
  return power;
}

Real ElasticEnergy(const Vec<6>& sig, const Vec<6>& ee) {
  Real w = 0.0;
  for (Int i = 1; i <= 6; ++i) w += (i <= 3 ? 0.5 : 1.0) * sig(i) * ee(i);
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
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  if (!check_stress_components(*ndir, *nshr, "vumat_cartesian")) {
    explicit_block::ZeroBlock(*nblock, *ndir + *nshr, *nstatev, stressnew, statenew, enerinternnew, enerinelasnew);
    return;
  }
  const Int nb = *nblock, ns = *nstatev, ntens = *ndir + *nshr;
  explicit_block::StartBlock(nb, ntens, ns, stateold, stressnew, statenew, enerinternnew, enerinelasnew);
  // A block or state the routine has no layout for is answered with zeros; properties it cannot
  // use refuse the block as a bad property does: zero stress and energies, the old state.
  if (*ndir != 3 || *nshr != 3 || ns < explicit_damage::kStateCount) {
    std::fill_n(statenew, std::max(nb, 0) * std::max(ns, 0), 0.0);
    record_error(kError, "Unsupported block, state or property size", " in vumat_cartesian.");
    return;
  }
  if (*nprops < kPropCount) {
    record_error(kError, "Unsupported block, state or property size", " in vumat_cartesian.");
    return;
  }
  if (has_no_material(props, *nprops)) {  // no stiffness to divide by
    record_error(kError, kNoPropsMaterial, " in vumat_cartesian.");
    return;
  }
  // Refused points stay as the block started: zero stress and energies, the
  // old state. The crack-band lengths are read from the second call on.
  const RefusedPoints refused =
      check_block_inputs(nb, ntens, stressold, straininc, stateold, ns, enerinternold, density, "vumat_cartesian",
                         {.props = props, .nprops = *nprops, .dt = dt, .totaltime = totaltime,
                          .charlength = *totaltime == 0.0 ? nullptr : charlength});
  if (refused.all()) return;

  const Material m = Decode(props);
  const auto len = mat(charlength, nb, 3);
  const auto dstrain = mat(straininc, nb, 6);
  const auto sold = mat(stressold, nb, 6);
  const auto snew = mat(stressnew, nb, 6);
  const auto vold = mat(stateold, nb, ns);
  const auto vnew = mat(statenew, nb, ns);
  const auto rho = vec(density, nb);
  const auto ein_old = vec(enerinternold, nb);
  const auto ein = vec(enerinternnew, nb), eel = vec(enerinelasnew, nb);

  for (Int k = 1; k <= nb; ++k) {
    if (refused(k)) continue;
    const OldState so(vold, k);
    const NewState st(vnew, k);
    Point p;
    for (Int i = 1; i <= 6; ++i) p.inc(i) = dstrain(k, i);
    for (Int n = 1; n <= 3; ++n) p.length(n) = len(k, n);
    if (*totaltime == 0.0) FirstCall(m, p, st);
    else Increment(m, *dt, so, st, p);
    for (Int i = 1; i <= 6; ++i) snew(k, i) = p.sig(i);

    // Specific energies; a deleted point stores no more.
    const Real delta = st(layout::kDeletionFlag);
    Vec<6> old_stress;
    for (Int i = 1; i <= 6; ++i) old_stress(i) = sold(k, i);
    const Vec<6> mid = 0.5 * (old_stress + p.sig);
    ein(k) = ein_old(k) + delta * StressPower(mid, p.inc) / rho(k);
    eel(k) = ein(k) - delta * ElasticEnergy(p.sig, p.elastic) / rho(k);
  }
}

}  // namespace qw
