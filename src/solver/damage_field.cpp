#include "solver/damage_field.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/allocatable.hpp"
#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"
#include "core/records/impact.hpp"
#include "core/records/job.hpp"
#include "core/records/material.hpp"
#include "core/records/section.hpp"
#include "core/section_block.hpp"
#include "elements/contact_laws.hpp"
#include "elements/element_index.hpp"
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

Int SelectorOf(const Allocatable<Int, 3>& flags, Int k, Int ply, Int section) {
  return holds(flags, {k, ply, section}) ? flags(k, ply, section) : 0;
}

// The kind of solver step kstep; a step the job did not announce counts as a
// fatigue step (kind 1, the kind of a step without a known name).
Int StepKind(Int kstep) { return holds(jobdata::stepid, {kstep}) ? jobdata::stepid(kstep) : 1; }

bool AllZero(const Real* x, std::ptrdiff_t n) { return std::all_of(x, x + n, [](Real v) { return v == 0.0; }); }

Real Clamp(Real x, Real upper) { return std::min(std::max(x, 0.0), upper); }

// An index kept as a real in the state vector; 0 when it is no integer the records could hold.
Int IndexOf(Real x) { return std::isfinite(x) && std::abs(x) < Real(kIntFill) ? static_cast<Int>(x) : 0; }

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
// recovery reads has the extents it assumes. It reads the columns of the
// element's section alone (its ply constants only for a curved element, as
// the first temperature's rows of the material record, 0 where the record
// holds none).
void RecoverShellStresses(Int e, Int npt, Int section) {
  const Int np = sd::nplies, ns = sd::nsec, nz = 2 * np + 1, ne = ed::nelem;
  if (!sd::sestress.allocated() || !sd::tshearstress.allocated() || !nodaldata::nodalcoords.allocated()) return;
  const Int nip = sd::sestress.extent(1), nn = nodaldata::nodalcoords.extent(1);
  const Int nd = nodaldata::nodesmotion.allocated() ? nodaldata::nodesmotion.extent(0) : 0;
  if (!shaped(sd::tnormalstress, {nz, ne}) || !shaped(sd::tshearstress, {nip, 2, 4, ne}) ||
      !shaped(sd::sestress, {6, nip, 4, ne}) || !shaped(nodaldata::nodalcoords, {3, nn, ne}) ||
      !shaped(nodaldata::nodesmotion, {nd, nn, ne}) || !shaped(sd::sehmatrix, {2, 2, ns}) ||
      !shaped(sd::sefmatrix, {nz, 4, ns}) || !shaped(sd::plyzcoord, {nz, ns}) ||
      !shaped(sd::plyorientation, {np, ns}) || !shaped(sd::plythickness, {np, ns}) ||
      !shaped(md::matidlist, {np, ns}) || !shaped(sd::nsectionpoints, {ne}) ||
      !shaped(ed::elemcurvatures, {2, ne}) || !shaped(ed::elemkind, {ne}) || !holds(sd::seflags, {2, section}) ||
      npt > 4)
    return;
  const ShellSection columns{section,
                             &sd::sehmatrix(1, 1, section),
                             &sd::sefmatrix(1, 1, section),
                             &sd::plyzcoord(1, section),
                             &sd::plyorientation(1, section),
                             &sd::plythickness(1, section),
                             &md::matidlist(1, section),
                             SectionBlock(md::peprops, section, 0.0)};
  ShellTransverseStressesOfSection(sd::tnormalstress.data(), sd::tshearstress.data(), nodaldata::nodalcoords.data(),
                                   nodaldata::nodesmotion.data(), sd::sestress.data(), columns,
                                   sd::nsectionpoints.data(), ed::elemcurvatures.data(), ed::elemkind.data(), e, npt,
                                   sd::seflags(1, section), sd::seflags(2, section), np, nz, nip, nd, nn, ne);
}

// Copies the six stresses of slot (idx, npt, e) of the section stress store; false when it holds none.
bool StoredStress(Vec<6>& s, Long idx, Int npt, Int e) {
  if (!holds(sd::sestress, {6, idx, npt, e})) return false;
  for (Int i = 1; i <= 6; ++i) s(i) = sd::sestress(i, idx, npt, e);
  return true;
}

