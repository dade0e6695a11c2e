// The working state of one call of the Shokrieh fatigue law, shared by its
// in-cycle half (shokrieh_fatigue.cpp) and its end-of-cycle half
// (shokrieh_cycle_end.cpp). Arrays are 1-based through their views.
#pragma once

#include <string_view>

#include "core/array_view.hpp"
#include "core/native.hpp"

namespace qw::shokrieh {

inline constexpr Int kStateSize = 77;
// Paired-order entries of the tension and compression strengths per Nye component.
inline constexpr Int kTensionEntry[6] = {1, 3, 5, 7, 8, 9};
inline constexpr Int kCompressionEntry[6] = {2, 4, 6, 7, 8, 9};
// Components 4-6 (0-based 3-5) are the shear components: one strength, no sign.
constexpr bool IsShear(int i) { return i >= 3; }

// Ply parameters at one temperature, as GetShokriehProperties gives them.
struct PlyParameters {
  Real eprops[9]{}, xprops[9]{}, epsfprops[9]{};
  Real alpha_t[6]{}, alpha_c[6]{}, beta_t[6]{}, beta_c[6]{}, lambda[6]{}, gamma[6]{}, a[6]{}, b[6]{}, u[6]{},
      v[6]{};
  Real eta = 0.0, degr_fac = 0.0;
  void evaluate(const Real* props, Int nprops, Real temp);
};

struct Call {
  // Arguments.
  Real* stress;
  Real* ddsdde;
  VecView<Real> statev;
  const Real* stran;
  const Real* dstran;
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
  Real sig_peak_t[6]{}, sig_bot_t[6]{}, sig_peak_c[6]{}, sig_bot_c[6]{}, rellife[6]{}, de[6]{}, df[9]{};
  Real deprops[9]{}, dxprops[9]{}, feprops[9]{}, old_stress[6]{};
  Real eta_n = 0.0;
};

// Nearest whole number of x (halves away from zero) as an integer, held to
// the integer range.
Int nearest_int(Real x);
// Whether the time t, counted in thousandths, is a whole multiple of the
// cycle period.
bool on_period(const Call& c, Real t);

// The stress update: feprops from deprops with the nonlinear shear law where
// a modulus is not fully degraded, the stiffness from feprops and, unless
// stiffness_only, stress = stiffness (stran + dstran).
void update_stiffness(Call& c, bool stiffness_only);
// The stiffness of feprops alone (with its trace).
void stiffness_from_feprops(Call& c);

// Moduli first properties lowered by the stiffness factors (the Poisson
// ratios by de(1), de(1), de(2)) and strengths by the strength factors.
void degrade_properties(const Real* eprops, const Real* xprops, const Real* de, const Real* df, Real* deprops,
                        Real* dxprops);

// The state of the call written back into statev.
void write_back_state(Call& c);

// The end-of-cycle work and the write-back of a call in a fatigue step.
void finish_fatigue_call(Call& c);

// Trace records of the law.
void trace_flag(std::string_view label, bool flag);
void trace_int(std::string_view label, Int k);

}  // namespace qw::shokrieh
