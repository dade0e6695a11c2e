// The working state of one call of the Shokrieh fatigue law, shared by its
// in-cycle half (shokrieh_fatigue.cpp) and its end-of-cycle half
// (shokrieh_cycle_end.cpp), and the layout of the law's state vector, which
// the material point (src/solver/shokrieh_point.cpp) also initialises. Vectors
// are 1-based: a component i = 1..6 in Nye order, a property k = 1..9 in the
// order of shokrieh_properties.hpp.
#pragma once

#include <string_view>

#include "core/array_view.hpp"
#include "core/native.hpp"
#include "core/scalar_math.hpp"
#include "core/small_matrix.hpp"

namespace qw::shokrieh {

inline constexpr Int kStateSize = 77;

// The entries of the state vector (statev_backup has the same layout); a
// block of several values is named by its first entry, component i or
// strength k of it at first + i - 1.
namespace entry {
inline constexpr Int kCycle = 1;                // cycle number n
inline constexpr Int kFibreIndex = 2;           // largest fibre failure index so far, at most 1
inline constexpr Int kMatrixIndex = 3;          // largest matrix failure index so far, at most 1
inline constexpr Int kFractureAngle = 4;        // of the first matrix failure, radians; negative until then
inline constexpr Int kStrengths = 5;            // 5-13: residual strengths, paired order
inline constexpr Int kModuli = 14;              // 14-19: residual moduli E1, E2, E3, G12, G13, G23
inline constexpr Int kPeakTension = 20;         // 20-25: largest stress / tensile strength of the cycle
inline constexpr Int kBottomTension = 26;       // 26-31: smallest stress / tensile strength of the cycle
inline constexpr Int kPeakCompression = 32;     // 32-37: largest stress / |compressive strength|
inline constexpr Int kBottomCompression = 38;   // 38-43: smallest stress / |compressive strength|
inline constexpr Int kBlockSize = 44;           // cycles of the present block (the cycle jump)
inline constexpr Int kFibreFailed = 45;         // 1 once the fibres have failed
inline constexpr Int kMatrixFailed = 46;        // 1 once the matrix has failed
inline constexpr Int kLifeUsed = 47;            // 47-52: consumed life fraction per component
inline constexpr Int kFirstStress = 53;         // 53-58: stress of the first update of the call
inline constexpr Int kStiffnessFactors = 59;    // 59-64: residual factors of E1..G23
inline constexpr Int kStrengthFactors = 65;     // 65-73: residual factors of the strengths, paired order
inline constexpr Int kLowestTemp = 74;          // lowest temperature of the present cycle
inline constexpr Int kHighestTemp = 75;         // highest temperature of the present cycle
inline constexpr Int kMeanTemp = 76;            // mean temperature of the last completed cycle
inline constexpr Int kSmallestJump = 77;        // smallest permitted jump of the last completed cycle
}  // namespace entry
// Paired-order entries (Xt, Xc, Yt, Yc, Zt, Zc, S12, S13, S23) of the tension
// and of the compression strength of Nye component i.
constexpr int TensionEntry(int i) { return i <= 3 ? 2 * i - 1 : i + 3; }
constexpr int CompressionEntry(int i) { return i <= 3 ? 2 * i : i + 3; }
// Components 4-6 are the shear components: one strength, no sign.
constexpr bool IsShear(int i) { return i >= 4; }

// Ply parameters at one temperature, as GetShokriehProperties gives them.
struct PlyParameters {
  Vec<9> eprops, xprops, epsfprops;
  Vec<6> alpha_t, alpha_c, beta_t, beta_c, lambda, gamma, a, b, u, v;
  Real eta = 0.0, degr_fac = 0.0;
  void evaluate(const Real* props, Int nprops, Real temp);
};

struct Call {
  // Arguments.
  Real* stress;
  Real* ddsdde;
  VecView<Real> statev;
  Vec<6> stran, dstran;
  const Real* props;
  Int nprops;
  const Real* time;
  Real dtime, temp, dtemp;
  Int noel, kstep, kinc, iszflag;
  bool debug;

