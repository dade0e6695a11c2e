#include "failure/gradual_fatigue.hpp"

#include <cmath>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"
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

// One call: its arguments, the cycle it degrades by and the life of that cycle.
struct Call {
  // Arguments.
  Real* nm;
  Real* de;
  Real* df_t;
  Real* df_c;
  Real* cjump_nf;
  Real xctratio, a, b, u, v, n, cjimp, degr_fac, lim;
  Int dmgflag;
  bool shear;
  Exponents tensile, compressive, stiffness;
  Trace trace;

  // The cycle.
  Real sigma_o = 0.0, sigma_u = 0.0, kappa = 0.0, smax_t = 0.0, smax_c = 0.0;
  Real z = 0.0;   // amplitude
  Real q = 0.0;   // mean
  Real c = 0.0;   // magnitude of the strength ratio
  Sense sense = Sense::kNone;

  // Its fatigue life and the equivalent cycles of the present strength.
  Real f = 0.0;
  LifeCurve life{};
  Real n_eq = 0.0;
};

void describe_cycle(Call& k, const CycleExtremes& cycle) {
  k.sigma_o = std::fmax(cycle.bottom_t, cycle.peak_t);
  k.sigma_u = std::fmin(cycle.bottom_t, cycle.peak_t);
  k.kappa = k.sigma_u / k.sigma_o;
  k.smax_t = k.sigma_o;
  k.smax_c = std::fabs(std::fmin(cycle.bottom_c, cycle.peak_c));
  k.z = (k.sigma_o - k.sigma_u) * 0.5;
  k.q = 0.5 * (k.sigma_u + k.sigma_o);
  k.c = std::fabs(k.xctratio);
  k.sense = loading_sense(k.kappa, k.sigma_o, k.smax_c);
}

// Fatigue life by the constant-life relation; at least the life at 10 cycles.
void fatigue_life(Call& k) {
  k.f = k.z / (std::pow(1.0 - k.q, k.u) * std::pow(k.c + k.q, k.v));
  const Real f_10 = k.a * std::pow(10.0, k.b);
  if (k.f > f_10) k.f = f_10;
  const Real log_n_f = std::log10(k.f / k.a) / k.b;
  k.life = {log_n_f, std::fmin(std::pow(10.0, log_n_f), kHuge)};
}

void trace_call(const Call& k) {
  const Trace& trace = k.trace;
  trace.text("New Implementation for stiffness degradation");
  trace.integer("DmgFlag", k.dmgflag);
  trace.value("A", k.a);
  trace.value("B", k.b);
  trace.value("u", k.u);
  trace.value("v", k.v);
  trace.flag("isShear", k.shear);
  trace.value("kappa", k.kappa);
  trace.value("sigma_o", k.sigma_o);
  trace.value("sigma_u", k.sigma_u);
  trace.value("smax_t", k.smax_t);
  trace.value("smax_c", k.smax_c);
  trace.value("a", k.z);
  trace.value("q", k.q);
  trace.value("c", k.c);
  trace.value("f", k.f);
  trace.value("NF", k.life.n_f);
  trace.value("Strength ratio Tension/Compression", k.xctratio);
  trace.value("current dF_t", *k.df_t);
  trace.value("current dF_c", *k.df_c);
  trace.value("Cycle jump", k.cjimp);
  trace.value("real current/last cycle", k.n - k.cjimp);
  trace.value("alpha_t (Exp. im Kehrwert)", k.tensile.p);
  trace.value("beta_t (Exp. ohne Kehrwert)", k.tensile.r);
  trace.value("alpha_c (Exp. im Kehrwert)", k.compressive.p);
  trace.value("beta_c (Exp. ohne Kehrwert)", k.compressive.r);
  trace.value("gamma (Exp. mit Kehrwert)", k.stiffness.p);
  trace.value("lambda (Exp. ohne Kehrwert)", k.stiffness.r);
  trace.value("lim", k.lim);
}

// The strength that governs the cycle and the one that follows it.
Branch branch_of(const Call& k) {
  if (k.sense == Sense::kTension)
    return {k.df_t, k.tensile, std::fabs(k.sigma_o), k.sigma_o > 1.0, k.df_c, k.compressive, k.smax_c};
  return {k.df_c, k.compressive, k.smax_c, k.smax_c > 1.0, k.df_t, k.tensile, std::fabs(k.sigma_o)};
}

// The same, traced.
Branch governing_branch(const Call& k) {
  k.trace.text(k.sense == Sense::kTension ? "T-T or T-dominated" : "C-C or C-dominated");
  return branch_of(k);
}