namespace blk = damage_block;

// One call of gen_damage: its arguments, the damage state block b(1:40) and
// what the steps find out about the point.
struct DamageCall {
  Vec<kDamageBlock> b;
  VecView<Real> fields;         // the field variables
  Int nf = 0;                   // and their count
  const Real* tdirect = nullptr;
  const Real* t = nullptr;
  Real celent = 0.0;
  const char* cmname = nullptr;
  TextLen cmname_len = 0;
  Int noel = 0, npt = 0, layer = 0, kspt = 0, kstep = 0, kinc = 0;
  Vec<3> coord;                 // missing coordinates count as 0
  const Real* table = nullptr;  // table(16), or nullptr
  bool use_table = false;
  // Known from SelectorsAndLimits on.
  Int ply = 0, section = 0;
  bool known = false;           // the records hold the ply and the section
  Int pf[6] = {}, pe[6] = {};   // failure and evolution selectors 1-5
  Vec<12> limits;
  Int kp = 1;                   // section point, at least 1
  Int kind = 0;                 // kind of the step
  Int e = 0;                    // element slot, 0 unknown
};

const Int kOne = 1;

// The table's entries: temperature, stress (2:7) and strain (8:13) in Voigt
// order, the three characteristic lengths (14:16).
constexpr std::ptrdiff_t kTableStress = 1, kTableStrain = 7, kTableLengths = 13;

// The ply and section of the point, on its first call: the layer (within the
// plies), or the larger ply an "l" tag of the material name gives; section 1,
// or the one whose identifier an "s" tag names (-1 when no section has it).
void LocatePlyAndSection(DamageCall& c) {
  auto& b = c.b;
  if (b(blk::kPly) != 0.0 && b(blk::kSection) != 0.0) return;
  b(blk::kPly) = std::max<Int>(1, std::min(c.layer, sd::nplies));
  b(blk::kSection) = 1.0;
  Int ls = static_cast<Int>(c.cmname_len);
  while (ls > 0 && c.cmname[ls - 1] == ' ') --ls;
  const Int notfound = -1;
  const Int ltag = getxidfromstring(c.cmname, &ls, "l", &notfound, c.cmname_len, 1);
  if (ltag > 0) b(blk::kPly) = std::max<Real>(b(blk::kPly), ltag);
  const Int stag = getxidfromstring(c.cmname, &ls, "s", &notfound, c.cmname_len, 1);
  if (stag > 0) {
    b(blk::kSection) = -1.0;
    const Int nlist = sd::secidlist.allocated() ? std::min<Int>(sd::nsec, sd::secidlist.extent(0)) : 0;
    for (Int j = 1; j <= nlist; ++j)
      if (sd::secidlist(j) == stag) {
        b(blk::kSection) = j;
        break;
      }
  }
}

// More than four field variables start every call cleared; with more than six,
// the matrix degradation state of the fracture plane starts at -1 while any of
// its entries is unset (0).
void ClearFields(DamageCall& c) {
  if (c.nf <= 4) return;
  std::fill(c.fields.data(), c.fields.data() + c.nf, 0.0);
  auto& b = c.b;
  const Int first = blk::kMatrixDegradation, last = first + 3;
  if (c.nf > 6 && (b(first) == 0.0 || b(first + 1) == 0.0 || b(first + 2) == 0.0 || b(last) == 0.0))
    for (Int k = first; k <= last; ++k) b(k) = -1.0;
}

// The start values of a fresh block: no fracture plane yet (-1), the
// element's characteristic length, retention factors of 1.
void StartValues(DamageCall& c) {
  auto& b = c.b;
  if (b(blk::kFractureAngle) == 0.0 && b(blk::kPlaneAngle) == 0.0) b(blk::kFractureAngle) = b(blk::kPlaneAngle) = -1.0;
  if (b(blk::kCharacteristicLength) == 0.0) b(blk::kCharacteristicLength) = c.celent;
  const Int r = blk::kRetention;
  if (b(r) == 0.0 && b(r + 1) == 0.0 && b(r + 2) == 0.0) b(r) = b(r + 1) = b(r + 2) = 1.0;
}

