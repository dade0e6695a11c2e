// Self-check of the conversion to B-spline form: the B-spline must reproduce
// the values and derivatives at the breakpoints for every knot type, and a
// caller's knots must come back unchanged.
#include <algorithm>
#include <cmath>
#include <string>

#include "pchip/selfcheck.hpp"
#include "pchip/selfcheck_api.hpp"
#include "pchip/selfcheck_report.hpp"

namespace qw {
namespace {

using namespace selfcheck;

// Runs the converter once per knot type in a fixed order, evaluates each resulting B-spline at the
// nine breakpoints, and returns what Report::finish makes of the failure count.
template <class T>
Int pchq5_impl(Int lun, Int kprint) {
  using A = Api<T>;
  const Report out(lun, kprint);
  out.title("TEST PCH TO B-SPLINE CONVERTER");
  out.header(kDouble<T> ? "DPCHQ5 RESULTS" : "PCHQK5 RESULTS");
  // tol is 100 machine epsilons for the reproduced values; tolz of zero means the caller's knots
  // must come back bit for bit.
  const T tol = T(100) * A::machep();
  const T tolz = 0;
  // 2n+4 = 22 knots: the printout reads a pair at t[0], t[1], a pair t[2i+2], t[2i+3] for each
  // breakpoint i, and a last pair at t[2n+2], t[2n+3].
  constexpr Int n = 9, nkmax = 2 * n + 4;
  const T x[n] = {T(-2.2), T(-1.2), T(-1.0), T(-0.5), T(-0.01), T(0.5), T(1.0), T(2.0), T(2.2)};
  const T f[n] = {T(0.0079), T(0.2369), T(0.3679), T(0.7788), T(0.9999), T(0.7788), T(0.3679), T(0.1083), T(0.0079)};
  const T d[n] = {T(0), T(0.38), T(0.7173), T(0.582), T(0.0177), T(-0.5696), T(-0.5135), T(-0.0778), T(-0.0025)};
  // The floor of 1e-5 keeps zero data usable: d[0] is 0, so a derivative error of 1e-12 there
  // counts as 1e-7, while f[0] = 0.0079 divides by itself.
  auto relerr = [](T err, T expected) { return std::abs(err) / std::max(T(1.0e-5), std::abs(expected)); };
  if (kprint >= 3) {
    out.line("");
    out.line("  (Results should be the same for all KNOTYP values.)");
  }
  // t and tsave outlive the loop: the knotyp 0 pass saves t, and the knotyp -1 pass runs with t as
  // that pass left it, so the order {2, 1, 0, -1} must be kept.
  T t[nkmax] = {}, tsave[nkmax] = {}, bcoef[2 * n] = {}, work[12] = {};
  Int nknots = 0, ndim = 0, kord = 0;
  Int ifail = 0;
  const Int incfd = 1;
  for (Int knotyp : {2, 1, 0, -1}) {
    Int ierr = 0;
    // nknots, ndim and kord are outputs here and feed the bvalu calls below.
    A::pchbs(&n, x, f, d, &incfd, &knotyp, &nknots, t, bcoef, &ndim, &kord, &ierr);
    if (kprint >= 3) {
      out.line("");
      out.line(" KNOTYP =" + I(knotyp, 2) + ":  NKNOTS =" + I(nknots, 3) + ",  NDIM =" + I(ndim, 3) + ",  K =" +
               I(kord, 2) + ",  IERR =" + I(ierr, 3));
    }
    // A nonzero IERR counts one failure and skips evaluation, but the knot save or comparison
    // after this branch still runs.
    if (ierr != 0) {
      ++ifail;
      if (kprint >= 3) out.line(" *** Failed -- bad IERR value.");
    } else {
      if (kprint >= 3) {
        out.line("");
        out.line(blanks(6) + "X" + blanks(6) + "KNOTS" + blanks(10) + "F" + blanks(7) + "FERR" + blanks(8) + "D" +
                 blanks(7) + "DERR");
        out.line(blanks(7) + F(t[0], 7, 2) + blanks(8) + F(t[1], 7, 2));
      }
      // inbv is set once per knot type and then passed by address to every bvalu call, without a
      // reset between points.
      Int inbv = 1;
      T fermax = 0, dermax = 0;
      for (Int i = 0; i < n; ++i) {
        const Int zero = 0, one = 1;
        // The fifth argument is the derivative order: 0 for the value, 1 for the first derivative,
        // both at the same breakpoint.
        const T fval = A::bvalu(t, bcoef, &ndim, &kord, &zero, &x[i], &inbv, work);
        const T dval = A::bvalu(t, bcoef, &ndim, &kord, &one, &x[i], &inbv, work);
        const T ferr = fval - f[i], derr = dval - d[i];
        fermax = std::max(fermax, relerr(ferr, f[i]));
        dermax = std::max(dermax, relerr(derr, d[i]));
        if (kprint >= 3) {
          out.line(F(x[i], 7, 2) + F(t[2 * i + 2], 7, 2) + F(t[2 * i + 3], 7, 2) + F(f[i], 9, 4) +
                   E<T>(ferr, 10, 2) + F(d[i], 9, 4) + E<T>(derr, 10, 2));
        }
      }
      if (kprint >= 3) out.line(blanks(7) + F(t[2 * n + 2], 7, 2) + blanks(8) + F(t[2 * n + 3], 7, 2));
      // One tolerance covers both the worst value error and the worst derivative error.
      const bool bad = std::max(fermax, dermax) > tol;
      if (bad) ++ifail;
      if (kprint >= 3 || (kprint == 2 && bad)) {
        out.line("");
        out.line("  Maximum relative errors:");
        out.line("      F-error =" + E<T>(fermax, 13, 5) + "     D-error =" + E<T>(dermax, 13, 5));
        out.line("  Both should be less than  TOL =" + E<T>(tol, 13, 5));
      }
    }
    if (knotyp == 0) {
      std::copy(t, t + nkmax, tsave);
    } else if (knotyp == -1) {
      T dtmax = 0;
      // Only the first nknots entries are compared, and never past nkmax, so a large reported
      // nknots cannot read beyond t.
      for (Int i = 0; i < nknots && i < nkmax; ++i) dtmax = std::max(dtmax, std::abs(t[i] - tsave[i]));
      if (dtmax > tolz) {
        ++ifail;
        if (kprint >= 2) {
          out.line(" *** T-ARRAY MAXIMUM CHANGE =" + E<T>(dtmax, 13, 5) + ";  SHOULD NOT EXCEED TOLZ =" +
                   E<T>(tolz, 13, 5));
        }
      }
    }
  }
  return out.finish<T>(ifail, "CONVERSION");
}

}  // namespace

// The D-prefixed driver runs the Real instance, pchqk5 the Single one; both write the result
// through ipass.
void dpchq5(const Int* lun, const Int* kprint, Int* ipass) { *ipass = pchq5_impl<Real>(*lun, *kprint); }
void pchqk5(const Int* lun, const Int* kprint, Int* ipass) { *ipass = pchq5_impl<Single>(*lun, *kprint); }

}  // namespace qw
