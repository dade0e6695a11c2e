#include "numerics/root_finders.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"

namespace qw {

namespace {

// A value that is not a finite number cannot be compared with a root's sign
// or a tolerance: it ends the search, recorded in the finder's name.
bool finite_or_recorded(Real value, const char* quantity, const char* finder) {
  if (std::isfinite(value)) return true;
  std::string what = quantity;
  what.append(" not a finite number in ").append(finder);
  record_error(kError, what);
  return false;
}

bool value_usable(Real f, const char* finder) { return finite_or_recorded(f, "Function value", finder); }

// Ends a search at a value that is not finite: the finder's failure status
// and the estimate it returns.
void end_search(Real* root, Real estimate, Int* istat) {
  *root = estimate;
  *istat = 1;
}

// The bracket ends, the caller's data and the tolerance are finite, or the
// finder is refused: root 0, status 0, as for a root that is not bracketed.
bool bracket_inputs_finite(const Real* x1, const Real* x2, const Real* args, const Int* na, const Real* xacc,
                           Real* root, Int* istat, const char* finder) {
  *istat = 0;
  if (finite_inputs({{x1, 1, "x1"}, {x2, 1, "x2"}, {args, *na, "args"}, {xacc, 1, "xacc"}}, finder)) return true;
  *root = 0.0;
  return false;
}

}  // namespace

void bdsafe(RootFunction dfunc, const Real* x1, const Real* x2, Real* root, const Real* args, const Real* xacc,
            const Int* maxit, const Int* na, const Int* nfun, Int* istat) {
  if (!bracket_inputs_finite(x1, x2, args, na, xacc, root, istat, "bdsafe")) return;
  Real a = *x1, b = *x2, scratch = 0.0;
  Real fa = 0.0, fb = 0.0;
  dfunc(&fa, &scratch, &a, args, na, nfun);
  dfunc(&fb, &scratch, &b, args, na, nfun);
  if (!value_usable(fa, "bdsafe") || !value_usable(fb, "bdsafe")) return end_search(root, 0.0, istat);
  if (fa == 0.0) {
    *root = a;
    return;
  }
  if (fb == 0.0) {
    *root = b;
    return;
  }
  if (fa * fb >= 0.0) {
    *root = 0.0;
    record_error(kError, "Error in BISECTION: Root must be bracketed.");
    return;
  }
  Real c = a, fc = fa, d = b - a, e = d;
  Int k = 0;
  if (*maxit >= 1) {
    for (;;) {
      ++k;
      if (fb * fc > 0.0) {
        c = a;
        fc = fa;
        d = e = b - a;
      }
      if (std::fabs(fc) < std::fabs(fb)) {
        a = b;
        b = c;
        c = a;
        fa = fb;
        fb = fc;
        fc = fa;
      }
      const Real tol1 = 2.0 * kEpsilon * std::fabs(b) + *xacc;
      const Real xm = 0.5 * (c - b);
      if (std::fabs(xm) <= tol1 || fb == 0.0) break;
      if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
        const Real s = fb / fa;
        Real p, q;
        if (a == c) {  // secant
          p = 2.0 * xm * s;
          q = 1.0 - s;
        } else {  // inverse quadratic interpolation
          q = fa / fc;
          const Real r = fb / fc;
          p = s * (2.0 * xm * q * (q - r) - (b - a) * (r - 1.0));
          q = (q - 1.0) * (r - 1.0) * (s - 1.0);
        }
        if (p > 0.0) q = -q;
        else p = -p;
        if (2.0 * p < 3.0 * xm * q - std::fabs(tol1 * q) && p < std::fabs(e * q) / 2.0) {
          e = d;
          d = p / q;
        } else {
          d = xm;
          e = d;
        }
      } else {
        d = xm;
        e = d;
      }
      a = b;
      fa = fb;
      if (std::fabs(d) > tol1) b += d;
      else b += xm > 0.0 ? tol1 : -tol1;
      dfunc(&fb, &scratch, &b, args, na, nfun);
      if (!value_usable(fb, "bdsafe")) return end_search(root, a, istat);  // a: the estimate before b
      if (k == *maxit) break;
    }
  }
  *root = b;
  if (k == *maxit) {
    record_error(kNote, "Warning in BrentsMethod: Max iterations exceeded.");
    *istat = 1;
  }
}