// dmgflag 1: the life fraction accumulated block by block.
void accumulate_life_fraction(Call& k) {
  const Real n_f = k.life.n_f;
  *k.nm = std::fmax(*k.nm + k.cjimp / n_f, *k.nm);
  const Real rel_life = std::fmax(*k.nm * n_f, 1.0);
  if (k.sense == Sense::kNone) return;
  const Branch br = branch_of(k);
  if (rel_life >= n_f) {
    // A spent life lowers every factor to degr_fac; none ever rises.
    *br.own = std::fmin(*br.own, k.degr_fac);
    if (!k.shear) *br.other = std::fmin(*br.other, k.degr_fac);
    *k.de = std::fmin(*k.de, k.degr_fac);
  } else {
    *br.own = std::fmin(*br.own, k.life.factor(rel_life, br.own_exp, br.s));
    // The opposite strength follows the governing one, not a curve of its own.
    if (!k.shear) *br.other = std::fmin(*br.other, *br.own);
    *k.de = std::fmin(*k.de, k.life.factor(rel_life, k.stiffness, br.s));
  }
}

// The equivalent cycles of the present strength, and the consumed life, which
// falls when recomputed at a lower level and so keeps the larger of its stored
// and its recomputed value. Returns the life fraction of the cycles now done.
Real equivalent_cycles(Call& k, const Branch& br) {
  const Real last = k.n - k.cjimp;
  if (last == 0.0)
    k.n_eq = 0.0;
  else if (br.beyond || last >= k.life.n_f)
    k.n_eq = k.life.n_f;
  else
    k.n_eq = std::fmin(std::pow(10.0, k.life.log_cycles_at(*br.own, br.own_exp, br.s)), kHuge - k.cjimp);
  k.trace.value("(n_eq+cjimp)", k.n_eq + k.cjimp);
  const Real fraction = std::fmin((k.n_eq + k.cjimp) / k.life.n_f, 1.0);
  *k.nm = std::fmax(*k.nm, fraction);
  k.trace.value("NM", *k.nm);
  return fraction;
}

// The strengths follow the equivalent cycles at the present level.
void age_strengths(Call& k, const Branch& br, Real rel_life) {
  if (rel_life < k.life.n_f) {
    *br.own = std::fmin(*br.own, k.life.factor(rel_life, br.own_exp, br.s));
    // A shear component has one strength, aged by the level of its own cycle.
    if (!k.shear) *br.other = std::fmin(*br.other, k.life.factor(rel_life, br.other_exp, br.other_s));
  } else {
    *br.own = std::fmin(*br.own, k.degr_fac);
  }
}

void age_stiffness(Call& k, const Branch& br, Real rel_life) {
  if (rel_life < k.life.n_f) {
    const bool follows_strength = k.stiffness.r == k.tensile.r && k.stiffness.p == k.tensile.p;
    const Real stiff = follows_strength ? (*k.df_t + *k.df_c) * 0.5 : k.life.factor(rel_life, k.stiffness, br.s);
    *k.de = std::fmin(*k.de, stiff);
  } else {
    *k.de = std::fmin(*k.de, k.degr_fac);
  }
}

// dmgflag 2: equivalent cycles of the present strength and the permitted jump.
void equivalent_cycle_method(Call& k) {
  if (*k.de <= k.degr_fac || *k.df_t <= k.degr_fac || *k.df_c <= k.degr_fac) {
    k.trace.text("Already fully damaged, no cyclic degradation");
    *k.nm = std::fmax(*k.nm, 1.0);   // a consumed life never falls
    *k.cjump_nf = kHuge;
    k.n_eq = k.life.n_f;
    return;
  }
  if (k.life.n_f >= 1.0e20) {
    k.trace.text("Fatigue limit exceeded, no cyclic degradation");
    *k.cjump_nf = k.life.n_f;
    return;
  }
  if (k.sense == Sense::kNone) {
    // A cycle without amplitude degrades nothing and limits no jump.
    *k.cjump_nf = kHuge;
    return;
  }
  const Branch br = governing_branch(k);
  const Real fraction = equivalent_cycles(k, br);
  const Real rel_life = std::fmax(fraction * k.life.n_f, 1.0);
  age_strengths(k, br, rel_life);

  // The cycles after which the governing strength has fallen by lim more.
  const Real log_cjump_nf = std::fmin(k.life.log_cycles_at(*br.own - k.lim, br.own_exp, br.s), kLogHuge);
  const Real dx_temp = k.life.factor(std::pow(10.0, log_cjump_nf), br.own_exp, br.s);

  age_stiffness(k, br, rel_life);

  *k.cjump_nf = std::fmin(std::fmax(std::pow(10.0, log_cjump_nf) - k.n_eq - k.cjimp, 0.0), kHuge);
  k.trace.value("log_cjump_nf", log_cjump_nf);
  k.trace.value("cjump_nf", *k.cjump_nf);
  k.trace.value("dF n", *k.df_t);
  k.trace.value("dF n", *k.df_c);
  k.trace.value("dF nach cjump_nf", dx_temp);
  if (*k.cjump_nf == 0.0) *k.cjump_nf = kHuge;
}

