#include "failure/gradual_fatigue.hpp"

#include <cmath>

#include "core/error_record.hpp"
#include "core/records/job.hpp"
#include "core/trace_output.hpp"

namespace qw {

namespace {

constexpr Real kLogHuge = 308.25471555991675;   // log10 of the largest double

// Minima and maxima here pass over a not-a-number operand (std::fmin, std::fmax).

enum class Sense { kTension, kCompression, kNone };

// Tension-dominated when the peak governs, compression-dominated when the
// trough does; a constant (or undefined) stress ratio is neither.
Sense loading_sense(Real kappa, Real sigma_o, Real smax_c) {
  if ((kappa >= 0.0 && kappa < 1.0) || (kappa < 0.0 && std::fabs(sigma_o) >= smax_c)) return Sense::kTension;
  if (kappa > 1.0 || (kappa < 0.0 && smax_c > std::fabs(sigma_o))) return Sense::kCompression;
  return Sense::kNone;
}

// Exponents (p, r) of one normalised residual curve: the factor falls from 1
// at a quarter cycle to the stress level s at the fatigue life.
struct Exponents {
  Real p, r;
};

struct LifeCurve {
  Real log_n_f, n_f;

  // Normalised life position of N cycles.
  Real position(Real cycles) const { return (std::log10(cycles) + kLog10Four) / (std::log10(n_f) + kLog10Four); }

  Real factor(Real cycles, Exponents e, Real s) const {
    return std::pow(1.0 - std::pow(position(cycles), e.r), 1.0 / e.p) * (1.0 - s) + s;
  }

  // log10 of the cycles at which the curve reaches the factor f. A factor at
  // or below the stress level is reached only at the end of life.
  Real log_cycles_at(Real f, Exponents e, Real s) const {
    Real level = (f - s) / (1.0 - s);
    if (level < 0.0) level = 0.0;
    return std::pow(1.0 - std::pow(level, e.p), 1.0 / e.r) * (log_n_f + kLog10Four) - kLog10Four;
  }
};

class Trace {
 public:
  explicit Trace(bool on) : on_(on) {}
  void text(const char* label) const {
    if (on_) trace_text(label);
  }
  void value(const char* label, Real x) const {
    if (on_) trace_value(label, x);
  }
  void integer(const char* label, Int k) const {
    if (on_) TraceRecord().text(label).integer(k).write();
  }
  void flag(const char* label, bool f) const {
    if (on_) TraceRecord().text(label).text(f ? " T" : " F").write();
  }