// The ply and section of the point, its failure and evolution selectors and
// its degradation limits. A point whose ply or section the
// records do not hold (a section tag naming no section) is not evaluated.
void SelectorsAndLimits(DamageCall& c) {
  c.ply = IndexOf(c.b(blk::kPly));
  c.section = IndexOf(c.b(blk::kSection));
  c.known = c.ply >= 1 && c.ply <= sd::nplies && c.section >= 1 && c.section <= sd::nsec;
  for (Int k = 1; k <= 5; ++k) {
    c.pf[k] = SelectorOf(md::pfflags, k, c.ply, c.section);
    c.pe[k] = SelectorOf(md::peflags, k, c.ply, c.section);
  }
  c.limits = Vec<12>::from(kDefaultLimits);
  if (holds(md::pelimits, {12, c.ply, c.section})) {
    bool unset = false;
    for (Int k = 1; k <= 12; ++k) unset = unset || md::pelimits(k, c.ply, c.section) == -1.0;
    if (!unset)
      for (Int k = 1; k <= 12; ++k) c.limits(k) = md::pelimits(k, c.ply, c.section);
  }
  c.kp = std::max<Int>(1, c.kspt);
  c.kind = StepKind(c.kstep);
}

// At the first increment of the first step: the impactors' contact zones and
// the element's reference orientation.
void FirstIncrement(DamageCall& c) {
  if (c.kstep != 1 || c.kinc != 1) return;
  if (c.ply == 1 && loaddata::dprops.allocated() && loaddata::dprops.extent(0) >= 12) {
    const Int nimp = std::min(loaddata::nimp, loaddata::dprops.extent(1));
    ContactArea(loaddata::dprops.data(), c.coord.data(), &c.noel, &nimp,
                c.use_table ? c.table + kTableLengths : nullptr);
  }
  const bool first_step_kind0 = holds(jobdata::stepid, {1}) && jobdata::stepid(1) == 0;
  if (c.npt == 1 && (ed::nelem == 0 || first_step_kind0) && c.known &&
      shaped(sd::plyorientation, {sd::nplies, sd::nsec})) {
    Int status = 0;
    const Int ind = 1;
    const Int nextid = holds(jobdata::stepid, {2}) ? jobdata::stepid(2) : -1;
    GetElementRefOrientation(&status, &ind, c.t, c.tdirect, sd::plyorientation.data(), &c.noel, &c.kp, &c.ply,
                             &c.section, &sd::nplies, &sd::nsec, &nextid);
  }
}

// The section points per ply of the element, counted in the structural-response step.
void CountSectionPoints(const DamageCall& c) {
  if (!((c.kind == 2 || c.kind == -1) && c.kinc == 1 && c.npt == 1)) return;
  const Int e = ElementSlotOfLabel(c.noel);
  if (holds(sd::nsectionpoints, {e})) sd::nsectionpoints(e) = std::max(sd::nsectionpoints(e), c.kp);
}

// The stress of the point and, at an interface, of the plies below and above it.
struct PointStresses {
  Vec<6> s, lower, upper;
};

// The element's slot in the element records, kept in the block once found.
void FindElement(DamageCall& c) {
  if (!sd::nsectionpoints.allocated()) return;
  auto& b = c.b;
  c.e = b(blk::kElementSlot) > 0.0 ? IndexOf(b(blk::kElementSlot)) : ElementSlotOfLabel(c.noel);
  if (b(blk::kElementSlot) <= 0.0) b(blk::kElementSlot) = c.e > 0 ? c.e : -1;
  if (!holds(sd::nsectionpoints, {c.e}) || c.e > ed::nelem) c.e = 0;
}

