#include "mechanics/nonlinear_laws.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"
#include "numerics/root_finders.hpp"

namespace qw {

namespace {

// Records the refusal "<what> in <routine>." of an input out of the law's range.
void refuse(std::string_view what, std::string_view routine) {
  record_error(kError, what, " in " + std::string(routine) + ".");
}

// The strain laws give a reduction in [0, 1) for beta >= 0 and a finite
// strain; an infinite strain would give the limit 1 as a number. Other input
// is refused, with d = 0.
bool strain_law_ok(std::string_view routine, Real* dnl, const Real* beta, const Real* eps) {
  *dnl = 0.0;
  if (!finite_inputs({{beta, 1, "beta"}, {eps, 1, "eps"}}, routine)) return false;
  if (*beta < 0.0) {
    refuse("Negative beta", routine);
    return false;
  }
  return true;
}

}  // namespace

void NLKrause(Real* dnl, const Real* beta, const Real* eps) {
  if (!strain_law_ok("NLKrause", dnl, beta, eps)) return;
  *dnl = 1.0 - 1.0 / std::exp(*beta * std::fabs(*eps));
}

void NLKaestner(Real* dnl, const Real* beta, const Real* eps) {
  if (!strain_law_ok("NLKaestner", dnl, beta, eps)) return;
  *dnl = 1.0 - 1.0 / (1.0 + *beta * std::fabs(*eps));
}

void NLHahnTsai(Real* dnl, const Real* tg, const Real* beta, const Real* sig, const Real* eps) {
  *dnl = 0.0;
  if (!finite_inputs({{tg, 1, "tg"}, {beta, 1, "beta"}, {sig, 1, "sig"}, {eps, 1, "eps"}}, "NLHahnTsai")) return;
  const Real g = *tg, b = *beta, s = *sig, e = *eps;
  if (std::fabs(e) > 0.0) {
    *dnl = (3.0 * b * g * s * s - 2.0 * b * s * s * s / e) / (1.0 + 3.0 * b * g * s * s);
  } else {
    *dnl = 0.0;  // zero strain
  }
}

void FPHahnTsai(Real* dout, const Real* args, const Int* na, const Int* ns) {
  // The law reads (stress, strain, G, beta); a shorter vector would be read past.
  if (*na < 4) {
    *dout = 0.0;
    record_error(kError, "Hahn-Tsai law needs na 4 (stress, strain, G, beta).");
    return;
  }
  if (!finite_inputs({{args, 4, "args"}}, "FPHahnTsai")) {
    *dout = 0.0;
    return;
  }
  const auto a = vec(args, *na);
  const Int mode = ns ? *ns : 0;
  if (mode == 2) {
    Real d = 0.0;
    NLHahnTsai(&d, &a(3), &a(4), &a(1), &a(2));
    *dout = a(3) * (1.0 - d) * a(2);
  } else if (mode == 1) {
    Vec<4> work{{a(1), a(2), a(3), a(4)}};
    Real sigma = work(1);
    const Real tol = 0.001;
    const Int maxit = 100, nargs = 4, secant = 2;
    Int istat = 0;
    fpsafe(FPHahnTsai, &sigma, work.data(), &tol, &maxit, &nargs, &secant, &istat);
    work(1) = sigma;
    FPHahnTsai(dout, work.data(), &nargs, nullptr);
  } else {
    NLHahnTsai(dout, &a(3), &a(4), &a(1), &a(2));
  }
}

Real GetMatParamByCurveFitting(const Real* l, const Real* eta, const Real* stress0, const Real* strain0,
                               const Real* dstrain, const Int* nlflag) {
  static constexpr const char* kRoutine = "GetMatParamByCurveFitting";
  const Real total = std::fabs(*strain0 + *dstrain);
  Real d = 0.0;
  switch (*nlflag) {
    case 1:
    case 2:
      // An infinite coefficient or strain is a reduction of exactly 1.
      if (!finite_inputs({{eta, 1, "eta"}, {strain0, 1, "strain0"}, {dstrain, 1, "dstrain"}}, kRoutine)) return 0.0;
      if (*nlflag == 1)
        NLKaestner(&d, eta, &total);
      else
        NLKrause(&d, eta, &total);
      break;
    case 3: {
      if (!finite_inputs({{l, 1, "l"}, {eta, 1, "eta"}, {stress0, 1, "stress0"}, {strain0, 1, "strain0"}}, kRoutine))
        return 0.0;
      const Vec<4> args{{*stress0, *strain0, *l, *eta}};
      const Int na = 4, fixed_point = 1;
      FPHahnTsai(&d, args.data(), &na, &fixed_point);
      break;
    }
    default:
      return *l;
  }
  return *l * (1.0 - d);
}

// The residual strength falls from l at the cycle lg(1) to x at nf: the
// reduction lies in [0, 1 - x/l] for 0 <= x <= l, positive exponents and
// cycles up to the life. Before lg(1) the strength has not begun to fall
// (d = 0; the law's power of a negative base was not-a-number, and -inf at
// n = 0). Other input is refused, with d = 0.
void NLAdam(Real* dnl, const Real* l, const Real* x, const Real* n, const Real* nf, const Real* alpha,
            const Real* beta, const Real* lg) {
  constexpr std::string_view routine = "NLAdam";
  *dnl = 0.0;
  if (!finite_inputs({{l, 1, "l"}, {x, 1, "x"}, {n, 1, "n"}, {nf, 1, "nf"}, {alpha, 1, "alpha"}, {beta, 1, "beta"},
                      {lg, 2, "lg"}},
                     routine))
    return;
  if (!(*l > 0.0)) return refuse("Strength l not positive", routine);
  if (*x < 0.0 || *x > *l) return refuse("Residual strength x outside 0..l", routine);
  if (!(*alpha > 0.0)) return refuse("Exponent alpha not positive", routine);
  if (!(*beta > 0.0)) return refuse("Exponent beta not positive", routine);
  if (lg && !(lg[0] > 0.0)) return refuse("Cycle lg(1) not positive", routine);
  if (lg && !(lg[1] > 0.0)) return refuse("Cycle lg(2) not positive", routine);
  if (*n < 0.0) return refuse("Negative cycle number n", routine);
  const Real a = std::log10(lg ? lg[0] : 0.25);
  const Real b = std::log10(lg ? lg[1] : 0.25);
  const Real span = std::log10(*nf) - b;
  if (!(span > 0.0)) return refuse("Fatigue life nf not above lg(2)", routine);
  const Real part = (std::log10(*n) - a) / span;
  if (part < 0.0) return;  // before the strength begins to fall
  if (part > 1.0) return refuse("Cycle number n beyond the fatigue life nf", routine);
  const Real e = std::pow(part, *beta);
  const Real f = std::pow(1.0 - e, 1.0 / *alpha);
  const Real r = ((*l - *x) * f + *x) / *l;
  *dnl = 1.0 - r;
}

// An infinite t, transition or shape parameter reaches a plateau as a finite
// number: the transition laws refuse input that is not finite, with 0.
Real NLMahieux(const Real* t, const Real* props, const Real* m, const Int* ntrans) {
  const Int n = *ntrans > 0 ? *ntrans : 0;
  if (!finite_inputs({{t, 1, "t"}, {props, 1 + 2 * static_cast<Long>(n), "props"}, {m, n, "m"}}, "NLMahieux"))
    return 0.0;
  const auto p = vec(props, 1 + 2 * static_cast<Long>(n));
  const auto shape = vec(m, n);
  Real value = p(2 * n + 1);
  for (Int i = 1; i <= n; ++i) {
    value += (p(2 * i - 1) - p(2 * i + 1)) * std::exp(-std::pow(*t / p(2 * i), shape(i)));
  }
  return value;
}

Real NLGibson(const Real* t, const Real* props, const Real* xi, const Int* ntrans) {
  const Int n = *ntrans > 0 ? *ntrans : 0;
  if (!finite_inputs({{t, 1, "t"}, {props, 1 + 2 * static_cast<Long>(n), "props"}, {xi, n, "xi"}}, "NLGibson"))
    return 0.0;
  const auto p = vec(props, 1 + 2 * static_cast<Long>(n));
  const auto shape = vec(xi, n);
  Real value = 0.0;
  for (Int i = 1; i <= n; ++i) {
    const Real before = p(2 * i - 1), after = p(2 * i + 1);
    value += (before + after) * 0.5 - (before - after) * 0.5 * std::tanh(*t / p(2 * i) * shape(i));
  }
  return value;
}

}  // namespace qw
