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
#include "failure/fatigue_step_time.hpp"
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

// The parameters of component i at the mean temperature of the cycle, as the
// per-component routines take them.
struct ComponentParameters {
  Real a, b, u, v, alpha_t, alpha_c, beta_t, beta_c, gamma, lambda;
  Real xctratio;   // |compressive| over tensile strength
};

ComponentParameters component(const PlyParameters& p, int i) {
  return {p.a(i),      p.b(i),      p.u(i),     p.v(i),      p.alpha_t(i), p.alpha_c(i),
          p.beta_t(i), p.beta_c(i), p.gamma(i), p.lambda(i),
          std::fabs(p.xprops(CompressionEntry(i))) / p.xprops(TensionEntry(i))};
}

// Strength factors of component i: tension and compression apart for the
// normal components, one factor for a shear component.
Real* tension_factor(Call& c, int i) { return &c.df(TensionEntry(i)); }
Real* compression_factor(Call& c, int i) { return &c.df(CompressionEntry(i)); }

void gradual_degradation(Call& c, const PlyParameters& ev, Vec<6>& cjump_nf) {
  for (int i = 1; i <= 6; ++i)
    degrade_component(c, ev, i, c.n, c.njimp_calc, c.rellife(i), c.de(i), c.df, cjump_nf(i), c.debug);
  for (int i = 1; i <= 6; ++i) c.deprops(i) = c.ply.eprops(i) * c.de(i);
}

// Permitted jump per component, on the cycle and the life the degradation
// works with: the constant-life relation on the stress ratios of the cycle,
// the residual strength of the governing sense and the residual stiffness as
// factors (falling from 1 towards the stress level), the consumed life
// fraction as the degradation left it. A component without amplitude limits
// nothing; one with nothing left to lose (its strength of the governing sense
// fully degraded, or its life spent) permits 1e8 cycles.
void allowable_jumps(Call& c, const PlyParameters& ev, Vec<6>& njimp_dir) {
  for (int i = 1; i <= 6; ++i) {
    const ComponentParameters p = component(ev, i);
    const CycleExtremes cycle =
        GoverningCycle({c.sig_peak_t(i), c.sig_bot_t(i), c.sig_peak_c(i), c.sig_bot_c(i)}, IsShear(i));
    const bool compression = CompressionDominated(cycle);
    const Real df = compression ? *compression_factor(c, i) : *tension_factor(c, i);
    if (df <= c.ply.degr_fac || c.rellife(i) >= 1.0) {
      njimp_dir(i) = 1.0e8;
      continue;
    }
    const Real sigma_o = std::fmax(cycle.peak_t, cycle.bottom_t), sigma_u = std::fmin(cycle.peak_t, cycle.bottom_t);
    if (!(sigma_o > sigma_u)) {
      njimp_dir(i) = kHuge;
      continue;
    }
    const Real n_f = ShokriehFatigueLife(cycle.bottom_t, cycle.peak_t, p.xctratio, p.u, p.v, p.a, p.b);
    const Real level = compression ? std::fabs(std::fmin(cycle.bottom_c, cycle.peak_c)) : std::fabs(sigma_o);
    const ResidualCurve strength{1.0, level, compression ? p.alpha_c : p.alpha_t,
                                 compression ? p.beta_c : p.beta_t};
    const ResidualCurve stiffness{1.0, level, p.gamma, p.lambda};
    njimp_dir(i) = CyclesToResidualLimit(strength, df, stiffness, c.de(i), kJumpTolerance,
                                         std::log10(n_f), c.rellife(i), true);
  }
}

// Algorithm 6 jumps by the smallest permitted jump of the components.
void jump_by_allowable_cycles(Call& c, Real allowable) {
  c.njimp = jump_for(c, allowable);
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
  PlyParameters ev;
  ev.evaluate(c.props, c.nprops, temp_ev);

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
    c.statev(e::kSmallestJump) = jump_short_of_failure(c, ev, smallest(njimp_dir));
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

// At the start of a block the shared cycle increment may set its size. A
// block starts with each period of the step after its first: step time 0
// starts none, in a later step as at the analysis's start, where the block
// that the last block start set up (the state's block size) goes on.
void start_of_block(Call& c) {
  if (!(EndsStepPeriod(c.time[0], c.period_thousandths) && c.time[1] != 0.0)) return;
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

void degrade_component(const Call& c, const PlyParameters& ev, int i, Real n, Real cycles, Real& rellife, Real& de,
                       Vec<9>& df, Real& cjump_nf, bool traced) {
  const ComponentParameters p = component(ev, i);
  const Logical isshear = IsShear(i) ? 1 : 0;
  // Copies: the zero guards of the degradation stay out of the records.
  Real peak_t = c.sig_peak_t(i), bottom_t = c.sig_bot_t(i), peak_c = c.sig_peak_c(i), bottom_c = c.sig_bot_c(i);
  // A shear component has one strength factor, of both senses.
  DegradeGradually(&peak_t, &bottom_t, &peak_c, &bottom_c, &p.xctratio, &p.a, &p.b, &p.u, &p.v, &rellife, &n, &cycles,
                   &p.alpha_t, &p.alpha_c, &p.beta_t, &p.beta_c, &p.gamma, &p.lambda, &de, &df(TensionEntry(i)),
                   &df(CompressionEntry(i)), &c.ply.degr_fac, &kEquivalentCycles, &isshear, &cjump_nf, &c.lim,
                   traced);
}

// Whole cycles within the step's bounds; a block holds at least one cycle.
Real jump_for(const Call& c, Real permitted) {
  return std::fmax(std::fmin(std::fmax(std::floor(permitted), c.njimp_min), c.njimp_max), 1.0);
}

void finish_fatigue_call(Call& c) {
  if (c.debug) trace_text("Bottom of cycle?");
  const Real t_end = c.time[0] + c.dtime;
  const bool isbottom = t_end >= c.time_periode * 0.5 && on_period(c, t_end - c.time_periode);
  if (isbottom) end_of_cycle(c);

  start_of_block(c);
  write_back_state(c);

  // The next cycle collects its own extremes, whatever the time: a cycle's
  // block is degraded by the load of that cycle alone.
  if (isbottom) restart_cycle_records(c, c.temp + c.dtemp);
}

void restart_cycle_records(Call& c, Real temp) {
  for (int i = 1; i <= 6; ++i) {
    c.statev(e::kPeakTension + i - 1) = 0.0;
    c.statev(e::kPeakCompression + i - 1) = 0.0;
    c.statev(e::kBottomTension + i - 1) = kHuge;
    c.statev(e::kBottomCompression + i - 1) = kHuge;
  }
  c.statev(e::kLowestTemp) = c.statev(e::kHighestTemp) = temp;
}

}  // namespace qw::shokrieh

