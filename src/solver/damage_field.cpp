#include "solver/damage_field.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "core/allocatable.hpp"
#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/records/impact.hpp"
#include "core/records/job.hpp"
#include "core/records/material.hpp"
#include "core/records/section.hpp"
#include "elements/contact_laws.hpp"
#include "elements/element_lengths.hpp"
#include "elements/reference_data.hpp"
#include "elements/shell_stress_recovery.hpp"
#include "failure/crack_band_damage.hpp"
#include "failure/damage_data_sets.hpp"
#include "failure/delamination_driver.hpp"
#include "failure/failure_drivers.hpp"
#include "failure/matrix_cracking_driver.hpp"
#include "io/identifier_tags.hpp"
#include "mechanics/stress_rotation.hpp"
#include "mechanics/tensor_notation.hpp"

namespace qw {

namespace {

namespace sd = sectiondata;
namespace md = materialdata;
namespace ed = elementdata;

// Default degradation limits, used whole when any limit of the ply is unset.
constexpr Real kDefaultLimits[12] = {0.999, 0.999, 0.995, 0.7, 0.999, 0.999, 0.999, 0.97, 0.995, 0.7, 0.999, 0.999};

// True when the record is allocated and holds index idx (1-based) on every axis.
template <class T, int R>
bool holds(const Allocatable<T, R>& a, std::array<Long, R> idx) {
  if (!a.allocated()) return false;
  for (int k = 0; k < R; ++k)
    if (idx[k] < 1 || idx[k] > a.extent(k)) return false;
  return true;
}

// Exactly these extents (what a routine viewing the whole record assumes).
template <class T, int R>
bool shaped(const Allocatable<T, R>& a, std::array<Long, R> ext) {
  if (!a.allocated()) return false;
  for (int k = 0; k < R; ++k)
    if (a.extent(k) != ext[k]) return false;
  return true;
}

// The first `rows` rows of a per-ply table (value, ply, section) as a
// (rows, nplies, nsec) array; what the record does not hold stays `fill`.
std::vector<Real> PlyBlock(const Allocatable<Real, 3>& a, Int rows, Int nplies, Int nsec, Real fill) {
  std::vector<Real> out(static_cast<std::size_t>(rows) * nplies * nsec, fill);
  if (!a.allocated()) return out;
  const auto v = a.view();
  const Int r = std::min(rows, a.extent(0)), p = std::min(nplies, a.extent(1)), s = std::min(nsec, a.extent(2));
  View<Real, 3> o(out.data(), rows, nplies, nsec);
  for (Int k = 1; k <= s; ++k)
    for (Int j = 1; j <= p; ++j)
      for (Int i = 1; i <= r; ++i) o(i, j, k) = v(i, j, k);
  return out;
}

// A (nplies, nsec) table of the section record, zero where it holds nothing.
std::vector<Real> PlyTable(const Allocatable<Real, 2>& a, Int nplies, Int nsec) {
  std::vector<Real> out(static_cast<std::size_t>(nplies) * nsec, 0.0);
  if (!a.allocated()) return out;
  const auto v = a.view();
  View<Real, 2> o(out.data(), nplies, nsec);
  for (Int k = 1; k <= std::min(nsec, a.extent(1)); ++k)
    for (Int j = 1; j <= std::min(nplies, a.extent(0)); ++j) o(j, k) = v(j, k);
  return out;
}

Int SelectorOf(const Allocatable<Int, 3>& flags, Int k, Int ply, Int section) {
  return holds(flags, {k, ply, section}) ? flags(k, ply, section) : 0;
}

// Slot of the solver element label in elemlist, 0 when not registered.
Int ElementSlot(Int label) {
  if (!ed::elemlist.allocated()) return 0;
  const Int n = static_cast<Int>(ed::elemlist.size());
  for (Int j = 1; j <= n; ++j)
    if (ed::elemlist(j) == label) return j;
  return 0;
}

// The kind of solver step kstep; a step the job did not announce counts as a
// fatigue step (kind 1, the kind of a step without a known name).
Int StepKind(Int kstep) { return holds(jobdata::stepid, {kstep}) ? jobdata::stepid(kstep) : 1; }

bool AllZero(const Real* x, std::ptrdiff_t n) { return std::all_of(x, x + n, [](Real v) { return v == 0.0; }); }

Real Clamp(Real x, Real upper) { return std::min(std::max(x, 0.0), upper); }

// An index kept as a real in the state vector; 0 when it is no integer the records could hold.
Int IndexOf(Real x) { return std::isfinite(x) && std::abs(x) < 2147483647.0 ? static_cast<Int>(x) : 0; }

// Where the point lies in its ply and which section-point slots it reads.
// Slots are 64-bit: layer and kspt come from the host unchecked.
struct SectionPoint {
  Long n = 1;        // section points per ply
  Long idx = 1;      // slot of the point
  Long zi = 0;       // through-thickness coordinate of the point
  bool top = false;
  bool interface = false;  // a top point of a ply other than the last
  Long lower = 0, upper = 0;  // middle slots of its own and of the next ply
};

SectionPoint LocatePoint(Int e, Int layer, Int kspt, Int ply) {
  SectionPoint p;
  p.n = holds(sd::nsectionpoints, {e}) ? std::max<Int>(1, sd::nsectionpoints(e)) : 1;
  const Int kp = std::max<Int>(1, kspt);
  p.top = kp == p.n;
  const bool bottom = kp == 1 && p.n > 1;
  p.zi = p.top ? 2L * ply + 1 : (bottom ? 2L * ply - 1 : 2L * ply);
  p.idx = (std::max<Long>(1, layer) - 1) * p.n + kp;
  p.interface = p.top && ply < sd::nplies;
  p.lower = Long{ply} * p.n - p.n / 2;
  p.upper = Long{ply} * p.n + p.n - p.n / 2;
  return p;
}

// Recovers the transverse stresses of shell element e when every record the
// recovery views whole has the extents it assumes.
void RecoverShellStresses(Int e, Int npt, Int section, const std::vector<Real>& plyelastic) {
  const Int np = sd::nplies, ns = sd::nsec, nz = 2 * np + 1, ne = ed::nelem;
  if (!sd::sestress.allocated() || !sd::tshearstress.allocated() || !nodaldata::nodalcoords.allocated()) return;
  const Int nip = sd::sestress.extent(1), nn = nodaldata::nodalcoords.extent(1);
  const Int nd = nodaldata::nodesmotion.allocated() ? nodaldata::nodesmotion.extent(0) : 0;
  if (!shaped(sd::tnormalstress, {nz, ne}) || !shaped(sd::tshearstress, {nip, 2, 4, ne}) ||
      !shaped(sd::sestress, {6, nip, 4, ne}) || !shaped(nodaldata::nodalcoords, {3, nn, ne}) ||
      !shaped(nodaldata::nodesmotion, {nd, nn, ne}) || !shaped(sd::sehmatrix, {2, 2, ns}) ||
      !shaped(sd::sefmatrix, {nz, 4, ns}) || !shaped(sd::plyzcoord, {nz, ns}) ||
      !shaped(sd::plyorientation, {np, ns}) || !shaped(sd::plythickness, {np, ns}) ||
      !shaped(sd::nsectionpoints, {ne}) || !shaped(ed::elemcurvatures, {2, ne}) || !shaped(ed::elemkind, {ne}) ||
      !shaped(sd::secidlist, {ns}) || !holds(sd::seflags, {2, section}) || npt > 4)
    return;
  const Int itns = sd::seflags(1, section), itshr = sd::seflags(2, section);
  GetShellTransverseStresses(sd::tnormalstress.data(), sd::tshearstress.data(), nodaldata::nodalcoords.data(),
                             nodaldata::nodesmotion.data(), sd::sestress.data(), sd::sehmatrix.data(),
                             sd::sefmatrix.data(), sd::plyorientation.data(), sd::plythickness.data(),
                             sd::plyzcoord.data(), plyelastic.data(), sd::nsectionpoints.data(),
                             ed::elemcurvatures.data(), ed::elemkind.data(), sd::secidlist.data(), &e, &npt,
                             &section, &itns, &itshr, &np, &ns, &nz, &nip, &nd, &nn, &ne);
}

// Copies the six stresses of slot (idx, npt, e) of the section stress store; false when it holds none.
bool StoredStress(Real* s, Long idx, Int npt, Int e) {
  if (!holds(sd::sestress, {6, idx, npt, e})) return false;
  for (Int i = 1; i <= 6; ++i) s[i - 1] = sd::sestress(i, idx, npt, e);
  return true;
}

}  // namespace

void gen_damage(Real* field, Real* statev, const Real* tdirect, const Real* t, const Real* celent, const Real*,
                const Real*, const char* cmname, const Int* nfield, const Int* nstatv, const Int* noel,
                const Int* npt, const Int* layer, const Int* kspt, const Int* kstep, const Int* kinc,
                const Real* coord_in, const Real* table, const Int* ncoord, TextLen cmname_len) {
  // 1. The damage state block b(1:40).
  if (*nstatv < kDamageBlock) return;
  Real coord[3] = {};
  std::copy(coord_in, coord_in + std::clamp<Int>(*ncoord, 0, 3), coord);
  Real* const last = statev + (*nstatv - kDamageBlock);
  std::array<Real, kDamageBlock + 1> blk{};
  std::copy(last, last + kDamageBlock, blk.begin() + 1);
  auto b = [&blk](Int k) -> Real& { return blk[static_cast<std::size_t>(k)]; };
  const bool use_table = table && std::any_of(table, table + 16, [](Real v) { return v != -1.0; });
  const Int one = 1;

  // 2. Ply stress from the table.
  if (use_table) FlipVoigtNyeNotation(&b(1), table + 1, &one);

  // 3. Ply and section of the point, on first use.
  if (b(21) == 0.0 || b(22) == 0.0) {
    b(21) = std::max<Int>(1, std::min(*layer, sd::nplies));
    b(22) = 1.0;
    Int ls = static_cast<Int>(cmname_len);
    while (ls > 0 && cmname[ls - 1] == ' ') --ls;
    const Int notfound = -1;
    const Int ltag = getxidfromstring(cmname, &ls, "l", &notfound, cmname_len, 1);
    if (ltag > 0) b(21) = std::max<Real>(b(21), ltag);
    const Int stag = getxidfromstring(cmname, &ls, "s", &notfound, cmname_len, 1);
    if (stag > 0) {
      b(22) = -1.0;
      const Int nlist = sd::secidlist.allocated() ? std::min<Int>(sd::nsec, sd::secidlist.extent(0)) : 0;
      for (Int j = 1; j <= nlist; ++j)
        if (sd::secidlist(j) == stag) {
          b(22) = j;
          break;
        }
    }
  }

  // 4. Field variables cleared; matrix degradation state started.
  const Int nf = *nfield;
  if (nf > 4) {
    std::fill(field, field + nf, 0.0);
    if (nf > 6 && (b(27) == 0.0 || b(28) == 0.0 || b(29) == 0.0 || b(30) == 0.0))
      for (Int k = 27; k <= 30; ++k) b(k) = -1.0;
  }

  // 5. Start values.
  if (b(24) == 0.0 && b(25) == 0.0) b(24) = b(25) = -1.0;
  if (b(35) == 0.0) b(35) = *celent;
  if (b(18) == 0.0 && b(19) == 0.0 && b(20) == 0.0) b(18) = b(19) = b(20) = 1.0;

  // 6. Ply, section, selectors and limits. A point whose ply or section the
  // records do not hold (a section tag naming no section) is not evaluated.
  Int ply = IndexOf(b(21)), section = IndexOf(b(22));
  const bool known = ply >= 1 && ply <= sd::nplies && section >= 1 && section <= sd::nsec;
  Int pf[6] = {}, pe[6] = {};
  for (Int k = 1; k <= 5; ++k) {
    pf[k] = SelectorOf(md::pfflags, k, ply, section);
    pe[k] = SelectorOf(md::peflags, k, ply, section);
  }
  Real L[13];
  std::copy(kDefaultLimits, kDefaultLimits + 12, L + 1);
  if (holds(md::pelimits, {12, ply, section})) {
    bool unset = false;
    for (Int k = 1; k <= 12; ++k) unset = unset || md::pelimits(k, ply, section) == -1.0;
    if (!unset)
      for (Int k = 1; k <= 12; ++k) L[k] = md::pelimits(k, ply, section);
  }
  const Int kp = std::max<Int>(1, *kspt);
  const Int kind = StepKind(*kstep);

  // 7. First increment of the first step: impactor zones and the element's reference orientation.
  if (*kstep == 1 && *kinc == 1) {
    if (ply == 1 && loaddata::dprops.allocated() && loaddata::dprops.extent(0) >= 12) {
      const Int nimp = std::min(loaddata::nimp, loaddata::dprops.extent(1));
      ContactArea(loaddata::dprops.data(), coord, noel, &nimp, use_table ? table + 13 : nullptr);
    }
    const bool first_step_kind0 = holds(jobdata::stepid, {1}) && jobdata::stepid(1) == 0;
    if (*npt == 1 && (ed::nelem == 0 || first_step_kind0) && known &&
        shaped(sd::plyorientation, {sd::nplies, sd::nsec})) {
      Int status = 0;
      const Int ind = 1;
      const Int nextid = holds(jobdata::stepid, {2}) ? jobdata::stepid(2) : -1;
      GetElementRefOrientation(&status, &ind, t, tdirect, sd::plyorientation.data(), noel, &kp, &ply, &section,
                               &nextid, &sd::nplies, &sd::nsec);
    }
  }

  // 8. Section points per ply, from the structural-response step.
  if ((kind == 2 || kind == -1) && *kinc == 1 && *npt == 1) {
    const Int e = ElementSlot(*noel);
    if (holds(sd::nsectionpoints, {e})) sd::nsectionpoints(e) = std::max(sd::nsectionpoints(e), kp);
  }

  Int e = 0;  // element slot, 0 unknown
  if (kind == 0 || kind == 5) {
    // 9. Damage from the stored damage sites.
    if (known) GetDamageFromDDS(&b(7), coord, tdirect, &ply, &section);
  } else if (*kstep > 1 && kind != 2 && kind != 4 && known) {
    // 10. Failure evaluation in fatigue and impact steps.
    const Int np = sd::nplies, ns = sd::nsec;
    const std::vector<Real> elastic = PlyBlock(md::peprops, 9, np, ns, 0.0);
    const std::vector<Real> strengths = PlyBlock(md::psprops, 10, np, ns, 0.0);
    const std::vector<Real> angles = PlyTable(sd::plyorientation, np, ns);
    const std::vector<Real> thick = PlyTable(sd::plythickness, np, ns);
    const Int nprops = md::pdprops.allocated() ? std::max<Int>(1, md::pdprops.extent(0)) : 1;
    const std::vector<Real> criterion = PlyBlock(md::pdprops, nprops, np, ns, kHuge);

    // 10.1 Element slot.
    if (sd::nsectionpoints.allocated()) {
      e = b(23) > 0.0 ? IndexOf(b(23)) : ElementSlot(*noel);
      if (b(23) <= 0.0) b(23) = e > 0 ? e : -1;
      if (!holds(sd::nsectionpoints, {e}) || e > ed::nelem) e = 0;
    }
    const SectionPoint p = LocatePoint(e, *layer, *kspt, ply);
    const bool interface = e > 0 && p.interface;
    Real s[6] = {}, sl[6] = {}, su[6] = {};
    if (e > 0) {
      const Int ekind = holds(ed::elemkind, {e}) ? ed::elemkind(e) : -1;
      // 10.2 Transverse stresses of shell elements.
      if ((ekind >= 1 && ekind <= 5) || ekind == 8)
        if (sd::tnormalstress.allocated()) RecoverShellStresses(e, *npt, section, elastic);
      // 10.3 Stress of the point (and of the two plies at its interface).
      StoredStress(s, p.idx, *npt, e);
      if (interface) {
        StoredStress(sl, p.lower, *npt, e);
        StoredStress(su, p.upper, *npt, e);
      }
      // 10.4 Transverse normal and shear stresses.
      if (ekind <= 8) {
        if (holds(sd::tnormalstress, {1, e}) &&
            !AllZero(&sd::tnormalstress(1, e), sd::tnormalstress.extent(0))) {
          auto tn = [&](Long z) { return holds(sd::tnormalstress, {z, e}) ? sd::tnormalstress(z, e) : 0.0; };
          s[2] = tn(p.zi);
          sl[2] = tn(2 * ply);
          su[2] = tn(2 * ply + 2);
        }
        for (Int c = 2; c >= 1; --c) {  // column 2 the 13 component, column 1 the 23 component
          if (!holds(sd::tshearstress, {1, c, *npt, e})) continue;
          const Real* col = &sd::tshearstress(1, c, *npt, e);
          const Int nip = sd::tshearstress.extent(0);
          if (AllZero(col, nip)) continue;
          auto ts = [&](Long j) { return j >= 1 && j <= nip ? col[j - 1] : 0.0; };
          const int comp = c == 2 ? 4 : 5;
          s[comp] = ts(p.idx);
          sl[comp] = ts(p.lower);
          su[comp] = ts(p.upper);
        }
      }
    }
    // 10.5
    if (!AllZero(s, 6)) std::copy(s, s + 6, &b(1));

    // 10.6 The five failure-mode drivers.
    Real fg = 0, rg = 0, ff = 0, rf = 0, fm = 0, rm = 0, fd = 0, rd = 0, fc = 0, rc = 0, theta = -1.0;
    generalfailure(&fg, &rg, &b(1), strengths.data(), angles.data(), &ply, &np, &section, &ns, &pf[1]);
    fiberbreakage(&ff, &rf, &b(1), elastic.data(), strengths.data(), angles.data(), &ply, &np, &section, &ns,
                  &pf[2]);
    const Real defreal = kHuge;
    MatrixCracking(&fm, &rm, &b(1), elastic.data(), strengths.data(), criterion.data(), angles.data(), &ply, &np,
                   &section, &ns, &nprops, &pf[3], &theta, &defreal);
    corecrushing(&fc, &rc, &b(1), strengths.data(), angles.data(), &ply, &np, &section, &ns, &pf[5]);
    if (interface)
      delamination(&fd, &rd, &b(3), sl, su, elastic.data(), strengths.data(), angles.data(), thick.data(), &ply,
                   &np, &section, &ns, &pf[4]);

    // 10.7 - 10.9 Flags (running maxima), efforts, fracture plane and mode code.
    b(7) = std::max(b(7), fg);
    b(8) = std::max(b(8), ff);
    b(9) = std::max(b(9), fm);
    b(10) = std::max(b(10), fd);
    b(11) = std::max(b(11), fc);
    b(12) = std::max(0.0, b(12));
    b(13) = rg, b(14) = rf, b(15) = rm, b(16) = rd, b(17) = rc;
    if (b(24) == -1.0 && b(25) == -1.0 && b(9) == 1.0 && theta != -1.0) {
      b(24) = theta;
      const Logical clockwise = 1;
      GetPhiMeasuredFromXZPlane(&b(25), &theta, &clockwise);
    }
    b(26) = 400.0 * b(8) + 40.0 * b(9) + 4.0 * b(10);
    if (use_table) b(35) = table[13];

    // 10.11 Characteristic lengths of continuum elements.
    const Int ekind = e > 0 && holds(ed::elemkind, {e}) ? ed::elemkind(e) : -1;
    if ((ekind == 10 || ekind == 11) && holds(ed::elemlength, {3, e}) && ed::elemlength.extent(0) == 3 &&
        holds(nodaldata::nodalcoords, {3, 8, e}) && nodaldata::nodalcoords.extent(0) == 3) {
      const Real* len = &ed::elemlength(1, e);
      if (std::all_of(len, len + 3, [](Real v) { return v == -1.0; }) || b(35) != *celent)
        GetHex8ElemLength(&ed::elemlength(1, e), tdirect, &nodaldata::nodalcoords(1, 1, e));
    }

    // 10.12 Field variables of the damage kinds with an evolution law.
    if (nf > 4)
      for (Int k = 1; k <= 5; ++k) field[k - 1] = pe[k] == 0 ? 0.0 : b(6 + k);

    // 10.13 Matrix degradation on the fracture plane.
    Real d = 0.0;
    if (nf > 6 && pe[3] == 2 && holds(md::pfprops, {5, ply, section}) && b(25) != -1.0) {
      const Real props[5] = {b(25), md::pfprops(2, ply, section), md::pfprops(3, ply, section),
                             md::pfprops(4, ply, section), md::pfprops(5, ply, section)};
      const Int mode = 3, nsdv = 4, nprops5 = 5;
      Real snye[6], enye[6], sv[6], ev[6];
      if (e > 0 && ed::elemlength.allocated() && holds(ed::elemlength, {3, e}) && ed::elemlength.extent(0) == 3 &&
          holds(sd::sestrain, {6, p.idx, *npt, e}) && StoredStress(snye, p.idx, *npt, e)) {
        for (Int i = 1; i <= 6; ++i) enye[i - 1] = sd::sestrain(i, p.idx, *npt, e);
        FlipVoigtNyeNotation(sv, snye, &one);
        FlipVoigtNyeNotation(ev, enye, &one);
        BogenfeldDegradation(&d, &b(27), sv, ev, &ed::elemlength(1, e), props, &mode, &nsdv, &nprops5);
      } else if (use_table) {
        BogenfeldDegradation(&d, &b(27), table + 1, table + 7, table + 13, props, &mode, &nsdv, &nprops5);
      }
      field[5] = b(25) / std::numbers::pi;
      field[6] = std::max(field[6], Clamp(d, L[3]));
    }

    // 10.14 Retention factors only fall.
    b(18) = std::min(b(18), 1.0);
    b(19) = std::min(b(19), 1.0 - std::min(L[2], 0.0));
    b(20) = std::min(b(20), 1.0 - Clamp(d, L[3]));
  }

  // 11. Damage growth in relaxation steps.
  if (*kstep > 1 && kind == 4 && known &&
      (b(7) >= 1.0 || b(8) >= 1.0 || b(9) >= 1.0 || b(10) >= 1.0 || b(11) >= 1.0)) {
    Int ierror = 0;
    const Real origin[3] = {0.0, 0.0, 0.0};
    UpdateDDS(&ierror, &b(7), coord, origin, tdirect, &ply, &section, &one);
  }

  // 12. The block back into the state vector.
  std::copy(blk.begin() + 1, blk.end(), last);

  // 13. The table's stress into the section stress store.
  if (use_table && sd::sestress.allocated()) {
    if (e == 0) e = b(23) > 0.0 ? IndexOf(b(23)) : ElementSlot(*noel);
    const Long idx = sd::nsectionpoints.allocated() ? LocatePoint(e, *layer, *kspt, std::max<Int>(ply, 1)).idx : 1;
    if (e >= 1 && holds(sd::sestress, {6, idx, *npt, e}))
      FlipVoigtNyeNotation(&sd::sestress(1, idx, *npt, e), table + 1, &one);
  }
}

void usdfld_dmg(Real* field, Real* statev, Real*, const Real* direct, const Real* t, const Real* celent,
                const Real* time, const Real* dtime, const char* cmname, const char*, const Int* nfield,
                const Int* nstatv, const Int* noel, const Int* npt, const Int* layer, const Int* kspt,
                const Int* kstep, const Int* kinc, const Int*, const Int*, const Real* coord, const Int*, const Int*,
                const Int*, const Int*, const Int*, const Int* ncoord, TextLen cmname_len, TextLen) {
  // The implicit host calls within a started job: a step the job does not
  // know (or a call after job end) has no kind to evaluate the point by.
  if (!holds(jobdata::stepid, {*kstep})) {
    record_error(kError, "usdfld_dmg: step outside the steps of the job.", " Start the job first.",
                 {*kstep, jobdata::stepid.allocated() ? jobdata::stepid.extent(0) : 0});
    return;
  }
  gen_damage(field, statev, direct, t, celent, time, dtime, cmname, nfield, nstatv, noel, npt, layer, kspt, kstep,
             kinc, coord, nullptr, ncoord, cmname_len);
}

void vusdfld_dmg(const Int* nblock, const Int* nstatev, const Int* nfieldv, const Int*, const Int* ndir,
                 const Int* nshr, const Int* jelem, const Int* kintpt, const Int* klayer, const Int* ksecpt,
                 const Int* kstep, const Real* temp, const Real* steptime, const Real* totaltime, const Real* dt,
                 const char* cmname, const Real* coordmp, const Real* tdirect, const Real* t,
                 const Real* charlength, const Real*, const Real* stateold, const Real* stressold,
                 const Real* strainold, Real* statenew, Real* field, const Int*, const Int* ncoord,
                 const Int* nlength, TextLen cmname_len) {
  // 1. The increment number from the step time.
  // A zero or invalid time increment gives no increment number (0).
  const Real steps = std::ceil(*steptime / *dt - 2.220446049250313e-16);
  const Int kinc = std::isfinite(steps) && std::abs(steps) < 2147483647.0 ? static_cast<Int>(steps) : 0;
  // 2.
  const Int nb = *nblock, nsv = *nstatev, nfv = *nfieldv, ncomp = *ndir + *nshr;
  if (nb <= 0 || nsv <= 0) return;
  std::copy(stateold, stateold + static_cast<std::ptrdiff_t>(nb) * nsv, statenew);

  const View<const Real, 2> stress0(stressold, nb, ncomp), strain0(strainold, nb, ncomp);
  const View<const Real, 2> xyz(coordmp, nb, *ncoord), lengths(charlength, nb, *nlength);
  const View<const Real, 3> dir(tdirect, nb, 3, 3), rot(t, nb, 3, 3);
  View<Real, 2> state(statenew, nb, nsv), fld(field, nb, std::max<Int>(nfv, 0));
  const Int one = 1, cyclic_to_voigt = 1;
  const Real time[2] = {*steptime, *totaltime};
  std::vector<Real> sv(static_cast<std::size_t>(nsv)), fv(static_cast<std::size_t>(std::max<Int>(nfv, 0)));

  // 3. Each point with its table (components the block does not have count as 0).
  for (Int k = 1; k <= nb; ++k) {
    Real scyc[6] = {}, ecyc[6] = {}, table[16], tdk[9], tk[9], xk[3] = {}, lk[3] = {};
    for (Int i = 1; i <= std::min<Int>(ncomp, 6); ++i) {
      scyc[i - 1] = stress0(k, i);
      ecyc[i - 1] = strain0(k, i);
    }
    table[0] = temp[k - 1];
    FlipVoigtCyclicNotation(table + 1, scyc, &one, &cyclic_to_voigt);
    FlipVoigtCyclicNotation(table + 7, ecyc, &one, &cyclic_to_voigt);
    for (Int i = 1; i <= std::min<Int>(*nlength, 3); ++i) lk[i - 1] = lengths(k, i);
    for (Int i = 1; i <= std::min<Int>(*ncoord, 3); ++i) xk[i - 1] = xyz(k, i);
    std::copy(lk, lk + 3, table + 13);
    for (Int j = 1; j <= 3; ++j)
      for (Int i = 1; i <= 3; ++i) {
        tdk[(i - 1) + 3 * (j - 1)] = dir(k, i, j);
        tk[(i - 1) + 3 * (j - 1)] = rot(k, i, j);
      }
    for (Int i = 1; i <= nsv; ++i) sv[static_cast<std::size_t>(i - 1)] = state(k, i);
    for (Int i = 1; i <= nfv; ++i) fv[static_cast<std::size_t>(i - 1)] = fld(k, i);
    const Int three = 3;
    gen_damage(fv.data(), sv.data(), tdk, tk, &lk[0], time, dt, cmname, nfieldv, nstatev, &jelem[k - 1], kintpt,
               klayer, ksecpt, kstep, &kinc, xk, table, &three, cmname_len);
    for (Int i = 1; i <= nsv; ++i) state(k, i) = sv[static_cast<std::size_t>(i - 1)];
    for (Int i = 1; i <= nfv; ++i) fld(k, i) = fv[static_cast<std::size_t>(i - 1)];
  }
}

void gen_sdvini(Real* statev, const Real*, const Int* nstatv, const Int*, const Int*, const Int*, const Int*,
                const Int*) {
  const Int n = *nstatv;
  if (n < 1 || !AllZero(statev, n)) return;
  statev[n - 1] = kHuge;
}

}  // namespace qw
