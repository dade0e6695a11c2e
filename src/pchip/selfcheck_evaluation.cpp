// Self-checks of the evaluators: accuracy of the single-cubic evaluators,
// the piecewise evaluators along the lines of a grid, their error returns,
// and the driver that runs the three.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/array_view.hpp"
#include "pchip/message.hpp"
#include "pchip/selfcheck.hpp"
#include "pchip/selfcheck_api.hpp"
#include "pchip/selfcheck_report.hpp"

namespace qw {
namespace {

using namespace selfcheck;

// Smallest and largest value of a sequence with their abscissas; a new
// maximum is looked for only when the value is not a new minimum.
template <class T>
struct Extremes {
  // Filled by add; the fields are only meaningful after a call with first set.
  T min = 0, max = 0, at_min = 0, at_max = 0;
  // Example: values 3, 1, 5 give min 1 at the second abscissa and max 5 at the third; the first
  // call seeds both from the value 3.
  void add(bool first, T value, T at) {
    if (first) {
      min = max = value;
      at_min = at_max = at;
    } else if (value < min) {
      min = value;
      at_min = at;
    } else if (value > max) {
      max = value;
      at_max = at;
    }
  }
};

// Computes f(x) = x(x+1)(x-2) in double even for Single, with the derivative by the product rule;
// e.g. x = 2 gives f = 0 and d = 3*0 + 2*(3+0) = 6.
template <class T>
void fdtru_impl(const T* x, T* f, T* d) {
  const double xx = *x;
  const double fact1 = xx + 1.0, fact2 = xx - 2.0;
  *f = static_cast<T>(xx * fact1 * fact2);
  *d = static_cast<T>(fact1 * fact2 + xx * (fact1 + fact2));
}

// For each of three intervals it checks endpoint reproduction, accuracy at npts scattered points
// and exact agreement of the value-only evaluator; returns true if any interval failed. xev, fev,
// dev and fev2 must each hold npts values, and npts must exceed 10 because dx divides by npts-10.
template <class T>
bool evchk_impl(Int lout, Int kprint, Int npts, T* xev, T* fev, T* dev, T* fev2) {
  using A = Api<T>;
  const Report out(lout, kprint);
  const std::string chfdv = nm<T>("CHFDV"), chfev = nm<T>("CHFEV");
  const T machep = A::machep();
  // The endpoint check uses 4 epsilons, the scattered points 10; small floors the relative-error
  // divisors below.
  const T eps1 = T(4) * machep, eps2 = T(10) * machep, small = T(1.0e-10);
  // A moderate interval, a tiny one just above zero, and one from 1 to 1e8.
  const T intervals[3][2] = {{T(-1.5), T(2.5)}, {T(2.0e-10), T(3.0e-10)}, {T(1.0), T(1.0e8)}};
  bool fail = false;
  out.header(kDouble<T> ? "DEVCHK RESULTS" : "EVCHCK RESULTS");
  if (kprint >= 3) {
    out.line("");
    out.line(blanks(10) + chfdv + " ACCURACY TEST");
  }
  for (const auto& iv : intervals) {
    const T x1 = iv[0], x2 = iv[1];
    bool failoc = false;
    // Tolerances grow with the square root of the width, never below 1: width 4 gives 2, width 1e8
    // gives about 1e4, the tiny interval gives 1.
    const T fact = std::max(std::sqrt(x2 - x1), T(1));
    const T tol1 = eps1 * fact, tol2 = eps2 * fact;
    T f1 = 0, d1 = 0, f2 = 0, d2 = 0;
    A::fdtru(&x1, &f1, &d1);
    A::fdtru(&x2, &f2, &d2);
    if (kprint >= 3) {
      out.line("");
      out.line(blanks(10) + "X1 =" + E<T>(x1, 18, 10) + blanks(5) + "X2 =" + E<T>(x2, 18, 10));
      out.line(blanks(10) + "F1 =" + E<T>(f1, 18, 10) + blanks(5) + "F2 =" + E<T>(f2, 18, 10));
      out.line(blanks(10) + "D1 =" + E<T>(d1, 18, 10) + blanks(5) + "D2 =" + E<T>(d2, 18, 10));
    }
    if (kprint >= 2) {
      out.line("");
      out.line(blanks(5) + "INTERVAL = (" + E<T>(x1, 12, 5) + "," + E<T>(x2, 12, 5) + " ):");
    }
    // Relative errors divide by max(|truth|, floor), floor being the smaller end magnitude but at
    // least 1e-10, so zeros of f at -1, 0 and 2 do not blow up the ratio.
    const T floorf = std::max(std::min(std::abs(f1), std::abs(f2)), small);
    const T floord = std::max(std::min(std::abs(d1), std::abs(d2)), small);
    auto rel = [](T err, T truth, T floor) { return err / std::max(std::abs(truth), floor); };

    // The ends of the interval must be reproduced.
    {
      const Int two = 2;
      const T ends[2] = {x1, x2};
      T fe[2] = {}, de[2] = {}, fe2[2] = {};
      Int next[2] = {}, ierr = 0;
      // Evaluates at exactly x1 and x2, two points, to compare against the data it was given.
      A::chfdv(&x1, &x2, &f1, &f2, &d1, &d2, &two, ends, fe, de, next, &ierr);
      const T aef1 = fe[0] - f1, aef2 = fe[1] - f2, aed1 = de[0] - d1, aed2 = de[1] - d2;
      const T ref1 = rel(aef1, f1, floorf), ref2 = rel(aef2, f2, floorf);
      const T red1 = rel(aed1, d1, floord), red2 = rel(aed2, d2, floord);
      const T worst = std::max({std::abs(ref1), std::abs(ref2), std::abs(red1), std::abs(red2)});
      if (kprint >= 3) {
        out.line("");
        out.line(blanks(5) + "ERRORS AT ENDPOINTS:" + I(next[0], 5) + I(next[1], 5));
        out.line(blanks(10) + "F1:" + E<T>(aef1, 13, 5) + blanks(5) + "F2:" + E<T>(aef2, 13, 5) + blanks(5) + "D1:" +
                 E<T>(aed1, 13, 5) + blanks(5) + "D2:" + E<T>(aed2, 13, 5));
        out.line(blanks(10) + "   " + E<T>(ref1, 13, 5) + blanks(8) + E<T>(ref2, 13, 5) + blanks(8) +
                 E<T>(red1, 13, 5) + blanks(8) + E<T>(red2, 13, 5));
      }
      if (worst > tol1) {
        failoc = true;
        if (kprint >= 2) out.line("     ***** " + chfdv + " FAILED TO REPRODUCE ENDPOINT VALUES.");
      }
      A::chfev(&x1, &x2, &f1, &f2, &d1, &d2, &two, ends, fe2, next, &ierr);
      // Exact equality is required: both evaluators must compute the same values.
      if (fe2[0] != fe[0] || fe2[1] != fe[1]) {
        failoc = true;
        if (kprint >= 2) out.line("     ***** " + chfev + " DOES NOT AGREE WITH " + chfdv + " AT ENDPOINTS.");
      }
    }

    // Points left of, inside and right of the interval.
    const T dx = (x2 - x1) / static_cast<T>(npts - 10);
    // With dx = (x2-x1)/(npts-10), x2 sits at j = npts-5; if the random fraction lies in (0,1), j
    // = 1..4 fall left of x1 and j = npts-5..npts right of x2, the 4 and 6 the report expects.
    for (Int j = 1; j <= npts; ++j) {
      const Single zero = 0.0f;
      xev[j - 1] = x1 + static_cast<T>(j - 5) * dx + static_cast<T>(pchip_rand(&zero)) * dx;
    }
    Int next[2] = {}, ierr = 0;
    // next receives the counts of points on each side of the interval; next is kept for the chfev
    // comparison below.
    A::chfdv(&x1, &x2, &f1, &f2, &d1, &d2, &npts, xev, fev, dev, next, &ierr);
    if (ierr != 0) {
      failoc = true;
      if (kprint >= 2) out.line("     ***** ERROR ***** " + chfdv + " RETURNED IERR =" + I(ierr, 5));
    } else {
      Extremes<T> aef, ref, aed, red;
      for (Int j = 1; j <= npts; ++j) {
        T ftrue = 0, dtrue = 0;
        A::fdtru(&xev[j - 1], &ftrue, &dtrue);
        const T ef = fev[j - 1] - ftrue, ed = dev[j - 1] - dtrue;
        aef.add(j == 1, ef, xev[j - 1]);
        ref.add(j == 1, rel(ef, ftrue, floorf), xev[j - 1]);
        aed.add(j == 1, ed, xev[j - 1]);
        red.add(j == 1, rel(ed, dtrue, floord), xev[j - 1]);
      }
      const T fermax = std::max(std::abs(ref.max), std::abs(ref.min));
      const T dermax = std::max(std::abs(red.max), std::abs(red.min));
      // Only the sum of the two counts is tested against 10, though the message prints 4 and 6.
      const bool failnx = next[0] + next[1] != 10;
      if (kprint >= 3) {
        out.line("");
        out.line(blanks(5) + "ERRORS AT " + I(npts - 10, 6) + " INTERIOR POINTS + 10 OUTSIDE:" + I(next[0], 5) +
                 I(next[1], 5));
        out.line(blanks(30) + "FUNCTION" + blanks(17) + "DERIVATIVE");
        out.line(blanks(15) + std::string("        ABS          REL    ") + "        ABS          REL");
        out.line(blanks(5) + "MINIMUM ERROR:  " + E<T>(aef.min, 13, 4) + E<T>(ref.min, 13, 4) + E<T>(aed.min, 13, 4) +
                 E<T>(red.min, 13, 4));
        out.line(blanks(5) + "LOCATED AT X =  " + E<T>(aef.at_min, 13, 4) + E<T>(ref.at_min, 13, 4) +
                 E<T>(aed.at_min, 13, 4) + E<T>(red.at_min, 13, 4));
        out.line(blanks(5) + "MAXIMUM ERROR:  " + E<T>(aef.max, 13, 4) + E<T>(ref.max, 13, 4) + E<T>(aed.max, 13, 4) +
                 E<T>(red.max, 13, 4));
        out.line(blanks(5) + "LOCATED AT X =  " + E<T>(aef.at_max, 13, 4) + E<T>(ref.at_max, 13, 4) +
                 E<T>(aed.at_max, 13, 4) + E<T>(red.at_max, 13, 4));
      }
      // A failure on either relative error or the outside-point count marks this interval;
      // messages below are only printed.
      if (std::max(fermax, dermax) > tol2) failoc = true;
      if (failnx) failoc = true;
      if (kprint >= 2) {
        if (fermax > tol2) {
          out.line("     ***** MAXIMUM RELATIVE ERROR IN F =" + E<T>(fermax, 13, 4) + ",");
          out.line(blanks(17) + "EXCEEDS TOLERANCE =" + E<T>(tol2, 13, 4));
        }
        if (dermax > tol2) {
          out.line("     ***** MAXIMUM RELATIVE ERROR IN D =" + E<T>(dermax, 13, 4) + ",");
          out.line(blanks(17) + "EXCEEDS TOLERANCE =" + E<T>(tol2, 13, 4));
        }
        if (failnx) out.line("     ***** REPORTED NEXT =" + I(next[0], 5) + I(next[1], 5) + "   RATHER THAN    4    6");
        if (!failoc) out.line("     " + chfdv + " RESULTS OK.");
      }
    }

    // The value-only evaluator must agree exactly.
    Int next2[2] = {}, ierr2 = 0;
    // Separate next2 and ierr2 keep chfdv's results intact for comparison.
    A::chfev(&x1, &x2, &f1, &f2, &d1, &d2, &npts, xev, fev2, next2, &ierr2);
    if (ierr2 != 0) {
      failoc = true;
      if (kprint >= 2) out.line("     ***** ERROR ***** " + chfev + " RETURNED IERR =" + I(ierr2, 5));
    } else {
      // The loop seeds with the first point, so aefmax is the largest absolute difference and
      // xafmax where it first occurred.
      T aefmax = std::abs(fev2[0] - fev[0]);
      T xafmax = xev[0];
      for (Int j = 2; j <= npts; ++j) {
        const T diff = std::abs(fev2[j - 1] - fev[j - 1]);
        if (diff > aefmax) {
          aefmax = diff;
          xafmax = xev[j - 1];
        }
      }
      const bool nextdiff = next2[0] != next[0] || next2[1] != next[1];
      const bool disagree = aefmax != T(0) || nextdiff;
      if (disagree) failoc = true;
      if (kprint >= 2) {
        if (disagree) {
          out.line("     ***** " + chfev + " DID NOT AGREE WITH " + chfdv + ":");
          if (aefmax != T(0)) {
            out.line(blanks(7) + "MAXIMUM DIFFERENCE " + E<T>(aefmax, 12, 5) + "; OCCURRED AT X =" +
                     E<T>(xafmax, 12, 5));
          }
          if (nextdiff) {
            out.line(blanks(7) + "REPORTED NEXT =" + I(next2[0], 5) + I(next2[1], 5) + "   RATHER THAN " +
                     I(next[0], 5) + I(next[1], 5));
          }
        } else {
          out.line("     " + chfev + " AGREES WITH " + chfdv + ".");
        }
      }
    }
    // One interval's failure does not stop the others; failures accumulate.
    fail = fail || failoc;
  }
  return fail;
}

// Builds a 4 by 6 grid of f(u,v) = u(1+u^2)v^2, which is cubic in u and quadratic in v, so the
// piecewise cubic Hermite along any grid line reproduces it to rounding; then evaluates along
// every J-line and I-line with pchfd and pchfe.
template <class T>
bool evpck_impl(Int lout, Int kprint, T* xp, T* yp, T* fp, T* fxp, T* fyp, T* xe, T* ye, T* fe, T* de, T* fe2) {
  using A = Api<T>;
  const Report out(lout, kprint);
  const std::string pchfd = nm<T>("PCHFD"), pchfe = nm<T>("PCHFE");
  const T machep = A::machep();
  // 25 epsilons in double precision, 10 in single.
  const T tol = (kDouble<T> ? T(25) : T(10)) * machep;
  constexpr Int nx = 4, ny = 6, ne = 51, lda = 10;
  const auto x = vec(xp, nx);
  const auto y = vec(yp, ny);
  // f, fx and fy share leading dimension lda = 10, which is why stepping along y within one row
  // uses increment 10 below.
  const auto f = mat(fp, lda, lda);
  const auto fx = mat(fxp, lda, lda);
  const auto fy = mat(fyp, lda, lda);
  out.title("TEST " + pchfe + " AND " + pchfd);
  out.header(kDouble<T> ? "DEVPCK RESULTS" : "EVPCCK RESULTS");

  // x = 0.25, 0.5, 0.75, 1 and y = 0.5j - 1.25, i.e. -0.75 up to 1.75.
  for (Int i = 1; i <= nx - 1; ++i) x(i) = T(0.25) * static_cast<T>(i);
  x(nx) = T(1);
  for (Int j = 1; j <= ny; ++j) y(j) = T(0.5) * static_cast<T>(j) - T(1.25);
  auto func = [](T u, T v) { return u * (T(1) + u * u) * v * v; };
  auto func_x = [](T u, T v) { return (T(1) + T(3) * u * u) * v * v; };
  auto func_y = [](T u, T v) { return T(2) * u * v * (T(1) + u * u); };
  for (Int j = 1; j <= ny; ++j) {
    for (Int i = 1; i <= nx; ++i) {
      f(i, j) = func(x(i), y(j));
      fx(i, j) = func_x(x(i), y(j));
      fy(i, j) = func_y(x(i), y(j));
    }
  }
  // xe runs 0, 0.02, ..., 0.98, then 1; ye = 4xe - 2 runs from -2 to 2, so both sets reach outside
  // the grid.
  for (Int k = 1; k <= ne - 1; ++k) {
    xe[k - 1] = static_cast<T>(k - 1) / T(50);
    ye[k - 1] = T(4) * xe[k - 1] - T(2);
  }
  xe[ne - 1] = T(1);
  ye[ne - 1] = T(2);

  bool fail = false;
  // One set of lines: J-lines along x (increment 1) or I-lines along y
  // (increment 10).
  auto run_set = [&](bool jlines) {
    const char* kind = jlines ? "J" : "I";
    const char* other = jlines ? "Y" : "X";
    const std::string at = jlines ? "X" : "Y";  // the abscissa along the line
    // J-lines: one per y value, n = 4 points along x. I-lines: one per x value, n = 6 points along
    // y.
    const Int nlines = jlines ? ny : nx;
    const Int n = jlines ? nx : ny;
    const Int incfd = jlines ? 1 : lda;
    // These equal the evaluation points outside the data: 13 xe values below 0.25, and for ye, 16
    // below -0.75 plus 4 above 1.75, giving 20.
    const Int expected = jlines ? 13 : 20;
    const T* abscissas = jlines ? xp : yp;
    const T* points = jlines ? xe : ye;
    Logical skip = 0;
    Int nfail = 0;
    for (Int line = 1; line <= nlines; ++line) {
      const T value = jlines ? y(line) : x(line);
      // The line's first value; incfd then steps to the next value along that line.
      const T* fl = jlines ? &f(1, line) : &f(line, 1);
      const T* dl = jlines ? &fx(1, line) : &fy(line, 1);
      Int ierr = 0;
      A::pchfd(&n, abscissas, fl, dl, &incfd, &skip, &ne, points, fe, de, &ierr);
      if (kprint >= 3) {
        out.line("");
        out.line(blanks(5) + pchfd + " INCREMENT TEST -- INCFD = " + I(incfd, 2));
        out.line(blanks(5) + "ON " + kind + "-LINE " + I(line, 2) + ",  " + other + " =" + F(value, 8, 4) +
                 "  --  IERR =" + I(ierr, 3));
      }
      // A negative code counts the line as failed and skips the pchfe call and all comparisons for
      // it.
      if (ierr < 0) {
        ++nfail;
        if (kprint >= 2) out.line("     ***** ERROR ***** " + pchfd + " RETURNED IERR =" + I(ierr, 5));
        continue;
      }
      Int ier2 = 0;
      // pchfe writes into fe2 so its values can be compared with fe exactly.
      A::pchfe(&n, abscissas, fl, dl, &incfd, &skip, &ne, points, fe2, &ier2);
      T errf = 0, errd = 0, xerrf = 0, xerrd = 0, diff = 0, xdiff = 0;
      if (kprint >= 4) {
        out.line("");
        out.line(blanks(6) + "X" + blanks(11) + "TRUE F" + blanks(8) + "COMPUTED F" + blanks(6) + "DIFFERENCE" +
                 blanks(8) + "TRUE DERIV" + blanks(6) + "COMPUTED D" + blanks(6) + "DIFFERENCE");
      }
      for (Int k = 1; k <= ne; ++k) {
        const T u = jlines ? xe[k - 1] : x(line);
        const T v = jlines ? y(line) : ye[k - 1];
        const T ftrue = func(u, v);
        const T dtrue = jlines ? func_x(u, v) : func_y(u, v);
        const T ef = fe[k - 1] - ftrue, ed = de[k - 1] - dtrue;
        if (kprint >= 4) {
          out.line(F(points[k - 1], 8, 4) + E<T>(ftrue, 16, 6) + E<T>(fe[k - 1], 16, 6) + E<T>(ef, 16, 6) +
                   E<T>(dtrue, 16, 6) + E<T>(de[k - 1], 16, 6) + E<T>(ed, 16, 6));
        }
        // k == 1 seeds each maximum, so the location is the first point reaching it.
        if (k == 1 || std::abs(ef) > errf) {
          errf = std::abs(ef);
          xerrf = points[k - 1];
        }
        if (k == 1 || std::abs(ed) > errd) {
          errd = std::abs(ed);
          xerrd = points[k - 1];
        }
        const T d2 = std::abs(fe2[k - 1] - fe[k - 1]);
        if (k == 1 || d2 > diff) {
          diff = d2;
          xdiff = points[k - 1];
        }
      }
      const bool tolfail = std::max(errf, errd) > tol;
      // A line fails on tolerance, any nonzero pchfe/pchfd difference, an unexpected pchfd code,
      // or pchfe returning a different code from pchfd.
      const bool linefail = tolfail || diff != T(0) || ierr != expected || ier2 != ierr;
      if (linefail) ++nfail;
      if (kprint >= 2 && linefail) {
        out.line("     ***** " + pchfd + " AND/OR " + pchfe + " FAILED ON " + kind + "-LINE " + I(line, 2) + ",  " +
                 other + " =" + F(value, 8, 4));
      }
      if (kprint >= 3 || (kprint == 2 && tolfail)) {
        out.line(blanks(7) + "MAXIMUM ERROR IN FUNCTION =" + E<T>(errf, 13, 5) + " (AT " + at + " =" +
                 F(xerrf, 7, 3) + ")");
        out.line(blanks(7) + "              IN DERIVATIVE =" + E<T>(errd, 13, 5) + " (AT " + at + " =" +
                 F(xerrd, 7, 3) + ")");
      }
      if (kprint >= 2 && tolfail) out.line("  *** BOTH SHOULD BE .LE. TOL =" + E<T>(tol, 12, 5) + " ***");
      if (kprint >= 3 || (kprint == 2 && diff != T(0))) {
        out.line(blanks(7) + "MAXIMUM DIFFERENCE BETWEEN " + pchfe + " AND " + pchfd + " =" + E<T>(diff, 13, 5) +
                 " (AT " + at + " =" + F(xdiff, 7, 3) + ")");
      }
      if (kprint >= 2 && ierr != expected) {
        out.line(std::string("  ") + nm<T>("PCHF") + "D RETURNED IERR = " + I(ierr, 3) + " INSTEAD OF " +
                 I(expected, 3));
      }
      if (kprint >= 2 && ier2 != ierr) {
        out.line(std::string("  ") + nm<T>("PCHF") + "E RETURNED IERR = " + I(ier2, 3) + " INSTEAD OF " +
                 I(ierr, 3));
      }
    }
    if (kprint >= 2) {
      if (nfail == 0) {
        out.line("");
        out.line(blanks(5) + pchfd + " AND " + pchfe + " OK ON " + kind + "-LINES.");
      } else {
        out.line("");
        out.line("     ***** ERROR ***** " + pchfd + " AND/OR " + pchfe + " FAILED ON" + I(nfail, 2) + " " + kind +
                 "-LINES.");
      }
    }
    if (nfail != 0) fail = true;
  };
  // J-lines run first, then I-lines; both reuse the fe, de and fe2 buffers.
  run_set(true);
  run_set(false);
  return fail;
}

// Makes deliberately bad calls to each evaluator and counts codes differing from those expected,
// via comp; the error-control setting read by xgetf is changed for the run and restored before
// returning.
template <class T>
bool everk_impl(Int lout, Int kprint) {
  using A = Api<T>;
  const Report out(lout, kprint);
  out.title("TEST ERROR RETURNS");
  out.header(kDouble<T> ? "DEVERK RESULTS" : "EVERCK RESULTS");
  Int kontrl = 0;
  xgetf(&kontrl);
  // Passes 1 when kprint is at least 3, otherwise 0.
  const Int quiet = kprint >= 3 ? 1 : 0;
  xsetf(&quiet);

  Int nerr = 0;
  auto expect = [&](Int wanted) {
    if (kprint >= 3) out.line("");
    if (kprint >= 3) out.line(" THIS CALL SHOULD RETURN IERR =" + I(wanted, 3));
  };
  auto check = [&](Int actual, Int wanted) {
    if (!comp(&actual, &wanted, &lout, &kprint)) ++nerr;
  };
  const T zero = 0, one = 1, three = 3, seven = 7, six = 6;
  Int next[2] = {}, ierr = 0;
  const Int none = 0, single = 1;
  T xe[1] = {}, fe[1] = {}, de[1] = {};

  // chfev and chfdv are tried with zero points (-1 expected), then with x1 equal to x2 (-2
  // expected).
  expect(-1);
  A::chfev(&zero, &one, &three, &seven, &three, &six, &none, xe, fe, next, &ierr);
  check(ierr, -1);
  expect(-2);
  A::chfev(&one, &one, &three, &seven, &three, &six, &single, xe, fe, next, &ierr);
  check(ierr, -2);
  expect(-1);
  A::chfdv(&zero, &one, &three, &seven, &three, &six, &none, xe, fe, de, next, &ierr);
  check(ierr, -1);
  expect(-2);
  A::chfdv(&one, &one, &three, &seven, &three, &six, &single, xe, fe, de, next, &ierr);
  check(ierr, -2);

  constexpr Int n = 10;
  T x[n], f[n], d[n];
  for (Int i = 1; i <= n; ++i) {
    x[i - 1] = static_cast<T>(i);
    f[i - 1] = static_cast<T>(i + 2);
    d[i - 1] = one;
  }
  // x becomes 1, 2, 3, 7, 5, 6, 4, 8, 9, 10.
  std::swap(x[3], x[6]);  // abscissas no longer increasing
  const Int incfd = 1;
  for (bool derivatives : {false, true}) {
    struct Call {
      Int n;
      Logical skip;
      Int expected;
    };
    // All three calls pass zero evaluation points: n = 1, then the unsorted x, then the unsorted x
    // with skip set; each runs for both pchfe and pchfd.
    for (const Call& c : {Call{1, 0, -1}, Call{n, 0, -3}, Call{n, 1, -4}}) {
      // A mutable copy, since the routines take skip through a non-const pointer.
      Logical skip = c.skip;
      expect(c.expected);
      if (derivatives) {
        A::pchfd(&c.n, x, f, d, &incfd, &skip, &none, xe, fe, de, &ierr);
      } else {
        A::pchfe(&c.n, x, f, d, &incfd, &skip, &none, xe, fe, &ierr);
      }
      check(ierr, c.expected);
    }
  }

  if (kprint >= 3) xerdmp();
  const bool fail = nerr != 0;
  if (kprint >= 2) {
    if (!fail) {
      out.line("");
      out.line(blanks(5) + "ALL ERROR RETURNS OK.");
    } else {
      out.line("");
      out.line(std::string(" ***** TROUBLE IN ") + (kDouble<T> ? "DEVERK" : "EVERCK") + " *****");
      out.line("");
      out.line(blanks(5) + I(nerr, 5) + " TESTS FAILED TO GIVE EXPECTED RESULTS.");
    }
  }
  // No return precedes this, so the caller's setting is always restored.
  xsetf(&kontrl);
  return fail;
}

// Runs the three subsidiary checks on one 4000-value work area and sets bit 1, 2 or 4 of ifail for
// whichever failed, so the count shows which parts failed.
template <class T>
Int pchq1_impl(Int lun, Int kprint) {
  const Report out(lun, kprint);
  if (kprint >= 2) {
    out.line("1");
    out.line(std::string(" ------------ ") + dee<T>() + "PCHIP QUICK CHECK OUTPUT ------------");
    out.line("");
    out.line(blanks(20) + "( KPRINT =" + I(kprint, 2) + " )");
  }
  std::vector<T> work(4000);
  T* w = work.data();
  Int ifail = 0;
  const Int npts = 1000;
  // Four blocks of npts = 1000 values: points, values, derivatives and the chfev values.
  if (evchk_impl<T>(lun, kprint, npts, w, w + 1000, w + 2000, w + 3000)) ifail += 1;
  // Reuses the same storage: x and y 10 each, f, fx and fy 100 each (10 by 10), then five blocks
  // of 51 for xe, ye, fe, de and fe2, ending at index 575.
  if (evpck_impl<T>(lun, kprint, w, w + 10, w + 20, w + 120, w + 220, w + 320, w + 371, w + 422, w + 473, w + 524)) {
    ifail += 2;
  }
  if (everk_impl<T>(lun, kprint)) ifail += 4;
  return out.finish<T>(ifail, "EVALUATION");
}

}  // namespace

// Exported wrappers that dereference the arguments and write the boolean result as a Logical 1 or
// 0.
void dfdtru(const Real* x, Real* f, Real* d) { fdtru_impl(x, f, d); }
void fdtrue(const Single* x, Single* f, Single* d) { fdtru_impl(x, f, d); }

void devchk(const Int* lout, const Int* kprint, const Int* npts, Real* xev, Real* fev, Real* dev, Real* fev2,
            Logical* fail) {
  *fail = evchk_impl<Real>(*lout, *kprint, *npts, xev, fev, dev, fev2) ? 1 : 0;
}
void evchck(const Int* lout, const Int* kprint, const Int* npts, Single* xev, Single* fev, Single* dev,
            Single* fev2, Logical* fail) {
  *fail = evchk_impl<Single>(*lout, *kprint, *npts, xev, fev, dev, fev2) ? 1 : 0;
}
void devpck(const Int* lout, const Int* kprint, Real* x, Real* y, Real* f, Real* fx, Real* fy, Real* xe, Real* ye,
            Real* fe, Real* de, Real* fe2, Logical* fail) {
  *fail = evpck_impl<Real>(*lout, *kprint, x, y, f, fx, fy, xe, ye, fe, de, fe2) ? 1 : 0;
}
void evpcck(const Int* lout, const Int* kprint, Single* x, Single* y, Single* f, Single* fx, Single* fy, Single* xe,
            Single* ye, Single* fe, Single* de, Single* fe2, Logical* fail) {
  *fail = evpck_impl<Single>(*lout, *kprint, x, y, f, fx, fy, xe, ye, fe, de, fe2) ? 1 : 0;
}
void deverk(const Int* lout, const Int* kprint, Logical* fail) { *fail = everk_impl<Real>(*lout, *kprint) ? 1 : 0; }
void everck(const Int* lout, const Int* kprint, Logical* fail) { *fail = everk_impl<Single>(*lout, *kprint) ? 1 : 0; }

void dpchq1(const Int* lun, const Int* kprint, Int* ipass) { *ipass = pchq1_impl<Real>(*lun, *kprint); }
void pchqk1(const Int* lun, const Int* kprint, Int* ipass) { *ipass = pchq1_impl<Single>(*lun, *kprint); }

}  // namespace qw