  // Loading parameters of the step.
  bool isfatigue = false;
  Int jumpalgo = 0, nmaxcycles = 0, ncycles = 0, stepflag = 0;
  Real time_periode = 0.0, time_calculation = 0.0, maxcycle = 0.0, njimp_min = 0.0, njimp_max = 0.0;
  Real lim = 0.1;
  Real period_thousandths = 0.0;

  // Ply parameters at temp + dtemp and the state of the ply.
  PlyParameters ply{};
  Real n = 0.0, g_f = 0.0, g_m = 0.0, phi_frac = 0.0;
  Real njimp = 0.0, njimp_calc = 0.0, njimp_zul = kHuge;
  Vec<6> sig_peak_t, sig_bot_t, sig_peak_c, sig_bot_c, rellife, de;
  Vec<9> df, deprops, dxprops, feprops;
  Vec<6> old_stress;
  Real eta_n = 0.0;
};

// Whether the time t, counted in thousandths, is a whole multiple of the
// cycle period.
bool on_period(const Call& c, Real t);

// The stress update: feprops from deprops with the nonlinear shear law where
// a modulus is not fully degraded, the stiffness from feprops and, unless
// stiffness_only, stress = stiffness (stran + dstran).
void update_stiffness(Call& c, bool stiffness_only);
// The stiffness of feprops alone (with its trace).
void stiffness_from_feprops(Call& c);
// stress = stiffness (stran + dstran).
void stress_from_stiffness(Call& c);

// Moduli first properties lowered by the stiffness factors (the Poisson
// ratios by de(1), de(1), de(2)) and strengths by the strength factors.
void degrade_properties(const PlyParameters& ply, const Vec<6>& de, const Vec<9>& df, Vec<9>& deprops,
                        Vec<9>& dxprops);

// Sudden degradation of the ply by its failure indices (and, when given, the
// consumed lives of its components); a failed ply keeps no shear nonlinearity.
void sudden_degradation(Call& c, const Real* rellife);

// The fibre (maximum nominal stress) and matrix (Puck's action plane, planes
// 1 degree apart) failure indices of a ply stress against the residual
// strengths dxprops; the matrix criterion records a first fracture angle in
// phi_frac while that is negative.
struct FailureIndices {
  Real fibre, matrix;
};
FailureIndices ply_failure_indices(const Real* stress, const Vec<9>& dxprops, Real* phi_frac);

// Gradual degradation of component i, by the cycle recorded in c with the
// parameters ev, over a block of `cycles` cycles that ends at cycle n: its
// consumed life, stiffness factor and strength factors (df in paired order)
// and the cycles it permits after the block. Traced when `traced`.
void degrade_component(const Call& c, const PlyParameters& ev, int i, Real n, Real cycles, Real& rellife, Real& de,
                       Vec<9>& df, Real& cjump_nf, bool traced);

// The jump that algorithm 6 takes for a permitted jump: whole cycles within
// the step's smallest and largest jump, at least one.
Real jump_for(const Call& c, Real permitted);

// The permitted jump held short of the ply's own failure: a block of the last
// cycle that, by the degradation of the block and the failure rules, would
// fail the ply (a strength or stiffness factor at or below degr_fac, a life
// spent, a fibre or matrix index of 1 with the residual strengths) is cut to
// the largest that does not, to within a cycle; the step's smallest jump then
// takes the ply across. A jump that fails nothing stays as it is.
Real jump_short_of_failure(const Call& c, const PlyParameters& ev, Real permitted);

// The state of the call written back into statev.
void write_back_state(Call& c);

// The end-of-cycle work and the write-back of a call in a fatigue step. The
// records of the cycle restart at every cycle end.
void finish_fatigue_call(Call& c);

// The records of a cycle about to start: peaks 0, bottoms the largest double,
// lowest and highest temperature `temp`.
void restart_cycle_records(Call& c, Real temp);

// Trace records of the law.
void trace_flag(std::string_view label, bool flag);
void trace_int(std::string_view label, Int k);

}  // namespace qw::shokrieh
