// Self-check of the integrator on data sampled from a cubic with its exact
// derivatives, so that every integral, extrapolated parts included, is exact.
#include <algorithm>
#include <cmath>
#include <string>

#include "pchip/selfcheck.hpp"
#include "pchip/selfcheck_api.hpp"
#include "pchip/selfcheck_report.hpp"

namespace qw {
namespace {

using namespace selfcheck;

// Data are sampled from f = 3x^2(x-2) with exact derivative 9x^2 - 12x, and each integral is
// checked against the antiderivative x^3(0.75x - 2).
template <class T>
Int pchq2_impl(Int lun, Int kprint) {
  using A = Api<T>;
  const Report out(lun, kprint);
  out.title(std::string("TEST ") + (kDouble<T> ? "D" : "") + "PCHIP INTEGRATORS");
  out.header(kDouble<T> ? "DPCHQ2 RESULTS" : "PCHQK2 RESULTS");
  const T tol = T(100) * A::machep();
  constexpr Int n = 7;
  const T x[n] = {T(-4), T(-2), T(-0.9), T(0), T(0.9), T(2), T(4)};
  T f[n], d[n];
  for (Int i = 0; i < n; ++i) {
    f[i] = T(3) * x[i] * x[i] * (x[i] - T(2));
    d[i] = T(3) * x[i] * (x[i] + T(2) * (x[i] - T(2)));
  }
  auto antiderivative = [](T v) { return v * v * v * (T(0.75) * v - T(2)); };
  if (kprint >= 3) {
    out.line("");
    out.line(blanks(5) + "DATA:");
    out.line("");
    out.line(blanks(11) + "X" + blanks(9) + "F" + blanks(9) + "D");
    for (Int i = 0; i < n; ++i) out.line(blanks(5) + F(x[i], 7, 3) + F(f[i], 10, 3) + F(d[i], 10, 3));
    out.line("");
    out.line(blanks(5) + "TEST RESULTS:");
    out.line("");
    out.line(blanks(4) + "A     B    ERR" + blanks(12) + "TRUE" + blanks(16) + "CALC" + blanks(15) + "ERROR");
  }
  // The 17 (a, b) pairs include reversed limits, a == b and limits beyond [-4, 4]; expected codes
  // are 1 when only a lies outside, 2 when only b, 3 when both.
  const T as[17] = {T(-3), T(3), T(-0.5), T(-0.5), T(-0.5), T(-4), T(-4), T(3), T(-5),
                    T(-5), T(-6), T(6), T(-1.5), T(-1.5), T(-3), T(3), T(0.5)};
  const T bs[17] = {T(3), T(-3), T(1), T(2), T(5), T(-0.5), T(4), T(5), T(-3),
                    T(5), T(-5), T(5), T(-0.5), T(-1), T(-2.5), T(3.5), T(0.5)};
  const Int expected[17] = {0, 0, 0, 0, 2, 0, 0, 2, 1, 3, 3, 3, 0, 0, 0, 0, 0};
  const Int incfd = 1;
  Logical skip = 0;
  Int ifail = 0;
  T errmax = 0;
  for (int k = 0; k < 17; ++k) {
    Int ierr = 0;
    const T calc = A::pchia(&n, x, f, d, &incfd, &skip, &as[k], &bs[k], &ierr);
    // A negative code counts a failure and skips the error tally, so errmax covers only successful
    // calls.
    if (ierr < 0) {
      ++ifail;
      if (kprint >= 3) out.line(F(as[k], 6, 1) + F(bs[k], 6, 1) + I(ierr, 5));
      continue;
    }
    const T truth = antiderivative(bs[k]) - antiderivative(as[k]);
    const T error = calc - truth;
    if (kprint >= 3) {
      std::string line = F(as[k], 6, 1) + F(bs[k], 6, 1) + I(ierr, 5) + E<T>(truth, 20, 10) + E<T>(calc, 20, 10) +
                         E<T>(error, 15, 5);
      if (ierr != expected[k]) line += "  (" + I(expected[k], 1) + ") *****";
      out.line(line);
    }
    // The divisor is at least 1; e.g. (-3, 3): F(3) = 6.75, F(-3) = 114.75, truth -108, so the
    // error is divided by 108.
    const T relerr = std::abs(error) / std::max(T(1), std::abs(truth));
    errmax = std::max(errmax, relerr);
    // A correct value with the wrong code still fails.
    if (relerr > tol || ierr != expected[k]) ++ifail;
  }
  if (kprint >= 2) {
    out.line("");
    out.line("  MAXIMUM RELATIVE ERROR IS:" + E<T>(errmax, 15, 5) + ",   TOLERANCE:" + E<T>(tol, 15, 5));
  }
  return out.finish<T>(ifail, "INTEGRATION");
}

}  // namespace

void dpchq2(const Int* lun, const Int* kprint, Int* ipass) { *ipass = pchq2_impl<Real>(*lun, *kprint); }
void pchqk2(const Int* lun, const Int* kprint, Int* ipass) { *ipass = pchq2_impl<Single>(*lun, *kprint); }

}  // namespace qw
