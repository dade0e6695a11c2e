// The end-of-cycle half of the Shokrieh fatigue law: degradation of the ply
// for the block of cycles a load cycle stands for, the next cycle jump, the
// tangent of the next cycle and the restart of the cycle records.
#include "failure/shokrieh_fatigue.hpp"


#include <algorithm>
#include <cmath>

#include "core/records/impact.hpp"
#include "core/records/job.hpp"
#include "core/trace_output.hpp"
#include "failure/cycle_counting.hpp"
#include "failure/gradual_fatigue.hpp"
#include "failure/shokrieh_properties.hpp"
#include "failure/shokrieh_state.hpp"
#include "failure/sudden_degradation.hpp"

namespace qw::shokrieh {

namespace {

constexpr Real kFailureThresholds[2] = {1.0, 1.0};
constexpr Real kJumpTolerance = 0.9;   // a jump may lower strength or stiffness to 90 % of the present value
constexpr Int kEquivalentCycles = 2;   // accumulation by equivalent cycles, with a permitted jump

// Smallest entry, passing over entries that are not a number (NaN when all are).
Real smallest(const Real* x, int n) {
  Real m = std::nan("");
  for (int i = 0; i < n; ++i) m = std::fmin(m, x[i]);
  return m;
}

// Ply parameters at the mean temperature of the cycle and the per-component
// views of them that the degradation and the jump limits take.
struct CycleParameters {
  PlyParameters ply;
  Real deprops[9], dxprops[9];
  Real xf_t[6], xf_c[6], xf_t_n[6], xf_c_n[6], epsf_t[6], epsf_c[6], e_0[6], e_n[6];