void trace_results(const Call& k) {
  const Trace& trace = k.trace;
  trace.text("Updated results in GradualDegradation");
  trace.value("n_eq", k.n_eq);
  trace.value("(n_eq+cjimp)", k.cjimp + k.n_eq);
  trace.value("Nf", k.life.n_f);
  trace.value("new NM", *k.nm);
  trace.value("cjump_nf", *k.cjump_nf);
  trace.value("new dE", *k.de);
  trace.value("new dF_t", *k.df_t);
  trace.value("new dF_c", *k.df_c);
}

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
  DegradeGradually(speak_t, sbottom_t, speak_c, sbottom_c, xctratio, a, b, u, v, nm, n, cjimp, alpha_t, alpha_c,
                   beta_t, beta_c, gamma, lambda, de, df_t, df_c, degr_fac, dmgflag, isshear, cjump_nf, lim,
                   *noel == debugdata::edebug);
}

void DegradeGradually(Real* speak_t, Real* sbottom_t, Real* speak_c, Real* sbottom_c, const Real* xctratio,
                      const Real* a, const Real* b, const Real* u, const Real* v, Real* nm, const Real* n,
                      const Real* cjimp, const Real* alpha_t, const Real* alpha_c, const Real* beta_t,
                      const Real* beta_c, const Real* gamma, const Real* lambda, Real* de, Real* df_t, Real* df_c,
                      const Real* degr_fac, const Int* dmgflag, const Logical* isshear, Real* cjump_nf,
                      const Real* lim, bool traced) {
  // The cycle's sense, the life's floor and the factors' minima compare and
  // clamp: a stress, a parameter or a carried value that is not finite is
  // refused and the state stays as it came (cjump_nf is only written).
  if (!finite_inputs({{speak_t, 1, "speak_t"}, {sbottom_t, 1, "sbottom_t"}, {speak_c, 1, "speak_c"},
                      {sbottom_c, 1, "sbottom_c"}, {xctratio, 1, "xctratio"}, {a, 1, "a"}, {b, 1, "b"}, {u, 1, "u"},
                      {v, 1, "v"}, {nm, 1, "nm"}, {n, 1, "n"}, {cjimp, 1, "cjimp"}, {alpha_t, 1, "alpha_t"},
                      {alpha_c, 1, "alpha_c"}, {beta_t, 1, "beta_t"}, {beta_c, 1, "beta_c"}, {gamma, 1, "gamma"},
                      {lambda, 1, "lambda"}, {de, 1, "de"}, {df_t, 1, "df_t"}, {df_c, 1, "df_c"},
                      {degr_fac, 1, "degr_fac"}, {lim, 1, "lim"}},
                     "GradualDegradation"))
    return;
  Call k{nm, de, df_t, df_c, cjump_nf,
         *xctratio, *a, *b, *u, *v, *n, *cjimp, *degr_fac, *lim, *dmgflag, *isshear != 0,
         {*alpha_t, *beta_t}, {*alpha_c, *beta_c}, {*gamma, *lambda},
         Trace(traced)};
  const CycleExtremes cycle = GoverningCycle({*speak_t, *sbottom_t, *speak_c, *sbottom_c}, k.shear);
  for (Real* s : {sbottom_t, speak_t, sbottom_c, speak_c})
    if (*s == 0.0) *s = kZeroStress;

  describe_cycle(k, cycle);
  fatigue_life(k);
  trace_call(k);
  if (k.dmgflag == 1)
    accumulate_life_fraction(k);
  else if (k.dmgflag == 2)
    equivalent_cycle_method(k);
  else
    record_error(kError, "Error: Default case in subroutine GradualDegrada",
                 "tion. Please check your input parameters.");
  trace_results(k);
}

}  // namespace qw