// The stresses of the point from the section records.
PointStresses StressesOfPoint(const DamageCall& c, const SectionPoint& p, bool interface) {
  PointStresses r;
  const Int e = c.e;
  if (e <= 0) return r;
  const Int ekind = holds(ed::elemkind, {e}) ? ed::elemkind(e) : -1;
  // Shell elements recover their transverse stresses first.
  if ((ekind >= 1 && ekind <= 5) || ekind == 8)
    if (sd::tnormalstress.allocated()) RecoverShellStresses(e, c.npt, c.section);
  // The stored stress of the point (and of the two plies at its interface).
  StoredStress(r.s, p.idx, c.npt, e);
  if (interface) {
    StoredStress(r.lower, p.lower, c.npt, e);
    StoredStress(r.upper, p.upper, c.npt, e);
  }
  // Elements other than continuum shells and solids (kinds above 8) take their
  // transverse normal and shear stresses from the recovered ones, where any
  // are held.
  if (ekind > 8) return r;
  if (holds(sd::tnormalstress, {1, e}) && !AllZero(&sd::tnormalstress(1, e), sd::tnormalstress.extent(0))) {
    auto tn = [&](Long z) { return holds(sd::tnormalstress, {z, e}) ? sd::tnormalstress(z, e) : 0.0; };
    r.s(3) = tn(p.zi);
    r.lower(3) = tn(2 * c.ply);
    r.upper(3) = tn(2 * c.ply + 2);
  }
  for (Int k = 2; k >= 1; --k) {  // column 2 the 13 component, column 1 the 23 component
    if (!holds(sd::tshearstress, {1, k, c.npt, e})) continue;
    const Int nip = sd::tshearstress.extent(0);
    const auto col = vec(&sd::tshearstress(1, k, c.npt, e), nip);
    if (AllZero(col.data(), nip)) continue;
    auto ts = [&](Long j) { return j >= 1 && j <= nip ? col(j) : 0.0; };
    const int comp = k == 2 ? 5 : 6;
    r.s(comp) = ts(p.idx);
    r.lower(comp) = ts(p.lower);
    r.upper(comp) = ts(p.upper);
  }
  return r;
}

// What a driver reads of ply k of the point's section: its column of each
// table, read where it lies, the first temperature's rows; what a record
// does not hold reads as 0 (a criterion parameter as unset).
struct SectionColumns {
  SectionBlock strengths, elastic, parameters, angles, thickness;

  explicit SectionColumns(Int section)
      : strengths(md::psprops, section, 0.0), elastic(md::peprops, section, 0.0),
        parameters(md::pdprops, section, kHuge), angles(sd::plyorientation, section, 0.0),
        thickness(sd::plythickness, section, 0.0) {}

  InterfacePly ply(Int k) const {
    return {PlyStrengthsOf(strengths, k), PlyElasticOf(elastic, k), angles(1, k), thickness(1, k)};
  }
  PlyParameters parameters_of(Int k) const { return {parameters.held(k), parameters.rows_held(k)}; }
};

// The five failure-mode drivers on the point's ply (and, at an interface,
// the ply above it); their flags (running maxima), efforts, the fracture
// plane and the mode code.
void EvaluateModes(DamageCall& c, const PointStresses& st, bool interface) {
  auto& b = c.b;
  Real* stress = &b(blk::kStress);
  const SectionColumns columns(c.section);
  const InterfacePly ply = columns.ply(c.ply);
  Real fg = 0, rg = 0, ff = 0, rf = 0, fm = 0, rm = 0, fd = 0, rd = 0, fc = 0, rc = 0, theta = -1.0;
  GeneralFailureOfPly(&fg, &rg, stress, ply.strengths, c.pf[1]);
  FiberBreakageOfPly(&ff, &rf, stress, ply.elastic, ply.strengths, c.pf[2]);
  MatrixCrackingOfPly(&fm, &rm, stress, ply.elastic, ply.strengths, columns.parameters_of(c.ply), c.pf[3], &theta,
                      kHuge);
  CoreCrushingOfPly(&fc, &rc, c.pf[5]);
  if (interface)
    DelaminationOfPlies(&fd, &rd, b(blk::kStress + 2), st.lower.data(), st.upper.data(), ply,
                        columns.ply(c.ply + 1), c.ply, c.section, c.pf[4]);

  b(blk::kGeneralFlag) = std::max(b(blk::kGeneralFlag), fg);
  b(blk::kFibreFlag) = std::max(b(blk::kFibreFlag), ff);
  b(blk::kMatrixFlag) = std::max(b(blk::kMatrixFlag), fm);
  b(blk::kDelaminationFlag) = std::max(b(blk::kDelaminationFlag), fd);
  b(blk::kCoreFlag) = std::max(b(blk::kCoreFlag), fc);
  b(blk::kBucklingFlag) = std::max(0.0, b(blk::kBucklingFlag));
  const Real efforts[5] = {rg, rf, rm, rd, rc};
  for (Int k = 0; k < 5; ++k) b(blk::kEfforts + k) = efforts[k];
  if (b(blk::kFractureAngle) == -1.0 && b(blk::kPlaneAngle) == -1.0 && b(blk::kMatrixFlag) == 1.0 &&
      theta != -1.0) {
    b(blk::kFractureAngle) = theta;
    const Logical clockwise = 1;
    GetPhiMeasuredFromXZPlane(&b(blk::kPlaneAngle), &theta, &clockwise);
  }
  b(blk::kModeCode) = 400.0 * b(blk::kFibreFlag) + 40.0 * b(blk::kMatrixFlag) + 4.0 * b(blk::kDelaminationFlag);
  if (c.use_table) b(blk::kCharacteristicLength) = c.table[kTableLengths];
}

