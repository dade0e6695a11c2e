#include "failure/cycle_counting.hpp"

#include <cmath>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/records/impact.hpp"
#include "core/records/job.hpp"
#include "core/trace_output.hpp"

namespace qw {

namespace {

// The counter knows no element: it traces when the debug element is 1.
bool tracing() { return debugdata::edebug == 1; }

void trace(const char* label, Real x) {
  if (tracing()) trace_value(label, x);
}

void trace_int(const char* label, Int k) {
  if (tracing()) TraceRecord().text(label).integer(k).write();
}

// Entry (i, j) of the cycle table, or nullptr when the table does not hold it.
// The indices come as reals so that no out-of-range block index is narrowed.
const Real* cycle_entry(Real i, Real j) {
  const auto& cycles = shokriehdata::cycles;
  if (!cycles.allocated()) return nullptr;
  if (!(i >= 1.0 && i <= cycles.extent(0) && j >= 1.0 && j <= cycles.extent(1))) return nullptr;
  return &cycles(static_cast<Int>(i), static_cast<Int>(j));
}

void missing_entry() {
  record_error(kError, "No cycle number for this time block in CycleCount.",
               " Please check the step card.");
}

// Smallest entry of the whole table above n, the largest double when none is.
Real next_listed_cycle(Real n) {
  Real next = kHuge;
  const Real* p = shokriehdata::cycles.data();
  for (std::size_t k = 0, size = shokriehdata::cycles.size(); k < size; ++k)
    if (p[k] > n && p[k] < next) next = p[k];
  return next;
}

}  // namespace

void CycleCount(Real* njimp, Real* n, const Real* maxcycle, const Real* time, const Real* time_calc,
                const Real* time_period, const Real* njimp_min, const Real* /*njimp_max*/, const Real* njimp_zul,
                const Int* ncycles, const Int* /*nmaxcycles*/, const Int* istep, const Int* nstep,
                const Int* jumpalgo, const Int* stepflag) {
  const auto& cycles = shokriehdata::cycles;
  trace_int("StepFlag", *stepflag);
  if (tracing()) TraceRecord().text("Allocated cycles?").text(cycles.allocated() ? " T" : " F").write();

  if (*stepflag != 1) {
    *n = 1.0;
    *njimp = 1.0;
    return;
  }
  trace_int("jumpAlgo", *jumpalgo);
  trace("njimp_zul", *njimp_zul);

  switch (*jumpalgo) {
    case 1:
      *njimp = *njimp_min;
      break;
    case 2: {
      // An infinite time flattens the growth to a jump of 1: refused, n and
      // njimp as they came.
      if (!finite_inputs({{maxcycle, 1, "maxcycle"}, {time, 1, "time"}, {time_calc, 1, "time_calc"},
                          {time_period, 1, "time_period"}},
                         "CycleCount"))
        return;
      // The cycle number follows maxcycle ** (time / (time_calc - time_period)).
      // A calculation time equal to the period (or an undefined growth) has
      // no such curve, and a time far past the calculation time overflows
      // it: no jump of 1 is made up, and no infinite one is taken.
      const Real k = std::log(*maxcycle) / (*time_calc - *time_period);
      const Real nnew = std::round(std::exp(k * *time));
      const Real nold = std::round(std::exp(k * (*time - *time_period)));
      if (!std::isfinite(k) || !std::isfinite(nnew - nold)) {
        record_error(kError, "Unusable exponential cycle growth in CycleCount.", " Please check the step card.");
        break;
      }
      *njimp = std::fmax(1.0, nnew - nold);
      break;
    }
    case 3: {
      // The block is found by rounding: refused, n and njimp as they came.
      if (!finite_inputs({{time, 1, "time"}, {time_period, 1, "time_period"}}, "CycleCount")) return;
      // Cycle number of the time block the step time lies in: the nearest
      // whole number of periods, plus 1 (the time is divided before it is
      // rounded, so that a period other than 1 finds its block).
      const Real block = std::round(*time / *time_period) + 1.0;
      const Real step = *istep;
      const Real* entry;
      if (!std::isfinite(block))
        entry = nullptr;
      else if (block <= *ncycles)
        entry = cycle_entry(block, step);
      else if (*istep < *nstep)
        entry = cycle_entry(1.0, step + 1.0);
      else
        entry = cycle_entry(block - 1.0, step);
      if (entry)
        *njimp = *entry - *n;
      else
        missing_entry();
      break;
    }
    case 4: {
      if (std::isnan(*njimp_zul)) {
        record_error(kError, "Undefined permitted cycle jump in CycleCount.", " Please check the step card.");
        break;
      }
      const Real permitted = *njimp_zul == kHuge ? 0.0 : std::trunc(*njimp_zul) + 1.0;
      // A set permitted jump advances the count by at least one cycle; one
      // that would hold it or take it back is refused, n and njimp untouched.
      if (*njimp_zul != kHuge && permitted < 1.0) {
        record_error(kError, "Negative permitted cycle jump in CycleCount.", " Please check the step card.");
        return;
      }
      // The jump is clamped to maxcycle and the listed cycles: refused, n and
      // njimp as they came.
      if (!finite_inputs({{njimp_zul, 1, "njimp_zul"}, {maxcycle, 1, "maxcycle"}}, "CycleCount")) return;
      *njimp = permitted;
      trace("njimp", *njimp);
      if (cycles.allocated()) {
        const Real n_individual = next_listed_cycle(*n);
        trace("n_individual", n_individual);
        trace("n_individual-n", n_individual - *n);
        trace("njimp", *njimp);
        trace("n+njimp", *n + *njimp);
        if (*n + *njimp > n_individual) *njimp = n_individual - *n;
      }
      trace("njimp", *njimp);
      trace("n+njimp", *n + *njimp);
      if (*n + *njimp >= *maxcycle) *njimp = *maxcycle - *n;
      trace("njimp", *njimp);
      trace("n+njimp", *n + *njimp);
      break;
    }
    case 5: {
      if (tracing()) trace_values("allocated Cycles", cycles.data(), static_cast<Long>(cycles.size()));
      const Real* entry = cycle_entry(1.0, *istep);
      if (!entry) {
        missing_entry();
        break;
      }
      const Real nnew = *entry;
      trace("nNew in CycleCount", nnew);
      *njimp = nnew != *n ? nnew - *n : 0.0;
      trace("cycle jump for this block is ", *njimp);
      break;
    }
    default:
      record_error(kError, "Unknown cycle jump flag in CycleCount");
  }

  *n += *njimp;
  trace("new cycle number", *n);
}

}  // namespace qw