  CycleParameters(const Call& c, Real temp_ev) {
    ply.evaluate(c.props, c.nprops, temp_ev);
    degrade_properties(ply.eprops, ply.xprops, c.de, c.df, deprops, dxprops);
    for (int i = 0; i < 6; ++i) {
      const int t = kTensionEntry[i] - 1, k = kCompressionEntry[i] - 1;
      xf_t[i] = ply.xprops[t];
      xf_c[i] = ply.xprops[k];
      xf_t_n[i] = dxprops[t];
      xf_c_n[i] = dxprops[k];
      epsf_t[i] = ply.epsfprops[t];
      epsf_c[i] = ply.epsfprops[k];
      e_0[i] = ply.eprops[i];
      e_n[i] = deprops[i];
    }
  }
};

// Strength factors of component i (0-based): tension and compression apart
// for the normal components, one factor for a shear component.
Real* tension_factor(Call& c, int i) { return i < 3 ? &c.df[2 * i] : &c.df[i + 3]; }
Real* compression_factor(Call& c, int i) { return i < 3 ? &c.df[2 * i + 1] : &c.df[i + 3]; }

void no_nonlinearity_after_failure(Call& c) {
  if (std::max(c.g_m, c.g_f) == 1.0 && c.ply.degr_fac < 1.0) c.eta_n = 0.0;
}

void gradual_degradation(Call& c, const CycleParameters& ev, Real* cjump_nf) {
  const PlyParameters& p = ev.ply;
  for (int i = 0; i < 6; ++i) {
    const Real xctratio = std::fabs(ev.xf_c[i]) / ev.xf_t[i];
    const Logical isshear = IsShear(i) ? 1 : 0;
    // Copies: the zero guards of the degradation stay out of the records.
    Real peak_t = c.sig_peak_t[i], bottom_t = c.sig_bot_t[i], peak_c = c.sig_peak_c[i], bottom_c = c.sig_bot_c[i];
    GradualDegradation(&peak_t, &bottom_t, &peak_c, &bottom_c, &xctratio, &p.a[i], &p.b[i], &p.u[i], &p.v[i],
                       &c.rellife[i], &c.n, &c.njimp_calc, &p.alpha_t[i], &p.alpha_c[i], &p.beta_t[i],
                       &p.beta_c[i], &p.gamma[i], &p.lambda[i], &c.de[i], tension_factor(c, i),
                       compression_factor(c, i), &c.ply.degr_fac, &kEquivalentCycles,
                       &isshear, &c.noel, &cjump_nf[i], &c.lim);
  }
  for (int i = 0; i < 6; ++i) c.deprops[i] = c.ply.eprops[i] * c.de[i];
}

// Permitted jump per component, by the sense in which the degradation takes
// its cycle; a compression-dominated cycle enters as magnitudes over the
// compressive strength.
void allowable_jumps(Call& c, const CycleParameters& ev, Real* njimp_dir) {
  const PlyParameters& p = ev.ply;
  for (int i = 0; i < 6; ++i) {
    const CycleExtremes cycle =
        GoverningCycle({c.sig_peak_t[i], c.sig_bot_t[i], c.sig_peak_c[i], c.sig_bot_c[i]}, IsShear(i));
    const bool compression = CompressionDominated(cycle);
    const Real speak = compression ? -cycle.bottom_c : cycle.peak_t;
    Real sbottom = compression ? -cycle.peak_c : cycle.bottom_t;
    const Real* f0 = compression ? &ev.xf_c[i] : &ev.xf_t[i];
    const Real* eps_f = compression ? &ev.epsf_c[i] : &ev.epsf_t[i];
    const Real* alpha = compression ? &p.alpha_c[i] : &p.alpha_t[i];
    const Real* beta = compression ? &p.beta_c[i] : &p.beta_t[i];
    const Real* x_n = compression ? &ev.xf_c_n[i] : &ev.xf_t_n[i];
    const Real* df = compression ? compression_factor(c, i) : tension_factor(c, i);
    AllowableCycleJump(&speak, &sbottom, &ev.xf_t[i], &ev.xf_c[i], f0, &ev.e_0[i], eps_f, &p.a[i], &p.b[i], &p.u[i],
                       &p.v[i], &c.rellife[i], &njimp_dir[i], alpha, beta, &p.gamma[i], &p.lambda[i], x_n,
                       &ev.e_n[i], &c.de[i], df, &c.ply.degr_fac, &kJumpTolerance);
  }
}

// Algorithm 6 jumps by the smallest permitted jump of the components, in
// whole cycles within the step's bounds; a block holds at least one cycle.
void jump_by_allowable_cycles(Call& c, Real allowable) {
  c.njimp = std::fmax(std::fmin(std::fmax(std::floor(allowable), c.njimp_min), c.njimp_max), 1.0);
  c.n += c.njimp;
  c.statev(44) = c.njimp;
}

void count_cycles(Call& c) {
  CycleCount(&c.njimp, &c.n, &c.maxcycle, &c.time[0], &c.time_calculation, &c.time_periode, &c.njimp_min,
             &c.njimp_max, &c.njimp_zul, &c.ncycles, &c.nmaxcycles, &c.kstep, &jobdata::nsteps, &c.jumpalgo,
             &c.stepflag);
  c.statev(44) = c.njimp;
}

void end_of_cycle(Call& c) {
  if (c.debug) trace_flag("Bottom of cycle?", true);
  const bool iscatastropic = c.g_f >= 1.0 || c.statev(45) == 1.0;

  const Real temp_ev = (c.statev(74) + c.statev(75)) * 0.5;
  c.statev(76) = temp_ev;
  if (c.debug) trace_text("GetShokriehProperties");
  const CycleParameters ev(c, temp_ev);

  Real cjump_nf[6] = {kHuge, kHuge, kHuge, kHuge, kHuge, kHuge};   // a component not degraded limits nothing
  if (!iscatastropic) gradual_degradation(c, ev, cjump_nf);

  if (c.debug) trace_text("Apply sudden cyclic degradation");
  SuddenDegradation(c.deprops, c.dxprops, c.ply.eprops, c.ply.xprops, c.de, c.df, &c.g_f, &c.g_m,
                    kFailureThresholds, &c.ply.degr_fac, c.rellife);
  no_nonlinearity_after_failure(c);
  if (c.g_m == 1.0) std::fill(cjump_nf + 1, cjump_nf + 6, kHuge);
  if (c.g_f == 1.0) cjump_nf[0] = kHuge;
  c.statev(77) = smallest(cjump_nf, 6);

  SuddenDegradation(c.deprops, c.dxprops, c.ply.eprops, c.ply.xprops, c.de, c.df, &c.g_f, &c.g_m,
                    kFailureThresholds, &c.ply.degr_fac, nullptr);
  no_nonlinearity_after_failure(c);

  if (c.g_f >= 1.0 || c.rellife[0] >= 1.0) c.statev(45) = 1.0;
  bool matrix_spent = c.g_m >= 1.0;
  for (int i = 1; i < 6; ++i) matrix_spent = matrix_spent || c.rellife[i] >= 1.0;
  if (matrix_spent) c.statev(46) = 1.0;

  // The next jump: algorithm 6 from its own permitted jumps; 4, 5 and 7 set
  // theirs elsewhere (the block start or the cycle table); the others ask
  // the cycle counter.
  bool jumped = false;
  if (c.jumpalgo == 6) {
    Real njimp_dir[6];
    allowable_jumps(c, ev, njimp_dir);
    c.statev(77) = smallest(njimp_dir, 6);
    jump_by_allowable_cycles(c, c.statev(77));
    jumped = true;
  } else if (c.jumpalgo != 4 && c.jumpalgo != 5 && c.jumpalgo != 7) {
    c.stepflag = 1;
    count_cycles(c);
    jumped = true;
  }
  if (jumped && c.debug) {
    trace_value(" -- Cycle No. next cycle", c.n);
    trace_value(" -- Cycle jump parameter", c.njimp);
  }

  // Tangent of the next cycle: damaged moduli, undamaged Poisson ratios.
  std::copy_n(c.ply.eprops, 9, c.feprops);
  update_stiffness(c, true);
}

// At the start of a block the shared cycle increment may set its size.
void start_of_block(Call& c) {
  if (!(on_period(c, c.time[0]) && c.time[1] != 0.0)) return;
  if (c.jumpalgo == 4) {
    c.njimp_zul = shokriehdata::dnfshok;
    count_cycles(c);
  } else if (c.jumpalgo == 7) {
    c.njimp = shokriehdata::dnfshok;
    const Real k = std::ceil(shokriehdata::dnfshok);
    c.statev(44) = k;
    c.n += k;
  }
}

}  // namespace

void finish_fatigue_call(Call& c) {
  if (c.debug) trace_text("Bottom of cycle?");
  const Real t_end = c.time[0] + c.dtime;
  const bool isbottom = t_end >= c.time_periode * 0.5 && on_period(c, t_end - c.time_periode);
  if (isbottom) end_of_cycle(c);

  start_of_block(c);
  write_back_state(c);

  if (isbottom && c.time[1] > 0.5) {
    const Real t = c.temp + c.dtemp;
    c.statev(74) = c.statev(75) = t;
    for (Int i = 0; i < 6; ++i) {
      c.statev(20 + i) = 0.0;
      c.statev(32 + i) = 0.0;
      c.statev(26 + i) = kHuge;
      c.statev(38 + i) = kHuge;
    }
  }
}

}  // namespace qw::shokrieh