// The characteristic lengths of a continuum element, on first use or when the
// block's length is not the element's.
void ContinuumLengths(const DamageCall& c) {
  const Int e = c.e;
  const Int ekind = e > 0 && holds(ed::elemkind, {e}) ? ed::elemkind(e) : -1;
  if ((ekind == 10 || ekind == 11) && holds(ed::elemlength, {3, e}) && ed::elemlength.extent(0) == 3 &&
      holds(nodaldata::nodalcoords, {3, 8, e}) && nodaldata::nodalcoords.extent(0) == 3) {
    const Real* len = &ed::elemlength(1, e);
    if (std::all_of(len, len + 3, [](Real v) { return v == -1.0; }) || c.b(blk::kCharacteristicLength) != c.celent)
      GetHex8ElemLength(&ed::elemlength(1, e), c.tdirect, &nodaldata::nodalcoords(1, 1, e));
  }
}

// Matrix degradation on the fracture plane; returns the damage d.
Real MatrixDegradation(DamageCall& c, const SectionPoint& p) {
  auto& b = c.b;
  Real d = 0.0;
  if (!(c.nf > 6 && c.pe[3] == 2 && holds(md::pfprops, {5, c.ply, c.section}) && b(blk::kPlaneAngle) != -1.0))
    return d;
  const Real props[5] = {b(blk::kPlaneAngle), md::pfprops(2, c.ply, c.section), md::pfprops(3, c.ply, c.section),
                         md::pfprops(4, c.ply, c.section), md::pfprops(5, c.ply, c.section)};
  const Int nsdv = 4, nprops5 = 5, mode = 3;
  // A plane that carries no strain stays undamaged and takes no onset yet, as
  // the explicit point's plane does.
  const auto degrade = [&](const Real* svoigt, const Real* evoigt, const Real* lengths) {
    BogenfeldDegradation(&d, &b(blk::kMatrixDegradation), svoigt, evoigt, lengths, props, &mode, &nsdv, &nprops5);
  };
  const Int e = c.e;
  Vec<6> snye, enye, sv, ev;
  if (e > 0 && ed::elemlength.allocated() && holds(ed::elemlength, {3, e}) && ed::elemlength.extent(0) == 3 &&
      holds(sd::sestrain, {6, p.idx, c.npt, e}) && StoredStress(snye, p.idx, c.npt, e)) {
    for (Int i = 1; i <= 6; ++i) enye(i) = sd::sestrain(i, p.idx, c.npt, e);
    FlipVoigtNyeNotation(sv.data(), snye.data(), &kOne);
    FlipVoigtNyeNotation(ev.data(), enye.data(), &kOne);
    degrade(sv.data(), ev.data(), &ed::elemlength(1, e));
  } else if (c.use_table) {
    degrade(c.table + kTableStress, c.table + kTableStrain, c.table + kTableLengths);
  }
  c.fields(6) = b(blk::kPlaneAngle) / kPi;
  c.fields(7) = std::max(c.fields(7), Clamp(d, c.limits(3)));
  return d;
}

