#include "solver/explicit_action_plane.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/array_build.hpp"
#include "core/array_pack.hpp"
#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/small_matrix.hpp"
#include "failure/crack_band_damage.hpp"
#include "failure/damage_evolution.hpp"
#include "failure/damage_stiffness.hpp"
#include "failure/fracture_laws.hpp"
#include "failure/matrix_action_plane.hpp"
#include "mechanics/lamina_constants.hpp"
#include "mechanics/lamina_stiffness.hpp"
#include "mechanics/lamina_stress_update.hpp"
#include "mechanics/stress_rotation.hpp"
#include "mechanics/tensor_notation.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/linalg.hpp"
#include "solver/explicit_action_plane_state.hpp"
#include "solver/explicit_block.hpp"
#include "solver/missing_material.hpp"
#include "solver/ply_record.hpp"
#include "solver/point_input_checks.hpp"

namespace qw {

namespace {

using explicit_action_plane::NewState;
using explicit_action_plane::OldState;
namespace layout = explicit_action_plane;

constexpr Int kLongCount = 29;                      // entries of the long form that are read
constexpr Vec<4> kWmax{{0.999, 0.97, 0.99, 0.0}};   // caps of the four damage entries
constexpr Real kPlaneSearchStep = 5.0;              // degrees
constexpr Int kBaseId = 2;                          // the crack normal: axis 2 of the fracture-plane system

// The ply: elastic constants (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23)
// and, for the long form, the property vector padded with zeros.
struct Ply {
  Vec<9> nye;
  Vec<kLongCount> p;
  bool long_form = false;
  bool has_constants = true;   // false for the packed stiffness
  Mat<6> packed;               // Nye stiffness of the 21-value form
  bool finite = true;          // false for record constants that are not all finite (recorded)
};

// Ply of the one-value form: the temperature-1 constants of the ply and
// section named by the first point's state entries, checked as properties are.
bool PlyFromRecord(Real ply_entry, Real section_entry, Ply& ply) {
  Vec<9> elastic;
  if (!ply_constants_from_record(elastic, ply_entry, section_entry)) return false;
  ply.finite = check_material_constants(elastic.data(), 9, "vumat_bogenfeld");
  const Int nine = 9;
  GetNyeProperties(ply.nye.data(), elastic.data(), &nine);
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
    Mat<6> lower;
    const Int six = 6;
    GetUnpackedTriangle(lower.data(), props, &six, &nprops, "F", nullptr, 1);
    Symmetrize(lower.data(), ply.packed.data(), &six);
    ply.has_constants = false;
    return true;
  }
  // The long form reads all its entries: a shorter vector would leave
  // strengths or toughnesses undefined.
  if (nprops < kLongCount) return false;
  std::copy_n(props, kLongCount, ply.p.data());
  const auto& p = ply.p;
  ply.nye = {{p(1), p(2), p(3), p(7), p(8), p(9), p(4), p(5), p(6)}};
  ply.long_form = std::any_of(p.data(), p.data() + kLongCount, [](Real v) { return v != 0.0; });
  return true;
}

Mat<6> EntryProduct(const Mat<6>& a, const Mat<6>& b) {
  Mat<6> c;
  const Int six = 6;
  HadamardProduct(a.data(), b.data(), c.data(), &six, &six);
  return c;
}

Vec<6> ToVoigt(const Vec<6>& cyclic) {
  Vec<6> v;
  const Int one = 1, to_voigt = 1;
  FlipVoigtCyclicNotation(v.data(), cyclic.data(), &one, &to_voigt);
  return v;
}

Mat<6> FlipMatrix(const Mat<6>& c, Int dir) {
  Mat<6> out;
  const Int six = 6;
  FlipVoigtCyclicNotation(out.data(), c.data(), &six, &dir);
  return out;
}

// Secant stress of a 6 x 6 cyclic stiffness on a tensorial strain.
Vec<6> SecantStress(const Mat<6>& c, const Vec<6>& strain) {
  Vec<6> s;
  const Vec<6> zero;
  const Int three = 3, six = 6;
  const Logical secant = 1, tensor = 1;
  GetStressVector(s.data(), c.data(), strain.data(), zero.data(), &three, &six, &secant, &tensor);
  return s;
}

Real BilinearDamage(Real eps0, Real epsf, Real epseq) { return epsf / (epsf - eps0) * (1.0 - eps0 / epseq); }

// What a call keeps for all its points: the block's shape, the undamaged
// stiffness and the constants of the damage part.
struct Call {
  Int ndir = 0, nshr = 0, ntens = 0;
  bool damage_part = false;   // 3D points of a long-form ply after the first call
  Mat<6> c_cyc;               // undamaged, cyclic order, shear moduli G on the diagonal
  Real e1 = 0.0, e2 = 0.0, e3 = 0.0, nu31 = 0.0, nu32 = 0.0;
  Real xt = 0.0, yt = 0.0, xc = 0.0, yc = 0.0, s12 = 0.0;
  Real gc_ft = 0.0, gc_fc = 0.0;   // fibre tension and compression toughness
  Vec<4> plane_gc;                 // toughness of the fracture plane: tension, compression, shear, shear
};

// Undamaged stiffness in cyclic order, shear moduli G on the diagonal.
Mat<6> UndamagedStiffness(const Ply& ply, bool full, Int ntens) {
  Mat<6> c_cyc;
  Mat<6> nye = ply.packed, voigt;
  const Int six = 6, one_flag = 0;
  if (full) {
    if (ply.has_constants) GetNyeStiffnessMatrix(nye.data(), ply.nye.data(), &six, nullptr);
    FlipVoigtNyeNotation(voigt.data(), nye.data(), &six);
    c_cyc = FlipMatrix(voigt, 2);
  } else {
    GetNyeStiffnessMatrix(c_cyc.data(), ply.nye.data(), &ntens, &one_flag);
  }
  return c_cyc;
}

// The call's record of a ply that could be read.
Call Prepare(const Ply& ply, Int ndir, Int nshr, bool full, Real totaltime) {
  Call c;
  c.ndir = ndir, c.nshr = nshr, c.ntens = ndir + nshr;
  c.c_cyc = UndamagedStiffness(ply, full, c.ntens);
  c.e1 = ply.nye(1), c.e2 = ply.nye(2), c.e3 = ply.nye(3);
  c.nu31 = c.e3 * ply.nye(5) / c.e1, c.nu32 = c.e3 * ply.nye(6) / c.e2;
  c.damage_part = ply.long_form && totaltime != 0.0 && full;
  const auto& p = ply.p;
  c.xt = p(10), c.yt = p(11), c.xc = std::fabs(p(13)), c.yc = std::fabs(p(14)), c.s12 = p(16);
  c.gc_ft = p(25), c.gc_fc = p(26);
  c.plane_gc = {{p(27), p(28), p(29), p(29)}};
  return c;
}

// The working values of one point in one increment.
struct Point {
  Vec<6> inc;                    // strain increment (ntens components)
  Vec<6> old_stress, sig;        // old stress, trial then new stress
};

// What the damage part of a point adds.
struct Damage {
  Vec<6> strain, eps_in, eps_maxtau, ee;   // total, inelastic, memory and elastic strain
  Vec<3> length;                 // crack-band lengths of directions 1-3
  Mat<6> c_dmg;                  // stiffness of the damage so far
  Vec<4> wd;                     // the four damage entries
  Real f_iff = 0.0;              // inter-fibre failure index
  Real phi = 0.0;                // fracture-plane angle, radians
  Real w1 = 0.0;                 // fibre stiffness reduction
  Int closeflag = 0;
};

// Elastic trial of point k: the old stress and the stress increment of the
// undamaged stiffness; a plane-stress block receives its thickness strain.
void Trial(const Call& c, const MatView<const Real>& sold, const MatView<Real>& dstrain, Int k, Point& p) {
  Vec<6> zero, dsig;
  for (Int i = 1; i <= c.ntens; ++i) p.inc(i) = dstrain(k, i), p.old_stress(i) = sold(k, i);
  const Logical incremental = 0, tensor = 1;
  GetStressVector(dsig.data(), c.c_cyc.data(), zero.data(), p.inc.data(), &c.ndir, &c.ntens, &incremental, &tensor);
  if (c.ndir == 3 && c.nshr == 1) {
    dstrain(k, 3) = -(c.nu31 * dsig(1) + c.nu32 * dsig(2)) / c.e3;
    p.inc(3) = dstrain(k, 3);
  }
  for (Int i = 1; i <= c.ntens; ++i) p.sig(i) = p.old_stress(i) + dsig(i);
}

// The damage inputs of the old state.
void ReadState(const Call& c, const OldState& so, const Point& p, Damage& d) {
  d.closeflag = explicit_block::Flag(so(layout::kCrackStatus));
  d.strain = so.get<6>(layout::kTotalStrain) + p.inc;
  d.eps_in = so.get<6>(layout::kInelasticStrain);
  d.eps_maxtau = so.get<6>(layout::kStrainMemory);
  d.ee = d.strain - d.eps_in;
  d.c_dmg = c.c_cyc;
  d.wd = so.get<4>(layout::kDamage);
  d.f_iff = so(layout::kInterFibreIndex);
  // A damaged fracture plane has reached its index: a state that holds the
  // damage alone (an initial state seeding a damaged region) is read so.
  if (so(layout::kDamage, 3) > 0.0) d.f_iff = std::max(d.f_iff, 1.0);
  d.phi = so(layout::kPlaneAngle) * kDeg2Rad;
  d.w1 = p.old_stress(1) > 0.0 ? so(layout::kDamage, 1) : so(layout::kDamage, 2);
}

// A fibre mode: the entry of its damage in the damage block, the entries of
// its onset values, its strength and toughness, and the floor of its final
// strain over its onset strain.
struct FibreMode {
  Int damage;
  Int onset_strain, final_strain, index, onset_stress;
  Int toughness;              // the entry that keeps the toughness used; 0 for none
  Real strength, gc, floor;
};

// Whether a stored pair of onset and final strain gives a damage: every
// pair the onset below stores does (0 < onset < final, finite); a state that
// holds a damage without its pair (zeros) would divide 0 by 0.
bool UsableStrains(Real eps0, Real epsf) { return eps0 > 0.0 && epsf > eps0 && std::isfinite(epsf); }

// The onset values of fibre mode f at onset strain eps0: the onset stress is
// the strength, and the final strain holds the toughness over the crack band
// of the element's length (the floor for a length that is not positive).
void FibreOnset(const FibreMode& f, Real eps0, Real length, const NewState& st, Real& epsf) {
  const Real stress = std::fabs(f.strength);
  epsf = length > 0.0 ? CrackBandFinalStrain(f.gc, length, stress, f.floor * eps0) : f.floor * eps0;
  st(f.onset_strain) = eps0, st(f.final_strain) = epsf;
  if (f.toughness != 0) st(f.toughness) = f.gc;
  st(f.onset_stress) = stress;
}

// Bilinear damage of fibre mode f at the equivalent strain epseq (the norm of
// the three strain parts `parts`) under the trial fibre stress s11: the mode
// initiates where its index (of degree 1 in the stress) reaches 1 and then
// softens. Returns whether the mode is damaged; nullopt for a damaged state
// whose onset cannot be had.
//
// A state that holds the mode's damage but not its onset and final strain (an
// initial state seeding a damaged region) takes the onset that a point loaded
// from rest in the direction of this increment's strain takes: epseq / index
// of the trial stress, the same for any size of the increment (the norm taken
// without squares that underflow). Where that gives none, the onset of the
// ply: where a fibre stress alone reaches the strength, at the strain
// |strength| / E1. The final strain is that of the onset; the damage the
// state holds is kept.
std::optional<bool> FibreDamage(const FibreMode& f, Real s11, const Vec<3>& parts, Real length, Real e1,
                                const OldState& so, const NewState& st, Real& damage) {
  const Real epseq = std::sqrt(parts(1) * parts(1) + parts(2) * parts(2) + parts(3) * parts(3));
  Real eps0 = so(f.onset_strain), epsf = so(f.final_strain);
  const Real d_old = so(layout::kDamage, f.damage);
  if (!(d_old > 0.0)) {
    const Real index = std::fabs(s11 / f.strength);
    st(f.index) = std::max(so(f.index), index);
    if (!(index >= 1.0)) return false;
    // Onset where the index reached 1, whatever the increment overshot: at
    // the strength itself.
    eps0 = epseq / index;
    FibreOnset(f, eps0, length, st, epsf);
  } else if (!UsableStrains(eps0, epsf)) {
    const Real index = std::fabs(s11 / f.strength);
    eps0 = index > 0.0 ? std::hypot(parts(1), parts(2), parts(3)) / index : 0.0;
    if (!(eps0 > 0.0 && std::isfinite(eps0))) eps0 = std::fabs(f.strength) / e1;
    FibreOnset(f, eps0, length, st, epsf);
    if (!UsableStrains(eps0, epsf)) return std::nullopt;
  }
  damage = std::min(std::max({BilinearDamage(eps0, epsf, epseq), d_old, 0.0}), kWmax(f.damage));
  return true;
}

// Fibre tension damage of a positive trial fibre stress; false where the
// state cannot be read.
bool FibreTension(const Call& c, const OldState& so, const NewState& st, const Point& p, Damage& d) {
  const FibreMode tension{.damage = 1,
                          .onset_strain = layout::kTensionOnsetStrain,
                          .final_strain = layout::kTensionFinalStrain,
                          .index = layout::kTensionIndex,
                          .onset_stress = layout::kTensionOnsetStress,
                          .toughness = layout::kTensionToughness,
                          .strength = c.xt,
                          .gc = c.gc_ft,
                          .floor = 1.2};
  const Vec<3> parts{{d.ee(1), d.ee(4), d.ee(6)}};
  const auto damaged = FibreDamage(tension, p.sig(1), parts, d.length(1), c.e1, so, st, d.wd(1));
  if (damaged.value_or(false)) d.w1 = 1.0 - (1.0 - d.wd(1)) * (1.0 - so(layout::kDamage, 2));
  return damaged.has_value();
}

// Fibre compression damage of a negative trial fibre stress; false where the
// state cannot be read.
bool FibreCompression(const Call& c, const OldState& so, const NewState& st, const Point& p, Damage& d) {
  const FibreMode compression{.damage = 2,
                              .onset_strain = layout::kCompressionOnsetStrain,
                              .final_strain = layout::kCompressionFinalStrain,
                              .index = layout::kCompressionIndex,
                              .onset_stress = layout::kCompressionOnsetStress,
                              .toughness = 0,
                              .strength = c.xc,
                              .gc = c.gc_fc,
                              .floor = 1.5};
  const Real ec = std::max(-d.ee(1), 0.0);
  const Vec<3> parts{{ec, d.ee(4), d.ee(6)}};
  const auto damaged = FibreDamage(compression, p.sig(1), parts, d.length(1), c.e1, so, st, d.wd(2));
  if (damaged.value_or(false)) d.w1 = 1.0 - (1.0 - so(layout::kDamage, 1)) * (1.0 - d.wd(2));
  return damaged.has_value();
}

// Fibre reduction of the fibre-related stiffness entries.
void FibreReduction(const Call& c, Damage& d) {
  if (d.w1 == 0.0) return;
  Mat<6> r;
  for (Int j = 1; j <= 6; ++j)
    for (Int i = 1; i <= 6; ++i) r(i, j) = 1.0;
  r(1, 1) = r(1, 2) = r(1, 3) = r(2, 1) = r(3, 1) = 1.0 - d.w1;
  r(4, 4) = r(6, 6) = 1.0 - 2.0 * d.w1 / 3.0;
  d.c_dmg = EntryProduct(c.c_cyc, r);
}

// The Bogenfeld degradation of mode 3 on the fracture plane at phi (stress
// sv and strain ev in Voigt order), with its four-value state s (all -1 until
// the plane's onset, which it then fills). It runs only while the plane
// carries strain; until then the plane is undamaged and s stays unset.
Real PlaneDamage(const Call& c, const Damage& d, const Vec<6>& sv, const Vec<6>& ev, Vec<4>& s) {
  const Int nsdv = 4, nprop = 5, mode = 3;
  const Vec<5> plane{{d.phi, c.plane_gc(1), c.plane_gc(2), c.plane_gc(3), c.plane_gc(4)}};
  Real w3 = d.wd(3);
  BogenfeldDegradation(&w3, s.data(), sv.data(), ev.data(), d.length.data(), plane.data(), &mode, &nsdv, &nprop);
  return w3;
}

// Whether every plane through the fibre axis carries the same traction: equal
// transverse normal stresses and no shear on those planes (cyclic stress s),
// to rounding. Wiegand's index is then the same on every plane, and the plane
// its search reports is picked by the rounding of equal values; the first
// plane of the search, the ply plane (theta = 0), is the one an exact tie
// gives, in every unit system and on every machine.
bool SameTractionOnEveryPlane(const Vec<6>& s) {
  const Real tolerance = 64.0 * kEpsilon * std::max(std::fabs(s(2)), std::fabs(s(3)));
  return std::fabs(s(2) - s(3)) <= tolerance && std::fabs(s(4)) <= tolerance && std::fabs(s(5)) <= tolerance &&
         std::fabs(s(6)) <= tolerance;
}

// The four-value state of the fracture plane.
Vec<4> PlaneState(const OldState& so) {
  return {{so(layout::kPlaneOnsetStrain), so(layout::kPlaneOnsetStress), so(layout::kPlaneToughness),
           so(layout::kPlaneFinalStrain)}};
}

// Whether the plane's state is still unset (all -1): the plane has carried no
// strain since its index reached 1.
bool Unset(const Vec<4>& s) { return std::all_of(s.data(), s.data() + 4, [](Real v) { return v == -1.0; }); }

void StorePlaneState(const NewState& st, const Vec<4>& s) {
  st(layout::kPlaneOnsetStrain) = s(1), st(layout::kPlaneOnsetStress) = s(2);
  st(layout::kPlaneToughness) = s(3), st(layout::kPlaneFinalStrain) = s(4);
}

// The onset values of a fracture plane that the state holds as reached but
// without them (an initial state seeding a damaged region): those of the
// plane opened by the ply's transverse tensile strength alone, at the strain
// of the undamaged ply under that stress, by the law of a plane's onset.
// False where they cannot be had.
bool DerivedPlaneState(const Call& c, const Damage& d, Vec<4>& s) {
  const Real back = -d.phi, zero = 0.0, yt = std::fabs(c.yt);
  const Real fibre_axis[3] = {1.0, 0.0, 0.0};
  const Int cyclic = 2;
  Vec<6> stress;
  GetRotatedStresses(stress.data(), &back, fibre_axis, &zero, &yt, &zero, &zero, &zero, &zero, &cyclic);
  Mat<6> compliance;
  if (!InvertMatrix(c.c_cyc.data(), compliance.data(), 6)) return false;
  Vec<6> strain = compliance * stress;   // engineering shear: halved to tensorial
  for (Int i = 4; i <= 6; ++i) strain(i) *= 0.5;
  s = {{-1.0, -1.0, -1.0, -1.0}};
  PlaneDamage(c, d, ToVoigt(stress), ToVoigt(strain), s);
  return UsableStrains(s(1), s(4));
}

// Inter-fibre failure: Wiegand's index until it reaches 1, which fixes the
// fracture plane; the damage on that plane from then on. Returns false when
// the index stays below 1 (no inter-fibre damage this increment), else the
// new inter-fibre damage w3; nullopt for a reached plane whose onset cannot
// be had.
//
// The plane's onset values are those of the first increment in which it
// carries strain. A plane whose index reaches 1 with no strain of its own (a
// ply held laterally, loaded by the Poisson stress of its fibre strain) keeps
// its state unset and takes its onset where its own strain first opens, from
// the stress of that increment: just as a plane whose Poisson stress stopped
// short of the strength starts on the small strain that brings its index to
// 1. Taking an onset before the plane strains would add the traction it
// already carries to the elastic rise of its opening, a jump in the peak
// stress and the work as the Poisson stress passes the strength.
//
// A plane whose state is neither unset nor started (zeros: an initial state
// that seeds the plane's damage or index alone) takes the onset values of its
// plane from the ply (DerivedPlaneState); the damage the state holds is kept.
std::optional<bool> InterFibre(const Call& c, const OldState& so, const NewState& st, Damage& d, Real& w3) {
  if (d.f_iff >= 1.0) {
    Vec<4> s = PlaneState(so);
    // Only a plane yet to start reads the stress, for its onset traction.
    const bool unset = Unset(s);
    const bool derived = !unset && !UsableStrains(s(1), s(4));
    if (derived && !DerivedPlaneState(c, d, s)) return std::nullopt;
    w3 = PlaneDamage(c, d, unset ? ToVoigt(SecantStress(d.c_dmg, d.ee)) : Vec<6>::zero(), ToVoigt(d.ee), s);
    if (unset || derived) StorePlaneState(st, s);
    return true;
  }
  Vec<6> sdf = SecantStress(d.c_dmg, d.ee);
  Real theta = -1.0, nf_iff = 0.0;
  const Int golden = 1;
  MCrckWiegand(&nf_iff, &sdf(2), &sdf(3), &sdf(4), &sdf(6), &sdf(5), &c.yt, &c.yc, &c.s12, &theta, nullptr,
               &kPlaneSearchStep, &golden);
  d.f_iff = std::max(d.f_iff, nf_iff);
  d.phi = 0.0;
  if (d.f_iff < 1.0) {
    st(layout::kInterFibreIndex) = d.f_iff, st(layout::kPlaneAngle) = 0.0;
    return false;
  }
  if (SameTractionOnEveryPlane(sdf)) theta = 0.0;
  const Logical clockwise = 1;
  GetPhiMeasuredFromXZPlane(&d.phi, &theta, &clockwise);
  st(layout::kInterFibreIndex) = d.f_iff, st(layout::kPlaneAngle) = d.phi * kRad2Deg;
  Vec<4> s{{-1.0, -1.0, -1.0, -1.0}};
  w3 = PlaneDamage(c, d, ToVoigt(sdf), ToVoigt(d.ee), s);
  StorePlaneState(st, s);
  return true;
}

// Degradation on the fracture plane; a closed crack keeps its normal
// stiffness. The crack status comes from the old stress.
void PlaneDegradation(const OldState& so, const Point& p, Damage& d, Real w3) {
  w3 = std::max(std::min(std::max(w3, 0.0), kWmax(3)), so(layout::kDamage, 3));
  d.wd(3) = w3;
  if (w3 == 0.0) return;
  const Vec<6> old_voigt = ToVoigt(p.old_stress);
  const Real fibre_axis[3] = {1.0, 0.0, 0.0};
  GetCrackStatus(&d.closeflag, old_voigt.data(), fibre_axis, &d.phi, &kBaseId);
  const Mat<6> cv = FlipMatrix(d.c_dmg, 1);
  Mat<6> cdeg;
  TensorDegradation(cv.data(), cdeg.data(), &d.phi, &w3, &kBaseId, &d.closeflag);
  d.c_dmg = FlipMatrix(cdeg, -1);
}

// The new stress, the caps, deletion and the new state; returns the
// specific strain energy of the new stress.
Real StoreState(const NewState& st, Point& p, Damage& d) {
  p.sig = SecantStress(d.c_dmg, d.ee);
  for (Int i = 1; i <= 4; ++i) d.wd(i) = std::clamp(d.wd(i), 0.0, kWmax(i));
  if (d.wd(1) >= kWmax(1) || d.wd(2) >= kWmax(2)) st(layout::kDeletionFlag) = 0.0;
  st(layout::kInterFibreIndex) = d.f_iff;
  st(layout::kPlaneAngle) = d.phi * kRad2Deg;
  st(layout::kCrackStatus) = d.closeflag;
  st.set(layout::kDamage, d.wd);
  st.set(layout::kStrainMemory, d.eps_maxtau);
  st.set(layout::kTotalStrain, d.strain);
  st.set(layout::kInelasticStrain, d.eps_in);
  Real sse = 0.0;
  for (Int i = 1; i <= 6; ++i) sse += (i <= 3 ? 0.5 : 1.0) * p.sig(i) * d.strain(i);
  return sse;
}

// Fibre and inter-fibre damage of a 3D point with crack-band lengths
// `length`; returns the specific strain energy of the new stress, or nullopt
// for a damaged state whose onset values cannot be had.
std::optional<Real> DamagePart(const Call& c, const Vec<3>& length, const OldState& so, const NewState& st,
                               Point& p) {
  Damage d;
  d.length = length;
  ReadState(c, so, p, d);
  if (p.sig(1) > 0.0 && !FibreTension(c, so, st, p, d)) return std::nullopt;
  if (p.sig(1) < 0.0 && !FibreCompression(c, so, st, p, d)) return std::nullopt;
  FibreReduction(c, d);
  Real w3 = 0.0;
  const auto plane = InterFibre(c, so, st, d, w3);
  if (!plane) return std::nullopt;
  if (*plane) PlaneDegradation(so, p, d, w3);
  return StoreState(st, p, d);
}

// A point refused inside its update: zero stress and energies (the block's
// start), the state as it came; the first refused point of the block named.
void RefusePoint(RefusedPoints& refused, Int k, const OldState& so, const NewState& st, Int nstatev) {
  for (Int i = 1; i <= nstatev; ++i) st(i) = so(i);
  if (!refused.any())
    record_error(kError, "Damaged state without derivable onset",
                 " at point " + std::to_string(k) + " in vumat_bogenfeld.", {k, 0});
  refused.refuse(k);
}

// Specific stress power of the increment (shear strains doubled).
Real StressPower(const Call& c, const Point& p) {
  const Int ntens = c.ntens, ndir = c.ndir;
  Real pse = 0.0;
  for (Int i = 1; i <= ntens; ++i) pse += (i <= ndir ? 0.5 : 1.0) * (p.sig(i) + p.old_stress(i)) * p.inc(i);
  return pse;
}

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
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  if (!check_stress_components(*ndir, *nshr, "vumat_bogenfeld")) {
    explicit_block::ZeroBlock(*nblock, *ndir + *nshr, *nstatev, stressnew, statenew, enerinternnew, enerinelasnew);
    return;
  }
  const Int nb = *nblock, ns = *nstatev, nd = *ndir, ntens = *ndir + *nshr;
  explicit_block::StartBlock(nb, ntens, ns, stateold, stressnew, statenew, enerinternnew, enerinelasnew);
  const bool full = nd == 3 && *nshr == 3;
  const bool reduced = (nd == 3 && *nshr == 1) || (nd == 2 && *nshr == 1);
  Ply ply;
  // The one-value form names its ply and section in the state of the first point.
  const bool named = nb >= 1 && ns >= layout::kStateCount;
  const OldState first(mat(stateold, nb, ns), 1);
  const Real ply_entry = named ? first(layout::kPlyEntry) : 0.0;
  const Real section_entry = named ? first(layout::kSectionEntry) : 0.0;
  // A block or state the routine has no layout for is answered with zeros; properties it cannot
  // read (too few entries, or a ply without material: all constants zero, no stiffness to divide
  // by) refuse the block as a bad property does: zero stress and energies, the old state.
  const bool layout_known = (full || reduced) && ns >= layout::kStateCount;
  if (!layout_known) std::fill_n(statenew, std::max(nb, 0) * std::max(ns, 0), 0.0);
  if (!layout_known || !ReadPly(props, *nprops, ply_entry, section_entry, ply) || !(full || ply.has_constants) ||
      (ply.has_constants && has_no_material(ply.nye.data(), 9))) {
    record_error(kError, "Unsupported block, state or property size", " in vumat_bogenfeld.");
    return;
  }
  // Record constants that are not finite refuse the block as a property does:
  // zero stress and energies, the old state.
  if (!ply.finite) return;
  const Call c = Prepare(ply, nd, *nshr, full, *totaltime);
  // Refused points stay as the block started: zero stress and energies, the
  // old state. The crack-band lengths are read by the damage part only.
  RefusedPoints refused =
      check_block_inputs(nb, ntens, stressold, straininc, stateold, ns, enerinternold, density, "vumat_bogenfeld",
                         {.props = props, .nprops = *nprops, .totaltime = totaltime,
                          .charlength = c.damage_part ? charlength : nullptr});
  if (refused.all()) return;
  const auto len = mat(charlength, nb, 3);
  const auto dstrain = mat(straininc, nb, ntens);
  const auto sold = mat(stressold, nb, ntens);
  const auto snew = mat(stressnew, nb, ntens);
  const auto vold = mat(stateold, nb, ns);
  const auto vnew = mat(statenew, nb, ns);
  const auto rho = vec(density, nb);
  const auto ein_old = vec(enerinternold, nb);
  const auto ein = vec(enerinternnew, nb), eel = vec(enerinelasnew, nb);

  // Each point writes the first ntens entries of the working vectors before
  // it reads them; the others stay zero.
  Point p;
  for (Int k = 1; k <= nb; ++k) {
    if (refused(k)) continue;
    const OldState so(vold, k);
    const NewState st(vnew, k);
    Trial(c, sold, dstrain, k, p);
    const auto sse =
        c.damage_part ? DamagePart(c, Vec<3>{{len(k, 1), len(k, 2), len(k, 3)}}, so, st, p) : std::optional{0.0};
    if (!sse) {
      RefusePoint(refused, k, so, st, ns);
      continue;
    }
    for (Int i = 1; i <= ntens; ++i) snew(k, i) = p.sig(i);
    // Specific energies; a deleted point stores no more.
    const Real delta = st(layout::kDeletionFlag);
    ein(k) = ein_old(k) + delta * StressPower(c, p) / rho(k);
    eel(k) = ein(k) - delta * *sse / rho(k);
  }
}

}  // namespace qw