void nrsafe(RootFunction dfunc, const Real* x1, const Real* x2, Real* root, const Real* args, const Real* xacc,
            const Int* maxit, const Int* na, const Int* nfun, Int* istat) {
  if (!bracket_inputs_finite(x1, x2, args, na, xacc, root, istat, "nrsafe")) return;
  Real fl = 0.0, fh = 0.0, df = 0.0;
  dfunc(&fl, &df, x1, args, na, nfun);
  dfunc(&fh, &df, x2, args, na, nfun);
  // The derivative at the ends is not read: the first step starts from the midpoint.
  if (!value_usable(fl, "nrsafe") || !value_usable(fh, "nrsafe")) return end_search(root, 0.0, istat);
  if (fl == 0.0) {
    *root = *x1;
    return;
  }
  if (fh == 0.0) {
    *root = *x2;
    return;
  }
  if (fl * fh >= 0.0) record_error(kError, "Error in BISECTION: Root must be bracketed.");
  Real xl, xh;
  if (fl < 0.0) {
    xl = *x1;
    xh = *x2;
  } else {
    xl = *x2;
    xh = *x1;
  }
  *root = 0.5 * (*x1 + *x2);
  Real dxold = *x2 - *x1, dx = dxold, f = 0.0;
  // The point and derivative of the newest evaluation are read by the next step.
  const auto usable = [&] {
    return value_usable(f, "nrsafe") && finite_or_recorded(df, "Derivative", "nrsafe");
  };
  Real estimate = 0.0;  // the newest point whose value and derivative were finite
  dfunc(&f, &df, root, args, na, nfun);
  if (!usable()) return end_search(root, estimate, istat);
  for (Int j = 1; j <= *maxit; ++j) {
    estimate = *root;
    if (((*root - xh) * df - f) * ((*root - xl) * df - f) >= 0.0 || std::fabs(2.0 * f) > std::fabs(dxold * df)) {
      dxold = dx;
      dx = 0.5 * (xh - xl);
      *root = xl + dx;
      if (xl == *root) return;
    } else {
      dxold = dx;
      dx = f / df;
      const Real t = *root;
      *root -= dx;
      if (t == *root) return;
    }
    if (std::fabs(dx) < *xacc) return;
    dfunc(&f, &df, root, args, na, nfun);
    if (!usable()) return end_search(root, estimate, istat);
    if (f < 0.0) xl = *root;
    else xh = *root;
  }
  record_error(kNote, "Warning in subroutine RTSAFE: Max iterations exceeded.");
  *istat = 1;
}

void fpsafe(FixedPointFunction dfunc, Real* xs, const Real* args, const Real* xacc, const Int* maxit, const Int* na,
            const Int* nfun, Int* istat) {
  *istat = 0;
  // A refusal leaves xs as it came.
  if (!finite_inputs({{xs, 1, "xs"}, {args, *na, "args"}, {xacc, 1, "xacc"}}, "fpsafe")) return;
  // The iterate travels as fargs(1); the caller's args stays untouched.
  // Without data the iterate still needs its slot: g sees a vector of one.
  const Int nf = *na > 0 ? *na : 1;
  std::vector<Real> fargs(static_cast<std::size_t>(nf), 0.0);
  std::copy(args, args + (*na > 0 ? *na : 0), fargs.begin());
  fargs[0] = *xs;
  Real xnew = 0.0;
  dfunc(&xnew, fargs.data(), &nf, nfun);
  // A value that is not finite leaves xs at the iterate g was evaluated at.
  if (!value_usable(xnew, "fpsafe")) return end_search(xs, *xs, istat);
  Int k = 0;
  Real xprev = *xs;
  while (std::fabs(xprev - xnew) > *xacc && k <= *maxit) {
    ++k;
    xprev = xnew;
    fargs[0] = xnew;
    dfunc(&xnew, fargs.data(), &nf, nfun);
    if (!value_usable(xnew, "fpsafe")) return end_search(xs, xprev, istat);
  }
  if (k > *maxit) {
    record_error(kNote, "Warning in FixPointIteration:", "Max iterations exceeded.");
    *istat = 1;
  }
  *xs = xnew;
}

}  // namespace qw
