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

namespace qw::shokrieh {

namespace {

namespace e = entry;

constexpr Real kJumpTolerance = 0.9;   // a jump may lower strength or stiffness to 90 % of the present value
constexpr Int kEquivalentCycles = 2;   // accumulation by equivalent cycles, with a permitted jump

// Smallest entry, passing over entries that are not a number (NaN when all are).
Real smallest(const Vec<6>& x) {
  Real m = std::nan("");
  for (int i = 1; i <= 6; ++i) m = std::fmin(m, x(i));
  return m;
}

// Ply parameters at the mean temperature of the cycle, with the moduli and
// strengths lowered by the present factors.
struct CycleParameters {
  PlyParameters ply;
  Vec<9> deprops, dxprops;

  CycleParameters(const Call& c, Real temp_ev) {
    ply.evaluate(c.props, c.nprops, temp_ev);
    degrade_properties(ply, c.de, c.df, deprops, dxprops);
  }
};

// The parameters of component i, as the per-component routines take them:
// strengths (and failure strains) of its tension and compression entries.
struct ComponentParameters {
  Real a, b, u, v, alpha_t, alpha_c, beta_t, beta_c, gamma, lambda;
  Real xf_t, xf_c, xf_t_n, xf_c_n, epsf_t, epsf_c, e_0, e_n;
};

ComponentParameters component(const CycleParameters& ev, int i) {
  const PlyParameters& p = ev.ply;
  const int t = TensionEntry(i), k = CompressionEntry(i);
  return {p.a(i),        p.b(i),        p.u(i),       p.v(i),       p.alpha_t(i),   p.alpha_c(i),
          p.beta_t(i),   p.beta_c(i),   p.gamma(i),   p.lambda(i),  p.xprops(t),    p.xprops(k),
          ev.dxprops(t), ev.dxprops(k), p.epsfprops(t), p.epsfprops(k), p.eprops(i), ev.deprops(i)};
}

// Strength factors of component i: tension and compression apart for the
// normal components, one factor for a shear component.
Real* tension_factor(Call& c, int i) { return &c.df(TensionEntry(i)); }
Real* compression_factor(Call& c, int i) { return &c.df(CompressionEntry(i)); }

void gradual_degradation(Call& c, const CycleParameters& ev, Vec<6>& cjump_nf) {
  for (int i = 1; i <= 6; ++i) {
    const ComponentParameters p = component(ev, i);
    const Real xctratio = std::fabs(p.xf_c) / p.xf_t;
    const Logical isshear = IsShear(i) ? 1 : 0;
    // Copies: the zero guards of the degradation stay out of the records.
    Real peak_t = c.sig_peak_t(i), bottom_t = c.sig_bot_t(i), peak_c = c.sig_peak_c(i), bottom_c = c.sig_bot_c(i);
    GradualDegradation(&peak_t, &bottom_t, &peak_c, &bottom_c, &xctratio, &p.a, &p.b, &p.u, &p.v, &c.rellife(i),
                       &c.n, &c.njimp_calc, &p.alpha_t, &p.alpha_c, &p.beta_t, &p.beta_c, &p.gamma, &p.lambda,
                       &c.de(i), tension_factor(c, i),
                       compression_factor(c, i), &c.ply.degr_fac, &kEquivalentCycles,
                       &isshear, &c.noel, &cjump_nf(i), &c.lim);
  }
  for (int i = 1; i <= 6; ++i) c.deprops(i) = c.ply.eprops(i) * c.de(i);
}

// Permitted jump per component, by the sense in which the degradation takes
// its cycle; a compression-dominated cycle enters as magnitudes over the
// compressive strength.
void allowable_jumps(Call& c, const CycleParameters& ev, Vec<6>& njimp_dir) {
  for (int i = 1; i <= 6; ++i) {
    const ComponentParameters p = component(ev, i);
    const CycleExtremes cycle =
        GoverningCycle({c.sig_peak_t(i), c.sig_bot_t(i), c.sig_peak_c(i), c.sig_bot_c(i)}, IsShear(i));
    const bool compression = CompressionDominated(cycle);
    const Real speak = compression ? -cycle.bottom_c : cycle.peak_t;
    Real sbottom = compression ? -cycle.peak_c : cycle.bottom_t;
    const Real f0 = compression ? p.xf_c : p.xf_t;
    const Real eps_f = compression ? p.epsf_c : p.epsf_t;
    const Real alpha = compression ? p.alpha_c : p.alpha_t;
    const Real beta = compression ? p.beta_c : p.beta_t;
    const Real x_n = compression ? p.xf_c_n : p.xf_t_n;
    const Real* df = compression ? compression_factor(c, i) : tension_factor(c, i);
    AllowableCycleJump(&speak, &sbottom, &p.xf_t, &p.xf_c, &f0, &p.e_0, &eps_f, &p.a, &p.b, &p.u, &p.v,
                       &c.rellife(i), &njimp_dir(i), &alpha, &beta, &p.gamma, &p.lambda, &x_n, &p.e_n, &c.de(i), df,
                       &c.ply.degr_fac, &kJumpTolerance);
  }
}

// Algorithm 6 jumps by the smallest permitted jump of the components, in
// whole cycles within the step's bounds; a block holds at least one cycle.
void jump_by_allowable_cycles(Call& c, Real allowable) {
  c.njimp = std::fmax(std::fmin(std::fmax(std::floor(allowable), c.njimp_min), c.njimp_max), 1.0);
  c.n += c.njimp;
  c.statev(e::kBlockSize) = c.njimp;
}

void count_cycles(Call& c) {
  CycleCount(&c.njimp, &c.n, &c.maxcycle, &c.time[0], &c.time_calculation, &c.time_periode, &c.njimp_min,
             &c.njimp_max, &c.njimp_zul, &c.ncycles, &c.nmaxcycles, &c.kstep, &jobdata::nsteps, &c.jumpalgo,
             &c.stepflag);
  c.statev(e::kBlockSize) = c.njimp;
}

void end_of_cycle(Call& c) {
  if (c.debug) trace_flag("Bottom of cycle?", true);
  const bool iscatastropic = c.g_f >= 1.0 || c.statev(e::kFibreFailed) == 1.0;

  const Real temp_ev = (c.statev(e::kLowestTemp) + c.statev(e::kHighestTemp)) * 0.5;
  c.statev(e::kMeanTemp) = temp_ev;
  if (c.debug) trace_text("GetShokriehProperties");
  const CycleParameters ev(c, temp_ev);

  Vec<6> cjump_nf{{kHuge, kHuge, kHuge, kHuge, kHuge, kHuge}};   // a component not degraded limits nothing
  if (!iscatastropic) gradual_degradation(c, ev, cjump_nf);

  if (c.debug) trace_text("Apply sudden cyclic degradation");
  sudden_degradation(c, c.rellife.data());
  if (c.g_m == 1.0)
    for (int i = 2; i <= 6; ++i) cjump_nf(i) = kHuge;
  if (c.g_f == 1.0) cjump_nf(1) = kHuge;
  c.statev(e::kSmallestJump) = smallest(cjump_nf);

  sudden_degradation(c, nullptr);

  if (c.g_f >= 1.0 || c.rellife(1) >= 1.0) c.statev(e::kFibreFailed) = 1.0;
  bool matrix_spent = c.g_m >= 1.0;
  for (int i = 2; i <= 6; ++i) matrix_spent = matrix_spent || c.rellife(i) >= 1.0;
  if (matrix_spent) c.statev(e::kMatrixFailed) = 1.0;

  // The next jump: algorithm 6 from its own permitted jumps; 4, 5 and 7 set
  // theirs elsewhere (the block start or the cycle table); the others ask
  // the cycle counter.
  bool jumped = false;
  if (c.jumpalgo == 6) {
    Vec<6> njimp_dir;
    allowable_jumps(c, ev, njimp_dir);
    c.statev(e::kSmallestJump) = smallest(njimp_dir);
    jump_by_allowable_cycles(c, c.statev(e::kSmallestJump));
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
  c.feprops = c.ply.eprops;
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
    c.statev(e::kBlockSize) = k;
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
    c.statev(e::kLowestTemp) = c.statev(e::kHighestTemp) = t;
    for (int i = 1; i <= 6; ++i) {
      c.statev(e::kPeakTension + i - 1) = 0.0;
      c.statev(e::kPeakCompression + i - 1) = 0.0;
      c.statev(e::kBottomTension + i - 1) = kHuge;
      c.statev(e::kBottomCompression + i - 1) = kHuge;
    }
  }
}

}  // namespace qw::shokrieh

