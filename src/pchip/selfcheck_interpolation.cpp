// Self-check of the interpolators (shape-preserving, with end conditions and
// spline) against stored derivative values for samples of exp(-x^2).
#include <algorithm>
#include <cmath>
#include <string>

#include "pchip/selfcheck.hpp"
#include "pchip/selfcheck_api.hpp"
#include "pchip/selfcheck_report.hpp"

namespace qw {
namespace {

using namespace selfcheck;

// Runs pchim, pchic twice and pchsp in sequence on samples of exp(-x^2); the order matters, since
// the first pchic result is compared with pchim's d, and the second pchic call, which overwrites
// d, is compared with the first pchic's dc.
template <class T>
Int pchq3_impl(Int lun, Int kprint) {
  using A = Api<T>;
  const Report out(lun, kprint);
  out.title(std::string("TEST ") + (kDouble<T> ? "D" : "") + "PCHIP INTERPOLATORS");
  out.header(kDouble<T> ? "DPCHQ3 RESULTS" : "PCHQK3 RESULTS");
  // tol, 10 epsilons, is for results that must match computed ones; told, at least 1e-7, is for
  // comparison with the stored nine-digit values.
  const T tol = T(10) * A::machep();
  const T told = std::max(T(1.0e-7), T(10) * tol);
  const T tolz = 0;
  constexpr Int n = 9;
  const T x[n] = {T(-2.2), T(-1.2), T(-1.0), T(-0.5), T(-0.01), T(0.5), T(1.0), T(2.0), T(2.2)};
  // The two zeros of dm are checked absolutely against tolz = 0, the rest relatively.
  const T dm[n] = {T(0), T(0.380027352), T(0.717253009), T(0.582014161), T(0),
                   T(-0.568208031), T(-0.513501618), T(-0.0777910977), T(-0.00245611117)};
  // Expected values at indices 4 and 5 (x = -0.01 and 0.5) after extremum treatment.
  const T dc5 = T(0.0176950158), dc6 = T(-0.569579814);
  const T ds[n] = {T(-0.0516830792), T(0.571455855), T(0.740530225), T(0.763864934), T(0.0192614386),
                   T(-0.76532438),   T(-0.728209035), T(-0.0798445427), T(-0.0285983446)};
  T f[n];
  for (Int i = 0; i < n; ++i) f[i] = std::exp(-x[i] * x[i]);
  if (kprint >= 3) {
    out.line("");
    out.line(blanks(5) + "DATA:");
    out.line(blanks(39) + "---------- EXPECTED D-VALUES ----------");
    out.line(blanks(12) + "X" + blanks(9) + "F" + blanks(18) + "DM" + blanks(13) + "DC" + blanks(13) + "DS");
    for (Int i = 0; i < n; ++i) {
      std::string line = blanks(5) + F(x[i], 8, 2) + E<T>(f[i], 15, 5) + E<T>(dm[i], 15, 5);
      if (i == 4) line += E<T>(dc5, 15, 5);
      else if (i == 5) line += E<T>(dc6, 15, 5);
      else line += blanks(15);
      out.line(line + E<T>(ds[i], 15, 5));
    }
  }
  const std::string D = dee<T>();
  // nwk = 2n = 18, the length of wk.
  const Int incfd = 1, nwk = 2 * n;
  T d[n], dc[n], wk[2 * n];
  Int ifail = 0;

  // Prints the per-point table row; err and verdict as computed by the test.
  auto row = [&](Int i, T value, T err, const char* verdict) {
    if (kprint >= 3) out.line(I(i + 1, 4) + F(x[i], 8, 2) + E<T>(value, 15, 5) + E<T>(err, 15, 5) + verdict);
  };
  auto table_head = [&] {
    if (kprint >= 3) out.line(blanks(3) + "I" + blanks(6) + "X" + blanks(9) + "D" + blanks(13) + "ERR");
  };
  auto announce = [&](const char* which, Int expected) {
    if (kprint >= 3) {
      out.line("");
      out.line(blanks(5) + nm<T>("PCH") + which + " TEST:");
      out.line(blanks(5) + "EXPECT  IERR =" + I(expected, 5));
    }
  };
  auto tolerance_line = [&](Int nbad, const char* which, T t) {
    out.line("    **" + I(nbad, 5) + " " + D + "PCH" + which + " RESULTS FAILED TOLERANCE TEST." + "  TOL =" +
             E<T>(t, 10, 3));
  };
  auto ok_line = [&](const char* which) { out.line(std::string("  ALL ") + D + "PCH" + which + " RESULTS OK."); };

  // comp returns a Logical; nonzero means the codes matched, and it prints its own report.
  auto code_ok = [&](Int actual, Int expected) { return comp(&actual, &expected, &lun, &kprint) != 0; };

  // 1. Shape-preserving derivatives.
  {
    Int ierr = 0;
    // pchim is expected to return 1 here, not 0.
    A::pchim(&n, x, f, d, &incfd, &ierr);
    announce("IM", 1);
    if (!code_ok(ierr, 1)) {
      ++ifail;
    } else {
      table_head();
      Int nbad = 0, nbadz = 0;
      for (Int i = 0; i < n; ++i) {
        const char* verdict = "  OK  ";
        T err = 0;
        if (dm[i] != T(0)) {
          err = std::abs((d[i] - dm[i]) / dm[i]);
          if (err > told) {
            ++nbad;
            verdict = "**BAD ";
          }
        } else {
          err = std::abs(d[i]);
          if (err > tolz) {
            ++nbadz;
            verdict = "**BADZ";
          }
        }
        row(i, d[i], err, verdict);
      }
      if (nbad + nbadz != 0) ++ifail;
      if (kprint >= 2) {
        if (nbadz != 0) out.line("    **" + I(nbadz, 5) + " " + D + "PCHIM RESULTS FAILED TO BE EXACTLY ZERO.");
        if (nbad != 0) tolerance_line(nbad, "IM", told);
        if (nbad + nbadz == 0) ok_line("IM");
      }
    }
  }

  // 2. With end conditions (0, 0) and no extremum treatment: as above.
  {
    const Int ic[2] = {0, 0};
    const T vc[2] = {0, 0};
    const T sw = 0;
    Int ierr = 0;
    // Writes into dc so d from pchim stays for this comparison, made with the absolute tolerance
    // tol.
    A::pchic(ic, vc, &sw, &n, x, f, dc, &incfd, wk, &nwk, &ierr);
    announce("IC", 0);
    if (!code_ok(ierr, 0)) {
      ++ifail;
    } else {
      table_head();
      Int nbad = 0;
      for (Int i = 0; i < n; ++i) {
        const T err = std::abs(dc[i] - d[i]);
        const bool bad = err > tol;
        nbad += bad;
        row(i, dc[i], err, bad ? "**BAD " : "  OK  ");
      }
      if (nbad != 0) ++ifail;
      if (kprint >= 2) {
        if (nbad != 0) tolerance_line(nbad, "IC", tol);
        else ok_line("IC");
      }
    }
  }

  // 3. With the extremum treatment: only the points next to the extremum move.
  {
    const Int ic[2] = {0, 0};
    const T vc[2] = {0, 0};
    const T sw = -1;
    Int ierr = 0;
    // Writes into d, replacing pchim's result; every point except 4 and 5 must equal dc exactly.
    A::pchic(ic, vc, &sw, &n, x, f, d, &incfd, wk, &nwk, &ierr);
    announce("IC", 0);
    if (!code_ok(ierr, 0)) {
      ++ifail;
    } else {
      table_head();
      Int nbad = 0, nbada = 0;
      for (Int i = 0; i < n; ++i) {
        const char* verdict = "  OK  ";
        T err = 0;
        if (i == 4 || i == 5) {
          const T expected = i == 4 ? dc5 : dc6;
          err = std::abs((d[i] - expected) / expected);
          if (err > told) {
            ++nbad;
            verdict = "**BAD ";
          }
        } else {
          err = std::abs(d[i] - dc[i]);
          if (err != T(0)) {
            ++nbada;
            verdict = "**BADA";
          }
        }
        row(i, d[i], err, verdict);
      }
      if (nbad + nbada != 0) ++ifail;
      if (kprint >= 2) {
        if (nbada != 0) {
          out.line("    **" + I(nbada, 5) + " " + D + "PCHIC RESULTS FAILED TO AGREE WITH" + " PREVIOUS CALL.");
        }
        if (nbad != 0) tolerance_line(nbad, "IC", told);
        if (nbad + nbada == 0) ok_line("IC");
      }
    }
  }

  // 4. The not-a-knot spline.
  {
    const Int ic[2] = {0, 0};
    const T vc[2] = {0, 0};
    Int ierr = 0;
    // Overwrites d once more; the stored ds values are all nonzero, so the relative error below
    // never divides by zero.
    A::pchsp(ic, vc, &n, x, f, d, &incfd, wk, &nwk, &ierr);
    announce("SP", 0);
    if (!code_ok(ierr, 0)) {
      ++ifail;
    } else {
      table_head();
      Int nbad = 0;
      for (Int i = 0; i < n; ++i) {
        const T err = std::abs((d[i] - ds[i]) / ds[i]);
        const bool bad = err > told;
        nbad += bad;
        row(i, d[i], err, bad ? "**BAD " : "  OK  ");
      }
      if (nbad != 0) ++ifail;
      if (kprint >= 2) {
        if (nbad != 0) tolerance_line(nbad, "SP", told);
        else ok_line("SP");
      }
    }
  }
  return out.finish<T>(ifail, "INTERPOLATION");
}

}  // namespace

void dpchq3(const Int* lun, const Int* kprint, Int* ipass) { *ipass = pchq3_impl<Real>(*lun, *kprint); }
void pchqk3(const Int* lun, const Int* kprint, Int* ipass) { *ipass = pchq3_impl<Single>(*lun, *kprint); }

}  // namespace qw
