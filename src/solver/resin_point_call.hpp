// The working values of one call of the resin material point, shared by its
// steps (law evaluation, failure, fatigue), and the layout of its state.
#pragma once

#include "core/array_view.hpp"
#include "core/native.hpp"
#include "core/small_matrix.hpp"

namespace qw::resin_point {

inline constexpr Int kStateUsed = 22;

// The entries of the state vector.
namespace entry {
inline constexpr Int kCycle = 1;               // cycle number
inline constexpr Int kHydrostaticIndex = 2;    // hydrostatic failure index
inline constexpr Int kFailureIndex = 3;        // failure index d
inline constexpr Int kDegradedProps = 4;       // 4-5: the first two degraded properties
inline constexpr Int kLifeUsed = 6;
inline constexpr Int kDeviatoricIndex = 7;     // deviatoric failure index
inline constexpr Int kCycleLargest = 8;        // largest equivalent stress over xt of the running cycle
inline constexpr Int kCycleJump = 9;
inline constexpr Int kStrainEnergy = 10;
inline constexpr Int kRemainingCycles = 12;
inline constexpr Int kCyclesToFailure = 13;
// Law 4 keeps its equivalent plastic strain in an entry of its own, apart
// from the cycle entries that the fatigue stage writes.
inline constexpr Int kPlasticStrain = 14;
inline constexpr Int kXt = 16;
inline constexpr Int kDegradation = 17;        // degradation factor
inline constexpr Int kFailed = 18;             // failure flag
inline constexpr Int kCycleSmallest = 19;      // smallest equivalent stress over xt of the running cycle
inline constexpr Int kPeriods = 20;            // periods reached
inline constexpr Int kGlobalJumps = 21;        // global cycle jumps taken
inline constexpr Int kEquivalentStress = 22;   // equivalent fatigue stress
}  // namespace entry

struct Call {
  View<Real, 1> statev;
  Int ncomp = 6;
  Int law = 0;
  Int noel = 0;
  bool debug = false;
  Int kinc = 0;
  Int step = 1;               // jstep(1)
  const Real* time = nullptr;
  Real dtime = 0.0;
  Real temp = 0.0;
  bool fatigue = false;
  Int stepflag = 0;           // 1 when the step column flags a fatigue step
  Real n = 1.0, dn = 1.0;     // cycle number and cycle jump
  Real eqplast = 0.0;         // law 4: equivalent plastic strain at the start of the increment
  bool refused = false;       // law 4 found no stress on its yield surface (recorded)
  Real life = 0.0, d = 0.0;
  Real e = 0.0, nu = 0.0, num = 0.0, gamma = 0.0, degr = 0.0;
  Real xt = 0.0, xc = 0.0, np = 0.0, a_woehler = 0.0, exp_woehler = 0.0;
  Vec<12> peprops, degpeprops;
  Vec<9> psprops, degpsprops;
  Vec<6> de;
  Vec<9> df;
  Real regularization[2] = {0.0, 0.0};
  // The 6-component working copies: stress, strain at the start, its
  // increment, the strain at the end, the stress at the start; the tangent
  // passed in and the one given back.
  Vec<6> stress, stran, dstran, endstran, old_stress;
  Mat<6> old_tangent, tangent;
};

// The isotropic 12-value set (e, e, e, G, G, G, nu x 6) that the law-7
// degradation starts from.
Vec<12> isotropic_set(const Call& c);

// Degradation of laws 0-6 by the failure index d and the life used: the
// moduli by the residual factor, the Poisson ratios as the isotropic pair's.
void degrade_isotropic(Call& c);

// Viscously regularised sudden degradation of law 7 with mode values `modes`,
// the Poisson ratios of degpeprops then set to nu.
void degrade_orthotropic(Call& c, Real modes);

// Laws 1-3 once degraded (failed, or their life used up): each of the
// deviatoric and the mean part of the stress is the smaller of the intact
// law's and the degraded law's at the same strain, so that the failed stress
// never exceeds the intact one and falls with degr; where the degraded law's
// parts lie below the intact law's (the degraded law is linear at degr E) its
// stress is kept as it is.
bool failed_secant_law(const Call& c);
// The intact and the degraded law's properties, 8 each, for the stress below.
Vec<16> failed_secant_props(const Call& c);
// A stress law (for getnumericaltangent) of those 16 properties.
void failed_secant_stress(Real* stress, const Real* strain, const Real* props, const Int* ntens, const Int* ndi,
                          const Int* nprops);

// Law 4 on the constants `plastic` (Et, Ec, G, nut, nuc, a0, a1, alpha): the
// stress, tangent and state 14 of the increment, or a refusal recorded in
// the name of umat_resin law 4 (c.refused, stress and tangent zero).
void plastic_law(Call& c, const Vec<12>& plastic);

// The first call of a solver step after the first (step time 0, total time
// above 0): the step counts its periods from here, as the analysis does from
// its first increment. The running cycle's extremes restart (nothing of an
// earlier step, a static preload say, reaches the step's first period); in a
// fatigue step the period and global-jump counters restart at 1 and 0, and
// with jump algorithm 4 the cycle jump at 1 and, after a fatigue step that
// completed a period, the cycle number by the one cycle the step's first
// period stands for; the cycle number and the life used go on.
void start_later_step(Call& c);

// The fatigue stage at the end of a call (cycle completion, life, jumps).
void fatigue_stage(Call& c);

// An increment longer than half the step's load period: pnewdt lowered to at
// most half a period over dtime, and a note (-1) naming the element and the
// period.
void limit_fatigue_increment(const Call& c, Real* pnewdt);

}  // namespace qw::resin_point
