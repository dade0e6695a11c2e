#include "failure/fatigue_life.hpp"

#include <cmath>
#include <limits>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/records/job.hpp"
#include "core/records/material.hpp"
#include "core/trace_output.hpp"
#include "failure/resin_criteria.hpp"
#include "mechanics/stress_measures.hpp"

namespace qw {

void GetEquivalentFatigueStress(const Real* stress, const Real* xt, const Real* xc, const Real* np,
                                Real* eq_stress) {
  // The sense of the cycle is a comparison: an input that is not finite is
  // refused (stress 0).
  *eq_stress = 0.0;
  if (!finite_inputs({{stress, 6, "stress"}, {xt, 1, "xt"}, {xc, 1, "xc"}, {np, 1, "np"}},
                     "GetEquivalentFatigueStress"))
    return;
  // The ratio below is |xc/xt|, so xc may come with its sign; the resin
  // criterion takes the strength's magnitude.
  Real d = 0.0, di1 = 0.0, dmises = 0.0, i1cr = 0.0, misescr = 0.0, life = 0.0;
  const Real xc_magnitude = std::fabs(*xc);
  GPHa(stress, xt, &xc_magnitude, np, &d, &di1, &dmises, &i1cr, &misescr, &life);

  const Int six = 6;
  const Real r = std::fabs(*xc / *xt);
  const Real mises = GetMisesStress(stress, &six);
  const Real i1 = FirstStressInvariant(stress);
  const Real w = std::sqrt((r - 1.0) * (r - 1.0) * i1 * i1 + 4.0 * r * mises * mises);

  if (di1 / dmises >= -0.05)   // tension-governed; an undefined quotient is not
    *eq_stress = ((r - 1.0) * i1 + w) / (2.0 * r);
  else
    *eq_stress = -0.5 * (r - 1.0) * i1 - 0.5 * w;
}

namespace {

// The equivalent amplitude f of a cycle of mean eq_m and amplitude eq_a on
// the mean-stress line it lies on, and whether the cycle lies at or past the
// Woehler line. f is eq_a (times |R| on the compression-governed line) over
// the line's denominator (m_crit divided out); it grows without bound as the
// denominator falls to 0 on the Woehler line. At or past the line f is
// infinite: such a cycle fails at once, as one just inside the line does, and
// no heavier cycle lasts longer than a lighter one across it (the formula
// there gives a negative f, a life that is not a number or that rises with
// the load). Past the line is a denominator not positive, or a mean at or
// beyond the line's foot on the mean axis (1 on the tension-governed line,
// -|R| on the compression-governed one): there a large enough amplitude
// makes the denominator positive again and would give a finite life to a
// cycle heavier than one that fails. A mean or denominator that is not a
// number leaves f as the formula gives it.
struct Amplitude {
  Real f;
  bool past;
};

Amplitude equivalent_amplitude(Real eq_m, Real eq_a, Real ratio, Real m_crit) {
  Amplitude a{};
  if (eq_m == 0.0) {
    a = {m_crit * eq_a / (m_crit + eq_a), 1.0 + eq_a / m_crit <= 0.0};
  } else if (const Real q = eq_a / eq_m; q >= 0.0 || std::fabs(q) >= std::fabs(m_crit)) {
    a = {m_crit * eq_a / ((1.0 - eq_m) * m_crit + eq_a), eq_m >= 1.0 || (1.0 - eq_m) + eq_a / m_crit <= 0.0};
  } else {  // compression-governed
    const Real r = std::fabs(ratio);
    a = {m_crit * r * eq_a / ((eq_m + r) * m_crit - eq_a), eq_m <= -r || (eq_m + r) - eq_a / m_crit <= 0.0};
  }
  if (a.past) a.f = std::numeric_limits<Real>::infinity();
  return a;
}

}  // namespace

bool FatigueCyclePastWoehlerLine(Real eq_min, Real eq_max) {
  if (materialdata::r_crit.size() < 1) return false;   // GetFatigueLife records that itself
  const Real ratio = materialdata::r_crit(1);
  const Real m_crit = (1.0 - ratio) / (1.0 + ratio);
  return equivalent_amplitude((eq_max + eq_min) / 2.0, (eq_max - eq_min) / 2.0, ratio, m_crit).past;
}

void GetFatigueLife(const Real* eq_min, const Real* eq_max, const Real* a_woehler, const Real* exp_woehler,
                    const Real* /*alpha*/, const Real* dn, Real* nf, Real* life, const Int* noel) {
  // The line the cycle lies on, the bounds of Miner's sum: an input that is
  // not finite is refused, nf = 0 and the consumed life as it came.
  if (!finite_inputs({{eq_min, 1, "eq_min"}, {eq_max, 1, "eq_max"}, {a_woehler, 1, "a_woehler"},
                      {exp_woehler, 1, "exp_woehler"}, {dn, 1, "dn"}, {life, 1, "life"}},
                     "GetFatigueLife")) {
    *nf = 0.0;
    return;
  }
  if (materialdata::r_crit.size() < 1) {
    // No life to use up: an endless life, never 0 cycles.
    record_error(kError, "No critical stress ratio in GetFatigueLife.", " Please check the material card.");
    *nf = kHuge;
    return;
  }
  const Real ratio = materialdata::r_crit(1);
  const Real m_crit = (1.0 - ratio) / (1.0 + ratio);
  const Real eq_m = (*eq_max + *eq_min) / 2.0;
  const Real eq_a = (*eq_max - *eq_min) / 2.0;

  const bool debug = *noel == debugdata::edebug;
  if (debug) {
    trace_values("R_crit", materialdata::r_crit.data(), static_cast<Long>(materialdata::r_crit.size()));
    trace_value("eq_min", *eq_min);
    trace_value("eq_max", *eq_max);
    trace_value("eq_m", eq_m);
    trace_value("eq_a", eq_a);
    trace_value("m_crit", m_crit);
  }

  const Real f = equivalent_amplitude(eq_m, eq_a, ratio, m_crit).f;
  *nf = std::pow(f / *a_woehler, 1.0 / *exp_woehler);
  if (debug) {
    trace_value("f", f);
    trace_value("Nf", *nf);
  }

  // Miner's sum: never decreasing, never above 1.
  *life = std::fmin(1.0, std::fmax(*life, *life + *dn / *nf));
}

}  // namespace qw