// Failure evaluation in fatigue and impact steps: the stresses of the point,
// the failure modes, the field variables and the matrix degradation.
void EvaluateFailure(DamageCall& c) {
  auto& b = c.b;
  FindElement(c);
  const SectionPoint p = LocatePoint(c.e, c.layer, c.kspt, c.ply);
  const bool interface = c.e > 0 && p.interface;
  const PointStresses st = StressesOfPoint(c, p, interface);
  // A stress the section records hold replaces the block's.
  if (!AllZero(st.s.data(), 6))
    for (Int i = 1; i <= 6; ++i) b(blk::kStress + i - 1) = st.s(i);
  EvaluateModes(c, st, interface);
  ContinuumLengths(c);
  // Field variables of the damage kinds with an evolution law.
  if (c.nf > 4)
    for (Int k = 1; k <= 5; ++k) c.fields(k) = c.pe[k] == 0 ? 0.0 : b(blk::kFlags + k - 1);
  const Real d = MatrixDegradation(c, p);
  // Retention factors only fall.
  const Int r = blk::kRetention;
  b(r) = std::min(b(r), 1.0);
  b(r + 1) = std::min(b(r + 1), 1.0 - std::min(c.limits(2), 0.0));
  b(r + 2) = std::min(b(r + 2), 1.0 - Clamp(d, c.limits(3)));
}

// Damage growth in relaxation steps.
void GrowDamage(DamageCall& c) {
  auto& b = c.b;
  bool failed = false;
  for (Int k = blk::kGeneralFlag; k <= blk::kCoreFlag; ++k) failed = failed || b(k) >= 1.0;
  if (!(c.kstep > 1 && c.kind == 4 && c.known && failed)) return;
  Int ierror = 0;
  GrowDamageSites(&ierror, &b(blk::kFlags), c.coord.data(), c.tdirect, &c.ply, &c.section);
}

// The table's stress into the section stress store.
void StoreTableStress(DamageCall& c) {
  if (!(c.use_table && sd::sestress.allocated())) return;
  if (c.e == 0) c.e = c.b(blk::kElementSlot) > 0.0 ? IndexOf(c.b(blk::kElementSlot)) : ElementSlotOfLabel(c.noel);
  const Long idx =
      sd::nsectionpoints.allocated() ? LocatePoint(c.e, c.layer, c.kspt, std::max<Int>(c.ply, 1)).idx : 1;
  if (c.e >= 1 && holds(sd::sestress, {6, idx, c.npt, c.e}))
    FlipVoigtNyeNotation(&sd::sestress(1, idx, c.npt, c.e), c.table + kTableStress, &kOne);
}

}  // namespace

void gen_damage(Real* field, Real* statev, const Real* tdirect, const Real* t, const Real* celent, const Real*,
                const Real*, const char* cmname, const Int* nfield, const Int* nstatv, const Int* noel,
                const Int* npt, const Int* layer, const Int* kspt, const Int* kstep, const Int* kinc,
                const Real* coord_in, const Real* table, const Int* ncoord, TextLen cmname_len) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  // The damage state block b(1:40), the last entries of the state.
  if (*nstatv < kDamageBlock) return;
  Real* const last = statev + (*nstatv - kDamageBlock);
  DamageCall c;
  c.b = Vec<kDamageBlock>::from(last);
  c.nf = *nfield;
  c.fields = vec(field, std::max<Int>(c.nf, 0));
  c.tdirect = tdirect;
  c.t = t;
  c.celent = *celent;
  c.cmname = cmname;
  c.cmname_len = cmname_len;
  c.noel = *noel;
  c.npt = *npt;
  c.layer = *layer;
  c.kspt = *kspt;
  c.kstep = *kstep;
  c.kinc = *kinc;
  c.coord = Vec<3>::from(coord_in, std::clamp<Int>(*ncoord, 0, 3));
  // The table's entries pass a comparison with its "absent" mark and reach
  // the failure tests, which a value that is not finite fails in silence; the
  // block's flags and factors are clamped and compared, which would turn a
  // state entry that is not finite into a plausible one.
  if (!finite_inputs({{table, 16, "table"}, {last, kDamageBlock, "statev"}}, "gen_damage")) {
    std::fill_n(field, std::max<Int>(*nfield, 0), 0.0);
    return;
  }
  c.table = table;
  c.use_table = table && std::any_of(table, table + 16, [](Real v) { return v != -1.0; });

  // The table's stress, where the explicit front end passes one, is the ply stress.
  if (c.use_table) FlipVoigtNyeNotation(&c.b(blk::kStress), table + kTableStress, &kOne);
  LocatePlyAndSection(c);
  ClearFields(c);
  StartValues(c);
  SelectorsAndLimits(c);
  FirstIncrement(c);
  CountSectionPoints(c);
  if (c.kind == 0 || c.kind == 5) {
    // Damage from the stored damage sites.
    if (c.known) GetDamageFromDDS(&c.b(blk::kFlags), c.coord.data(), tdirect, &c.ply, &c.section);
  } else if (c.kstep > 1 && c.kind != 2 && c.kind != 4 && c.known) {
    EvaluateFailure(c);
  }
  GrowDamage(c);
  // The block back into the state vector.
  c.b.to(last);
  StoreTableStress(c);
}