 private:
  bool on_;
};

// The residual strength of one sense and the ones that follow it under the
// equivalent-cycle method.
struct Branch {
  Real* own;          // strength factor of the governing sense
  Exponents own_exp;
  Real s;             // its stress level
  bool beyond;        // its stress exceeds the strength
  Real* other;        // strength factor of the opposite sense
  Exponents other_exp;
  Real other_s;
};

}  // namespace

CycleExtremes GoverningCycle(CycleExtremes x, bool isshear) {
  // Mirrored before the zero guard, so that tau and -tau give the same cycle.
  const Real high = std::fmax(x.peak_t, x.bottom_t), low = std::fmin(x.peak_t, x.bottom_t);
  if (isshear && std::fabs(low) > std::fabs(high)) x = {-x.bottom_t, -x.peak_t, -x.bottom_c, -x.peak_c};
  for (Real* s : {&x.peak_t, &x.bottom_t, &x.peak_c, &x.bottom_c})
    if (*s == 0.0) *s = kZeroStress;
  return x;
}

bool CompressionDominated(const CycleExtremes& x) {
  const Real sigma_o = std::fmax(x.bottom_t, x.peak_t), sigma_u = std::fmin(x.bottom_t, x.peak_t);
  const Real smax_c = std::fabs(std::fmin(x.bottom_c, x.peak_c));
  return loading_sense(sigma_u / sigma_o, sigma_o, smax_c) == Sense::kCompression;
}

void GradualDegradation(Real* speak_t, Real* sbottom_t, Real* speak_c, Real* sbottom_c, const Real* xctratio,
                        const Real* a, const Real* b, const Real* u, const Real* v, Real* nm, const Real* n,
                        const Real* cjimp, const Real* alpha_t, const Real* alpha_c, const Real* beta_t,
                        const Real* beta_c, const Real* gamma, const Real* lambda, Real* de, Real* df_t, Real* df_c,
                        const Real* degr_fac, const Int* dmgflag, const Logical* isshear, const Int* noel,
                        Real* cjump_nf, const Real* lim) {
  const bool shear = *isshear != 0;
  const CycleExtremes cycle = GoverningCycle({*speak_t, *sbottom_t, *speak_c, *sbottom_c}, shear);
  for (Real* s : {sbottom_t, speak_t, sbottom_c, speak_c})
    if (*s == 0.0) *s = kZeroStress;

  // The cycle.
  const Real sigma_o = std::fmax(cycle.bottom_t, cycle.peak_t);
  const Real sigma_u = std::fmin(cycle.bottom_t, cycle.peak_t);
  const Real kappa = sigma_u / sigma_o;
  const Real smax_t = sigma_o;
  const Real smax_c = std::fabs(std::fmin(cycle.bottom_c, cycle.peak_c));
  const Real z = (sigma_o - sigma_u) * 0.5;
  const Real q = 0.5 * (sigma_u + sigma_o);
  const Real c = std::fabs(*xctratio);

  // Fatigue life by the constant-life relation; at least the life at 10 cycles.
  Real f = z / (std::pow(1.0 - q, *u) * std::pow(c + q, *v));
  const Real f_10 = *a * std::pow(10.0, *b);
  if (f > f_10) f = f_10;
  const Real log_n_f = std::log10(f / *a) / *b;
  const LifeCurve life{log_n_f, std::fmin(std::pow(10.0, log_n_f), kHuge)};
  const Real n_f = life.n_f;

  const Exponents tensile{*alpha_t, *beta_t}, compressive{*alpha_c, *beta_c}, stiffness{*gamma, *lambda};

  const Trace trace(*noel == debugdata::edebug);
  trace.text("New Implementation for stiffness degradation");
  trace.integer("DmgFlag", *dmgflag);
  trace.value("A", *a);
  trace.value("B", *b);
  trace.value("u", *u);
  trace.value("v", *v);
  trace.flag("isShear", shear);
  trace.value("kappa", kappa);
  trace.value("sigma_o", sigma_o);
  trace.value("sigma_u", sigma_u);
  trace.value("smax_t", smax_t);
  trace.value("smax_c", smax_c);
  trace.value("a", z);
  trace.value("q", q);
  trace.value("c", c);
  trace.value("f", f);
  trace.value("NF", n_f);
  trace.value("Strength ratio Tension/Compression", *xctratio);
  trace.value("current dF_t", *df_t);
  trace.value("current dF_c", *df_c);
  trace.value("Cycle jump", *cjimp);
  trace.value("real current/last cycle", *n - *cjimp);
  trace.value("alpha_t (Exp. im Kehrwert)", *alpha_t);
  trace.value("beta_t (Exp. ohne Kehrwert)", *beta_t);
  trace.value("alpha_c (Exp. im Kehrwert)", *alpha_c);
  trace.value("beta_c (Exp. ohne Kehrwert)", *beta_c);
  trace.value("gamma (Exp. mit Kehrwert)", *gamma);
  trace.value("lambda (Exp. ohne Kehrwert)", *lambda);
  trace.value("lim", *lim);

  const Sense sense = loading_sense(kappa, sigma_o, smax_c);
  Real n_eq = 0.0;

  if (*dmgflag == 1) {
    // Life fraction accumulated block by block.
    *nm = std::fmax(*nm + *cjimp / n_f, *nm);
    const Real rel_life = std::fmax(*nm * n_f, 1.0);
    if (sense == Sense::kTension) {
      const Real s = std::fabs(sigma_o);
      if (rel_life >= n_f) {
        // A spent life lowers every factor to degr_fac; none ever rises.
        *df_t = std::fmin(*df_t, *degr_fac);
        if (!shear) *df_c = std::fmin(*df_c, *degr_fac);
        *de = std::fmin(*de, *degr_fac);
      } else {
        *df_t = std::fmin(*df_t, life.factor(rel_life, tensile, s));
        if (!shear) *df_c = std::fmin(*df_c, *df_t);
        *de = std::fmin(*de, life.factor(rel_life, stiffness, s));
      }
    } else if (sense == Sense::kCompression) {
      const Real s = smax_c;
      if (rel_life >= n_f) {
        *df_c = std::fmin(*df_c, *degr_fac);
        if (!shear) *df_t = std::fmin(*df_t, *degr_fac);
        *de = std::fmin(*de, *degr_fac);
      } else {
        *df_c = std::fmin(*df_c, life.factor(rel_life, compressive, s));
        if (!shear) *df_t = std::fmin(*df_t, *df_c);
        *de = std::fmin(*de, life.factor(rel_life, stiffness, s));
      }
    }
  } else if (*dmgflag == 2) {
    // Equivalent cycles of the present strength and the permitted jump.
    if (*de <= *degr_fac || *df_t <= *degr_fac || *df_c <= *degr_fac) {
      trace.text("Already fully damaged, no cyclic degradation");
      *nm = std::fmax(*nm, 1.0);   // a consumed life never falls
      *cjump_nf = kHuge;
      n_eq = n_f;
    } else if (n_f >= 1.0e20) {
      trace.text("Fatigue limit exceeded, no cyclic degradation");
      *cjump_nf = n_f;
    } else if (sense == Sense::kNone) {
      // A cycle without amplitude degrades nothing and limits no jump.
      *cjump_nf = kHuge;
    } else {
      Branch br;
      if (sense == Sense::kTension) {
        trace.text("T-T or T-dominated");
        br = {df_t, tensile, std::fabs(sigma_o), sigma_o > 1.0, df_c, compressive, smax_c};
      } else {
        trace.text("C-C or C-dominated");
        br = {df_c, compressive, smax_c, smax_c > 1.0, df_t, tensile, std::fabs(sigma_o)};
      }

      const Real last = *n - *cjimp;
      if (last == 0.0)
        n_eq = 0.0;
      else if (br.beyond || last >= n_f)
        n_eq = n_f;
      else
        n_eq = std::fmin(std::pow(10.0, life.log_cycles_at(*br.own, br.own_exp, br.s)), kHuge - *cjimp);
      trace.value("(n_eq+cjimp)", n_eq + *cjimp);
      // The factors follow the equivalent cycles at the present level; the
      // consumed life, which falls when recomputed at a lower level, keeps
      // the larger of its stored and its recomputed value.
      const Real fraction = std::fmin((n_eq + *cjimp) / n_f, 1.0);
      *nm = std::fmax(*nm, fraction);
      trace.value("NM", *nm);

      const Real rel_life = std::fmax(fraction * n_f, 1.0);
      if (rel_life < n_f) {
        *br.own = std::fmin(*br.own, life.factor(rel_life, br.own_exp, br.s));
        // A shear component has one strength, aged by the level of its own cycle.
        if (!shear) *br.other = std::fmin(*br.other, life.factor(rel_life, br.other_exp, br.other_s));
      } else {
        *br.own = std::fmin(*br.own, *degr_fac);
      }

      const Real log_cjump_nf = std::fmin(life.log_cycles_at(*br.own - *lim, br.own_exp, br.s), kLogHuge);
      const Real dx_temp = life.factor(std::pow(10.0, log_cjump_nf), br.own_exp, br.s);

      if (rel_life < n_f) {
        const Real stiff = (*lambda == *beta_t && *gamma == *alpha_t) ? (*df_t + *df_c) * 0.5
                                                                      : life.factor(rel_life, stiffness, br.s);
        *de = std::fmin(*de, stiff);
      } else {
        *de = std::fmin(*de, *degr_fac);
      }

      *cjump_nf = std::fmin(std::fmax(std::pow(10.0, log_cjump_nf) - n_eq - *cjimp, 0.0), kHuge);
      trace.value("log_cjump_nf", log_cjump_nf);
      trace.value("cjump_nf", *cjump_nf);
      trace.value("dF n", *df_t);
      trace.value("dF n", *df_c);
      trace.value("dF nach cjump_nf", dx_temp);
      if (*cjump_nf == 0.0) *cjump_nf = kHuge;
    }
  } else {
    record_error(kError, "Error: Default case in subroutine GradualDegrada",
                 "tion. Please check your input parameters.");
  }

  trace.text("Updated results in GradualDegradation");
  trace.value("n_eq", n_eq);
  trace.value("(n_eq+cjimp)", *cjimp + n_eq);
  trace.value("Nf", n_f);
  trace.value("new NM", *nm);
  trace.value("cjump_nf", *cjump_nf);
  trace.value("new dE", *de);
  trace.value("new dF_t", *df_t);
  trace.value("new dF_c", *df_c);
}

}  // namespace qw
