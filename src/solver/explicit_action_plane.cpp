#include "solver/explicit_action_plane.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/array_build.hpp"
#include "core/array_pack.hpp"
#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/records/material.hpp"
#include "failure/crack_band_damage.hpp"
#include "failure/damage_stiffness.hpp"
#include "failure/fracture_laws.hpp"
#include "failure/matrix_action_plane.hpp"
#include "mechanics/lamina_constants.hpp"
#include "mechanics/lamina_stiffness.hpp"
#include "mechanics/lamina_stress_update.hpp"
#include "mechanics/stress_rotation.hpp"
#include "mechanics/tensor_notation.hpp"
#include "numerics/arithmetic_products.hpp"
#include "solver/explicit_block.hpp"
#include "solver/missing_material.hpp"
#include "solver/point_input_checks.hpp"

namespace qw {

namespace {

using Six = std::array<Real, 6>;
using Stiffness = std::array<Real, 36>;

constexpr Int kStateCount = 47;
constexpr Int kLongCount = 29;                      // entries of the long form that are read
constexpr Real kWmax[4] = {0.999, 0.97, 0.99, 0.0};
constexpr Real kShortestLength = 0.001;             // shorter crack bands are not used in fibre tension
constexpr Real kPlaneSearchStep = 5.0;              // degrees
constexpr Int kBaseId = 2;                          // the crack normal: axis 2 of the fracture-plane system

// The ply: elastic constants (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23)
// and, for the long form, the property vector padded with zeros.
struct Ply {
  std::array<Real, 9> nye{};
  std::array<Real, kLongCount> p{};
  bool long_form = false;
  bool has_constants = true;   // false for the packed stiffness
  Stiffness packed{};          // Nye stiffness of the 21-value form
  Real P(Int i) const { return p[i - 1]; }
};

// Ply of the one-value form: the temperature-1 constants of the ply and
// section named by the first point's state entries 21 and 22.
bool PlyFromRecord(Real ply_entry, Real section_entry, Ply& ply) {
  const auto& pe = materialdata::peprops;
  if (!pe.allocated() || pe.extent(0) < 9) return false;
  const Real plyid = std::trunc(ply_entry), secid = std::trunc(section_entry);
  if (!(plyid >= 1.0 && plyid <= pe.extent(1) && secid >= 1.0 && secid <= pe.extent(2))) return false;
  const Int nine = 9;
  Real elastic[9];
  for (Int i = 1; i <= 9; ++i) elastic[i - 1] = pe(i, static_cast<Int>(plyid), static_cast<Int>(secid));
  GetNyeProperties(ply.nye.data(), elastic, &nine);
  return true;
}

// Decodes the property vector; false for a form that cannot be read.
bool ReadPly(const Real* props, Int nprops, Real ply_entry, Real section_entry, Ply& ply) {
  if (nprops == 1) return PlyFromRecord(ply_entry, section_entry, ply);
  if (nprops >= 2 && nprops <= 9) {
    GetNyeProperties(ply.nye.data(), props, &nprops);
    return true;
  }
  if (nprops == 21) {
    Stiffness lower{};
    const Int six = 6;
    GetUnpackedTriangle(lower.data(), props, &six, &nprops, "F", nullptr, 1);
    Symmetrize(lower.data(), ply.packed.data(), &six);
    ply.has_constants = false;
    return true;
  }
  if (nprops < 10) return false;
  // Long form; entries missing from a short vector count as 0.
  std::copy_n(props, std::min(nprops, kLongCount), ply.p.begin());
  const auto& p = ply.p;
  ply.nye = {p[0], p[1], p[2], p[6], p[7], p[8], p[3], p[4], p[5]};
  ply.long_form = std::any_of(p.begin(), p.end(), [](Real v) { return v != 0.0; });
  return true;
}

Stiffness Product6(const Stiffness& a, const Stiffness& b) {
  Stiffness c{};
  const Int six = 6;
  HadamardProduct(a.data(), b.data(), c.data(), &six, &six);
  return c;
}

Six ToVoigt(const Six& cyclic) {
  Six v{};
  const Int one = 1, to_voigt = 1;
  FlipVoigtCyclicNotation(v.data(), cyclic.data(), &one, &to_voigt);
  return v;
}

Stiffness FlipMatrix(const Stiffness& c, Int dir) {
  Stiffness out{};
  const Int six = 6;
  FlipVoigtCyclicNotation(out.data(), c.data(), &six, &dir);
  return out;
}

// Secant stress of a 6 x 6 cyclic stiffness on a tensorial strain.
Six SecantStress(const Stiffness& c, const Six& strain) {
  Six s{}, zero{};
  const Int three = 3, six = 6;
  const Logical secant = 1, tensor = 1;
  GetStressVector(s.data(), c.data(), strain.data(), zero.data(), &three, &six, &secant, &tensor);
  return s;
}

Real BilinearDamage(Real eps0, Real epsf, Real epseq) { return epsf / (epsf - eps0) * (1.0 - eps0 / epseq); }

}  // namespace

void vumat_bogenfeld(const Int* nblock, const Int* ndir, const Int* nshr, const Int* nstatev, const Int* /*nfieldv*/,
                     const Int* nprops, const Int* /*lanneal*/, const Real* /*steptime*/, const Real* totaltime,
                     const Real* /*dt*/, const char* /*cmname*/, const Real* /*coordmp*/, const Real* charlength,
                     const Real* props, const Real* density, Real* straininc, const Real* /*relspininc*/,
                     const Real* /*tempold*/, const Real* /*stretchold*/, const Real* /*defgradold*/,
                     const Real* /*fieldold*/, const Real* stressold, const Real* stateold,
                     const Real* enerinternold, const Real* /*enerinelasold*/, const Real* /*tempnew*/,
                     const Real* /*stretchnew*/, const Real* /*defgradnew*/, const Real* /*fieldnew*/,
                     Real* stressnew, Real* statenew, Real* enerinternnew, Real* enerinelasnew,
                     TextLen /*cmname_len*/) {
  if (!check_stress_components(*ndir, *nshr, "vumat_bogenfeld")) {
    explicit_block::ZeroBlock(*nblock, *ndir + *nshr, *nstatev, stressnew, statenew, enerinternnew, enerinelasnew);
    return;
  }
  const Int nb = *nblock, ns = *nstatev, nd = *ndir, ntens = *ndir + *nshr;
  explicit_block::StartBlock(nb, ntens, ns, stateold, stressnew, statenew, enerinternnew, enerinelasnew);
  const bool full = nd == 3 && *nshr == 3;
  const bool reduced = (nd == 3 && *nshr == 1) || (nd == 2 && *nshr == 1);
  Ply ply;
  // The one-value form names its ply and section in entries 21 and 22 of the first point.
  const bool named = nb >= 1 && ns >= kStateCount;
  const Real ply_entry = named ? stateold[20 * nb] : 0.0, section_entry = named ? stateold[21 * nb] : 0.0;
  // A ply without material (all constants zero) has no stiffness to divide by.
  const bool known = (full || reduced) && ns >= kStateCount &&
                     ReadPly(props, *nprops, ply_entry, section_entry, ply) && (full || ply.has_constants) &&
                     !(ply.has_constants && has_no_material(ply.nye.data(), 9));
  if (!known) {
    std::fill_n(statenew, std::max(nb, 0) * std::max(ns, 0), 0.0);
    record_error(-2, "Unsupported block, state or property size in the explicit", " action-plane damage routine.");
    return;
  }
  // Refused inputs leave the block as started: zero stress, the old state.
  if (!check_block_inputs(nb, ntens, stressold, straininc, stateold, ns, enerinternold, density, "vumat_bogenfeld"))
    return;

  // Undamaged stiffness in cyclic order, shear moduli G on the diagonal.
  Stiffness c_cyc{};
  {
    Stiffness nye = ply.packed, voigt{};
    const Int six = 6, one_flag = 0;
    if (full) {
      if (ply.has_constants) GetNyeStiffnessMatrix(nye.data(), ply.nye.data(), &six, nullptr);
      FlipVoigtNyeNotation(voigt.data(), nye.data(), &six);
      c_cyc = FlipMatrix(voigt, 2);
    } else {
      GetNyeStiffnessMatrix(c_cyc.data(), ply.nye.data(), &ntens, &one_flag);
    }
  }
  const Real e1 = ply.nye[0], e2 = ply.nye[1], e3 = ply.nye[2];
  const Real nu31 = e3 * ply.nye[4] / e1, nu32 = e3 * ply.nye[5] / e2;
  const bool damage_part = ply.long_form && *totaltime != 0.0 && full;
  const Real xt = ply.P(10), yt = ply.P(11), xc = std::fabs(ply.P(13)), yc = std::fabs(ply.P(14)),
             s12 = ply.P(16);
  const Real plane_props[5] = {0.0, ply.P(27), ply.P(28), ply.P(29), ply.P(29)};

  const auto len = mat(charlength, nb, 3);
  const auto dstrain = mat(straininc, nb, ntens);
  const auto sold = mat(stressold, nb, ntens);
  const auto snew = mat(stressnew, nb, ntens);
  const auto vold = mat(stateold, nb, ns);
  const auto vnew = mat(statenew, nb, ns);
  const Int ndi = nd;
  const Logical incremental = 0, tensor = 1;

  for (Int k = 1; k <= nb; ++k) {
    // Elastic trial: the stress increment of the undamaged stiffness.
    std::array<Real, 6> inc{}, zero{}, dsig{}, old_strain{};
    for (Int i = 1; i <= ntens; ++i) inc[i - 1] = dstrain(k, i), old_strain[i - 1] = vold(k, 20 + i);
    GetStressVector(dsig.data(), c_cyc.data(), zero.data(), inc.data(), &ndi, &ntens, &incremental, &tensor);
    if (nd == 3 && *nshr == 1) {
      dstrain(k, 3) = -(nu31 * dsig[0] + nu32 * dsig[1]) / e3;
      inc[2] = dstrain(k, 3);
    }
    Six sig{};
    for (Int i = 1; i <= ntens; ++i) sig[i - 1] = sold(k, i) + dsig[i - 1];
    Real sse = 0.0;

    if (damage_part) {
      auto so = [&](Int i) { return vold(k, i); };
      auto st = [&](Int i) -> Real& { return vnew(k, i); };
      Int closeflag = explicit_block::Flag(so(47));
      Six strain{}, eps_in{}, eps_maxtau{}, ee{};
      for (Int i = 1; i <= 6; ++i) {
        strain[i - 1] = old_strain[i - 1] + inc[i - 1];
        eps_in[i - 1] = so(26 + i);
        eps_maxtau[i - 1] = so(38 + i);
        ee[i - 1] = strain[i - 1] - eps_in[i - 1];
      }
      Stiffness c_dmg = c_cyc;
      Real wd[4] = {so(1), so(2), so(3), so(4)};
      Real f_iff = so(10);
      Real phi = so(12) * kDeg2Rad;
      Real w1 = sold(k, 1) > 0.0 ? so(1) : so(2);
      const Real l1 = len(k, 1);

      if (sig[0] > 0.0) {
        // Fibre tension.
        const Real epseq = std::sqrt(ee[0] * ee[0] + ee[3] * ee[3] + ee[5] * ee[5]);
        Real eps0 = so(13), epsf = so(14);
        bool evolve = so(1) > 0.0;
        if (!evolve) {
          const Real ff_t = std::fabs(sig[0] / xt);
          st(18) = std::max(so(18), ff_t);
          if (ff_t >= 1.0) {
            // Onset where the index (of degree 1 in the stress) reached 1.
            const Real stress_ft = std::fabs(sig[0]) / ff_t;
            const Real gc_ft = ply.P(25);
            eps0 = epseq / ff_t;
            // A crack band too short to use falls back to the floor.
            epsf = std::fabs(l1) >= kShortestLength ? std::max(2.0 * gc_ft / (l1 * stress_ft), 1.2 * eps0)
                                                    : 1.2 * eps0;
            st(13) = eps0, st(14) = epsf, st(15) = gc_ft, st(45) = stress_ft;
            evolve = true;
          }
        }
        if (evolve) {
          wd[0] = std::min(std::max({BilinearDamage(eps0, epsf, epseq), so(1), 0.0}), kWmax[0]);
          w1 = 1.0 - (1.0 - wd[0]) * (1.0 - so(2));
        }
      } else if (sig[0] < 0.0) {
        // Fibre compression.
        const Real ec = std::max(-ee[0], 0.0);
        const Real epseq = std::sqrt(ec * ec + ee[3] * ee[3] + ee[5] * ee[5]);
        Real eps0 = so(16), epsf = so(17);
        bool evolve = so(2) > 0.0;
        if (!evolve) {
          const Real ff_c = std::fabs(sig[0] / xc);
          st(20) = std::max(so(20), ff_c);
          if (ff_c >= 1.0) {
            const Real stress_fc = std::fabs(sig[0]) / ff_c;
            eps0 = epseq / ff_c;
            epsf = std::max(2.0 * ply.P(26) / (l1 * stress_fc), 1.5 * eps0);
            st(16) = eps0, st(17) = epsf, st(46) = stress_fc;
            evolve = true;
          }
        }
        if (evolve) {
          wd[1] = std::min(std::max({BilinearDamage(eps0, epsf, epseq), so(2), 0.0}), kWmax[1]);
          w1 = 1.0 - (1.0 - so(1)) * (1.0 - wd[1]);
        }
      }

      if (w1 != 0.0) {
        // Fibre reduction of the fibre-related entries.
        Stiffness dd;
        dd.fill(1.0);
        const auto d = mat(dd.data(), 6, 6);
        d(1, 1) = d(1, 2) = d(1, 3) = d(2, 1) = d(3, 1) = 1.0 - w1;
        d(4, 4) = d(6, 6) = 1.0 - 2.0 * w1 / 3.0;
        c_dmg = Product6(c_cyc, dd);
      }

      Real lengths[3] = {len(k, 1), len(k, 2), len(k, 3)};
      const Int mode = 3, nsdv = 4, nprop = 5;
      bool degrade = true;
      Real w3 = wd[2];
      if (f_iff < 1.0) {
        const Six sdf = SecantStress(c_dmg, ee);
        Real theta = -1.0, nf_iff = 0.0;
        const Int golden = 1;
        MCrckWiegand(&nf_iff, &sdf[1], &sdf[2], &sdf[3], &sdf[5], &sdf[4], &yt, &yc, &s12, &theta, nullptr,
                     &kPlaneSearchStep, &golden);
        f_iff = std::max(f_iff, nf_iff);
        phi = 0.0;
        if (f_iff >= 1.0) {
          const Logical clockwise = 1;
          GetPhiMeasuredFromXZPlane(&phi, &theta, &clockwise);
          st(10) = f_iff, st(12) = phi * kRad2Deg;
          Real s[4] = {-1.0, -1.0, -1.0, -1.0};
          Real plane[5] = {phi, plane_props[1], plane_props[2], plane_props[3], plane_props[4]};
          const Six sv = ToVoigt(sdf), ev = ToVoigt(ee);
          BogenfeldDegradation(&w3, s, sv.data(), ev.data(), lengths, plane, &mode, &nsdv, &nprop);
          st(7) = s[0], st(8) = s[1], st(9) = s[2], st(11) = s[3];
        } else {
          st(10) = f_iff, st(12) = 0.0;
          degrade = false;
        }
      } else {
        Real s[4] = {so(7), so(8), so(9), so(11)};
        Real plane[5] = {phi, plane_props[1], plane_props[2], plane_props[3], plane_props[4]};
        const Six sv{}, ev = ToVoigt(ee);
        BogenfeldDegradation(&w3, s, sv.data(), ev.data(), lengths, plane, &mode, &nsdv, &nprop);
      }

      if (degrade) {
        w3 = std::max(std::min(std::max(w3, 0.0), kWmax[2]), so(3));
        wd[2] = w3;
        if (w3 != 0.0) {
          // Degradation on the fracture plane; a closed crack keeps its normal stiffness.
          Six old_cyc{};
          for (Int i = 1; i <= 6; ++i) old_cyc[i - 1] = sold(k, i);
          const Six old_voigt = ToVoigt(old_cyc);
          const Real fibre_axis[3] = {1.0, 0.0, 0.0};
          GetCrackStatus(&closeflag, old_voigt.data(), fibre_axis, &phi, &kBaseId);
          const Stiffness cv = FlipMatrix(c_dmg, 1);
          Stiffness cdeg{};
          TensorDegradation(cv.data(), cdeg.data(), &phi, &w3, &kBaseId, &closeflag);
          c_dmg = FlipMatrix(cdeg, -1);
        }
      }

      sig = SecantStress(c_dmg, ee);
      for (Int i = 0; i < 4; ++i) wd[i] = std::clamp(wd[i], 0.0, kWmax[i]);
      if (wd[0] >= kWmax[0] || wd[1] >= kWmax[1]) st(19) = 0.0;
      st(10) = f_iff;
      st(12) = phi * kRad2Deg;
      st(47) = closeflag;
      for (Int i = 1; i <= 4; ++i) st(i) = wd[i - 1];
      for (Int i = 1; i <= 6; ++i) {
        st(38 + i) = eps_maxtau[i - 1];
        st(20 + i) = strain[i - 1];
        st(26 + i) = eps_in[i - 1];
      }
      for (Int i = 0; i < 6; ++i) sse += (i < 3 ? 0.5 : 1.0) * sig[i] * strain[i];
    }

    for (Int i = 1; i <= ntens; ++i) snew(k, i) = sig[i - 1];
    // Specific energies; a deleted point stores no more.
    Real pse = 0.0;
    for (Int i = 1; i <= ntens; ++i) pse += (i <= nd ? 0.5 : 1.0) * (sig[i - 1] + sold(k, i)) * inc[i - 1];
    const Real rho = density[k - 1], delta = vnew(k, 19);
    enerinternnew[k - 1] = enerinternold[k - 1] + delta * pse / rho;
    enerinelasnew[k - 1] = enerinternnew[k - 1] - delta * sse / rho;
  }
}

}  // namespace qw
