#include <cmath>
#include <cstdio>
#include <limits>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/records/cycle_parameters.hpp"
#include "core/records/impact.hpp"
#include "core/records/job.hpp"
#include "core/scalar_math.hpp"
#include "core/trace_output.hpp"
#include "failure/cycle_counting.hpp"
#include "failure/fatigue_life.hpp"
#include "failure/fatigue_step_time.hpp"
#include "solver/resin_point_call.hpp"

namespace qw::resin_point {
namespace {

namespace e = entry;

void trace_logical(std::string_view label, bool value) { TraceRecord().text(label).text(value ? "T" : "F").write(); }

// The cycles to failure as the state keeps them: an endless life (a cycle
// without amplitude, a constant stress or a rest) as the largest double, as
// the remaining cycles of a used-up life are kept, so that the state stays
// finite and the next call can read it.
Real stored_cycles(Real cycles) { return cycles == std::numeric_limits<Real>::infinity() ? kHuge : cycles; }

// The life a completed cycle uses, the degradation it calls for and the
// remaining cycles.
void use_life(Call& c, Real eq_min, Real eq_max) {
  auto& s = c.statev;
  Real nf = 0.0;
  GetFatigueLife(&eq_min, &eq_max, &c.a_woehler, &c.exp_woehler, &c.num, &c.dn, &nf, &c.life, &c.noel);
  s(e::kCyclesToFailure) = stored_cycles(nf);
  if (c.debug) {
    trace_value("So", eq_max);
    trace_value("Su", eq_min);
    trace_value("Nf", nf);
    trace_value("life", c.life);
    trace_value("Cycle", s(e::kCycle));
    trace_value("dn", c.dn);
  }
  if (c.law == 7) {
    if (c.life == 1.0) {
      if (c.debug) {
        const auto iso = isotropic_set(c);
        trace_values("Degradation based on", iso.data(), 12);
      }
      degrade_orthotropic(c, 1.0);
      if (c.debug) trace_values("Props after degradation", c.degpeprops.data(), 12);
    }
  } else {
    degrade_isotropic(c);
  }
  s(e::kLifeUsed) = c.life;
  if (c.life == 1.0) {
    s(e::kFailed) = 1.0;
    s(e::kRemainingCycles) = kHuge;
  } else {
    s(e::kRemainingCycles) = stored_cycles((1.0 - c.life) * nf);
  }
  if (c.debug) trace_value("statev(12)", s(e::kRemainingCycles));
}

// A cycle at or past the Woehler line uses the whole life (GetFatigueLife
// gives it no cycles to failure) and fails the point, as a cycle just inside
// the line does; the note names the cycle.
void note_failing_cycle(const Call& c, Real eq_min, Real eq_max) {
  char what[80];
  std::snprintf(what, sizeof what, "umat_resin: cycle %.15g on or past the Woehler line fails the point.", c.n);
  record_error(kNote, what, {}, {c.noel, 0}, {eq_min, eq_max});
  if (c.debug) trace_text("Cycle on or past the Woehler line fails the point");
}

}  // namespace

void fatigue_stage(Call& c) {
  auto& s = c.statev;
  namespace cr = cycle_row;
  const auto step = vec(&shokriehdata::cycleprops(1, c.step), cr::kRows);  // checked by the caller
  const Int jumpalgo = nearest_int(step(cr::kJumpAlgorithm));
  const Real period = step(cr::kPeriod), time_calc = step(cr::kCalculationTime);
  const Int ncycles = nearest_int(time_calc / period);
  const Int nmaxcycles = nearest_int(step(cr::kMaxCycles));
  const Real njimp_min = step(cr::kSmallestJump), njimp_max = step(cr::kLargestJump),
             maxcycle = step(cr::kLargestCycle);
  const Int nsteps = jobdata::nsteps;
  const Real t1 = c.time[0], t2 = c.time[1];
  const Real r = t1 / period;
  // Both nearest integers fit: the period is at least 0.0005, and a time too
  // large for an integer cannot end a period by the remainder test.
  const Real ticks = std::round(1000.0 * t1), period_ticks = std::round(1000.0 * period);
  const Real remainder = std::fmod(ticks, period_ticks);

  if (c.debug) {
    trace_text("fatigue starts");
    TraceRecord().text("Step").integer(c.step).write();
    trace_value("CycleProps(2,JSTEP(1))", step(cr::kFatigueStep));
    trace_value("mod", remainder);
    trace_value("(time(1)/Time_period)", r);
    trace_value("Statev(20)", s(e::kPeriods));
    trace_logical("(time(1)/Time_period) .GE. STATEV(20)", r >= s(e::kPeriods));
    trace_value("(time(1)/Time_period) - STATEV(20)", r - s(e::kPeriods));
  }

  // A completed period: its extremes give the life used, then the jump. Step
  // time 0 completes none, in a later step as at the analysis's start.
  if (t2 != 0.0 && (EndsStepPeriod(t1, period_ticks) || r >= s(e::kPeriods))) {
    if (c.debug) trace_text("Cycle completed");
    s(e::kPeriods) += 1.0;
    const Real eq_min = s(e::kCycleSmallest), eq_max = s(e::kCycleLargest);
    if (FatigueCyclePastWoehlerLine(eq_min, eq_max)) note_failing_cycle(c, eq_min, eq_max);
    use_life(c, eq_min, eq_max);
    if (jumpalgo <= 3) {
      const Real njimp_zul = step(cr::kPermittedJump);
      CycleCount(&c.dn, &c.n, &maxcycle, &t1, &time_calc, &period, &njimp_min, &njimp_max, &njimp_zul, &ncycles,
                 &nmaxcycles, &c.step, &nsteps, &jumpalgo, &c.stepflag);
      s(e::kCycle) = c.n;
      s(e::kCycleJump) = c.dn;
    }
    s(e::kCycleLargest) = -kHuge;
    s(e::kCycleSmallest) = kHuge;
  }
  if (c.debug) {
    trace_value("time(1)/Time_period", r);
    trace_value("statev(20)", s(e::kPeriods));
    trace_value("statev(21)", s(e::kGlobalJumps));
    trace_value("statev(20)-1", s(e::kPeriods) - 1.0);
  }

  // The global cycle jump, once per period.
  if (r - (s(e::kPeriods) - 1.0) >= 1e-15 && r - s(e::kPeriods) <= 1e-15 && s(e::kPeriods) != s(e::kGlobalJumps) &&
      t2 != 0.0) {
    s(e::kGlobalJumps) += 1.0;
    if (c.debug) {
      trace_text("get global cycle jump");
      trace_value("dnf", shokriehdata::dnf);
    }
    if (jumpalgo == 4) {
      const Real njimp_zul = shokriehdata::dnf;
      CycleCount(&c.dn, &c.n, &maxcycle, &t1, &time_calc, &period, &njimp_min, &njimp_max, &njimp_zul, &ncycles,
                 &nmaxcycles, &c.step, &nsteps, &jumpalgo, &c.stepflag);
      if (c.debug) {
        trace_value("njimp_zul", njimp_zul);
        trace_logical("((time(1)) .GT. Time_period)", t1 > period);
      }
      if (t1 > period) {
        s(e::kCycleJump) = c.dn;
        s(e::kCycle) = c.n;
        if (c.debug) {
          trace_value("statev(9)", s(e::kCycleJump));
          trace_value("statev(1)", s(e::kCycle));
        }
      }
      if (c.debug) {
        trace_value("n", c.n);
        trace_value("njimp", c.dn);
        trace_value("statev(9)", s(e::kCycleJump));
        trace_value("statev(1)", s(e::kCycle));
      }
    }
  }
}

void start_later_step(Call& c) {
  auto& s = c.statev;
  s(e::kCycleLargest) = -kHuge;
  s(e::kCycleSmallest) = kHuge;
  // The period and jump counts belong to the fatigue steps: a step that
  // counts no cycles leaves them as the fatigue step before left them.
  if (!c.fatigue) return;
  // Algorithm 4 stores no jump in a step's first period: that period stands
  // for one cycle, as the analysis's first does, not for the last jump of an
  // earlier fatigue step. The analysis's first cycle is the cycle number 1 the
  // state starts with; a later step's first is the cycle after those an
  // earlier fatigue step completed (it completed a period: its count is past
  // 1), counted at the step's start as a global jump counts the block of a
  // later period at its start. The jump that algorithms 1-3 set at the end of
  // a period is the block the next period stands for, in this step or the
  // next, and the cycle number already holds it: both are kept.
  if (nearest_int(shokriehdata::cycleprops(cycle_row::kJumpAlgorithm, c.step)) == 4) {
    if (s(e::kPeriods) > 1.0) {
      c.n += 1.0;
      s(e::kCycle) = c.n;
    }
    s(e::kCycleJump) = 1.0;
    c.dn = 1.0;
  }
  s(e::kPeriods) = 1.0;
  s(e::kGlobalJumps) = 0.0;
}

void limit_fatigue_increment(const Call& c, Real* pnewdt) {
  // A period is counted from the calls in it: an increment longer than half a
  // period can pass a peak or a bottom of the load, or a whole period, that no
  // call sees. The host that repeats the increment with dtime * pnewdt (as
  // hosts do when pnewdt < 1) then meets both in every period. A hair of
  // rounding in the host's shortened increment asks for nothing more.
  const Real half = 0.5 * shokriehdata::cycleprops(cycle_row::kPeriod, c.step);
  if (!(c.dtime > half * (1.0 + 1e-9))) return;
  *pnewdt = std::fmin(*pnewdt, half / c.dtime);
  char what[80];
  std::snprintf(what, sizeof what, "umat_resin: increment over half the period %.6g, element %d.", 2.0 * half,
                static_cast<int>(c.noel));
  record_error(kNote, what, {}, {c.noel, 0}, {c.dtime, 2.0 * half});
  if (c.debug) trace_value("pnewdt", *pnewdt);
}

}  // namespace qw::resin_point
