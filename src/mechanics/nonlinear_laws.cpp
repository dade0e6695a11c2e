#include "mechanics/nonlinear_laws.hpp"

#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"
#include "numerics/root_finders.hpp"

namespace qw {

void NLKrause(Real* dnl, const Real* beta, const Real* eps) { *dnl = 1.0 - 1.0 / std::exp(*beta * std::fabs(*eps)); }

void NLKaestner(Real* dnl, const Real* beta, const Real* eps) {
  *dnl = 1.0 - 1.0 / (1.0 + *beta * std::fabs(*eps));
}

void NLHahnTsai(Real* dnl, const Real* tg, const Real* beta, const Real* sig, const Real* eps) {
  const Real g = *tg, b = *beta, s = *sig, e = *eps;
  if (std::fabs(e) > 0.0) {
    *dnl = (3.0 * b * g * s * s - 2.0 * b * s * s * s / e) / (1.0 + 3.0 * b * g * s * s);
  } else {
    *dnl = 0.0;  // zero or not-a-number strain
  }
}

void FPHahnTsai(Real* dout, const Real* args, const Int* na, const Int* ns) {
  // The law reads (stress, strain, G, beta); a shorter vector would be read past.
  if (*na < 4) {
    *dout = 0.0;
    record_error(kError, "Hahn-Tsai law needs four arguments (stress, strain, G, beta).", " Check na.");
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

void NLAdam(Real* dnl, const Real* l, const Real* x, const Real* n, const Real* nf, const Real* alpha,
            const Real* beta, const Real* lg) {
  const Real a = std::log10(lg ? lg[0] : 0.25);
  const Real b = std::log10(lg ? lg[1] : 0.25);
  const Real e = std::pow((std::log10(*n) - a) / (std::log10(*nf) - b), *beta);
  const Real f = std::pow(1.0 - e, 1.0 / *alpha);
  const Real r = ((*l - *x) * f + *x) / *l;
  *dnl = 1.0 - r;
}

Real NLMahieux(const Real* t, const Real* props, const Real* m, const Int* ntrans) {
  const Int n = *ntrans > 0 ? *ntrans : 0;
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