void usdfld_dmg(Real* field, Real* statev, Real*, const Real* direct, const Real* t, const Real* celent,
                const Real* time, const Real* dtime, const char* cmname, const char*, const Int* nfield,
                const Int* nstatv, const Int* noel, const Int* npt, const Int* layer, const Int* kspt,
                const Int* kstep, const Int* kinc, const Int*, const Int*, const Real* coord, const Int*, const Int*,
                const Int*, const Int*, const Int*, const Int* ncoord, TextLen cmname_len, TextLen) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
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
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  // The increment number from the step time.
  // A zero or invalid time increment gives no increment number (0).
  const Real steps = std::ceil(*steptime / *dt - kEpsilon);
  const Int kinc = std::isfinite(steps) && std::abs(steps) < Real(kIntFill) ? static_cast<Int>(steps) : 0;
  // Every point's new state starts as its old one.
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
  const auto sk = vec(sv.data(), nsv), fk = vec(fv.data(), std::max<Int>(nfv, 0));
  const auto elements = vec(jelem, nb);
  const auto temperatures = vec(temp, nb);

  // Each point with its table (components the block does not have count as 0).
  for (Int k = 1; k <= nb; ++k) {
    Vec<6> scyc, ecyc;
    Vec<16> table;
    Mat<3> tdk, tk;
    Vec<3> xk, lk;
    for (Int i = 1; i <= std::min<Int>(ncomp, 6); ++i) {
      scyc(i) = stress0(k, i);
      ecyc(i) = strain0(k, i);
    }
    table(1) = temperatures(k);
    FlipVoigtCyclicNotation(&table(1 + kTableStress), scyc.data(), &one, &cyclic_to_voigt);
    FlipVoigtCyclicNotation(&table(1 + kTableStrain), ecyc.data(), &one, &cyclic_to_voigt);
    for (Int i = 1; i <= std::min<Int>(*nlength, 3); ++i) lk(i) = lengths(k, i);
    for (Int i = 1; i <= std::min<Int>(*ncoord, 3); ++i) xk(i) = xyz(k, i);
    for (Int i = 1; i <= 3; ++i) table(kTableLengths + i) = lk(i);
    for (Int j = 1; j <= 3; ++j)
      for (Int i = 1; i <= 3; ++i) {
        tdk(i, j) = dir(k, i, j);
        tk(i, j) = rot(k, i, j);
      }
    for (Int i = 1; i <= nsv; ++i) sk(i) = state(k, i);
    for (Int i = 1; i <= nfv; ++i) fk(i) = fld(k, i);
    const Int three = 3;
    gen_damage(fv.data(), sv.data(), tdk.data(), tk.data(), &lk(1), time, dt, cmname, nfieldv, nstatev,
               &elements(k), kintpt, klayer, ksecpt, kstep, &kinc, xk.data(), table.data(), &three, cmname_len);
    for (Int i = 1; i <= nsv; ++i) state(k, i) = sk(i);
    for (Int i = 1; i <= nfv; ++i) fld(k, i) = fk(i);
  }
}

void gen_sdvini(Real* statev, const Real*, const Int* nstatv, const Int*, const Int*, const Int*, const Int*,
                const Int*) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  const Int n = *nstatv;
  if (n < 1 || !AllZero(statev, n)) return;
  vec(statev, n)(n) = kHuge;
}

}  // namespace qw
