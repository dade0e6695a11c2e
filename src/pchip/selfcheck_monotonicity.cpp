// Self-check of the monotonicity checker on strided data and a seven-point
// case, then on the same data with the sign changed.
#include <string>

#include "pchip/selfcheck.hpp"
#include "pchip/selfcheck_api.hpp"
#include "pchip/selfcheck_report.hpp"

namespace qw {
namespace {

using namespace selfcheck;

// The expected flags: increments 1, 2, 3 and the seven-point case.
constexpr Int kExpect1[16] = {1, 1, -1, 1, 1, -1, 1, 1, -1, 1, 1, -1, 1, 1, -1, 2};
constexpr Int kExpect2[8] = {1, 2, 2, 1, 2, 2, 1, 2};
constexpr Int kExpect3[6] = {1, 1, 1, 1, 1, 1};
constexpr Int kExpectB[7] = {1, 3, 1, -1, -3, -1, 2};

// Builds the printed flag line by giving each value a three-wide integer field, so the printed
// width is 3·n characters.
std::string flags(const Int* v, Int n) {
  std::string s;
  for (Int i = 0; i < n; ++i) s += I(v[i], 3);
  return s;
}

template <class T>
Int pchq4_impl(Int lun, Int kprint) {
  using A = Api<T>;
  const Report out(lun, kprint);
  out.title(std::string("TEST ") + (kDouble<T> ? "D" : "") + "PCHIP MONOTONICITY CHECKER");
  out.header(kDouble<T> ? "DPCHQ4 RESULTS" : "PCHQK4 RESULTS");
  constexpr Int nmax = 16, nb = 7;
  T x[nmax], f[nmax], d[nmax];
  for (Int i = 1; i <= 3; ++i) {
    // Fills indices 0 to 14 as three interleaved runs: index i-1+3k gets i+k, e.g. i=2, k=1 sets
    // f[4]=3, and i=1, k=1 sets f[3]=2.
    for (Int k = 0; k < 5; ++k) f[i - 1 + 3 * k] = static_cast<T>(i + k);
  }
  // Index 15 lies outside the interleaved loop, so it is set on its own.
  f[15] = T(6);
  for (Int i = 0; i < nmax; ++i) {
    x[i] = static_cast<T>(i + 1);
    d[i] = 0;
  }
  // Only the second point of each triple (indices 1, 4, 7, 10, 13) gets a nonzero derivative; all
  // others stay 0.
  for (Int i : {2, 5, 8, 11, 14}) d[i - 1] = T(2);
  T fb[nb] = {T(0), T(2), T(3), T(5), T(3), T(2), T(0)};
  T db[nb] = {T(1), T(3), T(3), T(0), T(-3), T(-3), T(-1)};
  if (kprint >= 3) {
    out.line("");
    out.line(blanks(5) + "DATA:");
    out.line("");
    out.line(blanks(9) + "I" + blanks(4) + "X" + blanks(9) + "F" + blanks(9) + "D" + blanks(9) + "FB" + blanks(8) +
             "DB");
    for (Int i = 0; i < nmax; ++i) {
      std::string line = blanks(5) + I(i + 1, 5) + F(x[i], 5, 1) + F(f[i], 10, 2) + F(d[i], 10, 2);
      if (i < nb) line += F(fb[i], 10, 2) + F(db[i], 10, 2);
      out.line(line);
    }
  }

  Int ifail = 0;
  // Runs the checker and compares its flags with `expected` (negated, except
  // the 2s, on the second pass).
  auto test = [&](Int n, const T* xs, const T* fs, const T* ds, Int incfd, const Int* expected, bool negated,
                  const std::string& label) {
    // Zeroed and sized nmax, so n may not exceed 16 for any case.
    Int ismon[nmax] = {};
    Logical skip = 0;
    Int ierr = 0;
    A::pchcm(&n, xs, fs, ds, &incfd, &skip, ismon, &ierr);
    if (kprint >= 3) {
      out.line("");
      out.line(label + I(ierr, 3));
      out.line(" ISMON =" + flags(ismon, n));
    }
    if (ierr != 0) {
      ++ifail;
      if (kprint >= 3) out.line(" *** Failed -- bad IERR value.");
      return;
    }
    Int want[nmax] = {};
    // The expected flags are negated for the second pass, except that a 2 is kept, e.g. kExpectB
    // {1,3,1,-1,-3,-1,2} becomes {-1,-3,-1,1,3,1,2}.
    for (Int i = 0; i < n; ++i) want[i] = (negated && expected[i] != 2) ? -expected[i] : expected[i];
    // Stops at the first mismatch, so each case adds at most one to ifail.
    for (Int i = 0; i < n; ++i) {
      if (ismon[i] != want[i]) {
        ++ifail;
        if (kprint >= 3) out.line(" *** Failed -- expect:" + flags(want, n));
        return;
      }
    }
  };
  // The second pass negates the arrays in place, so the first pass must run first on the unchanged
  // data.
  for (bool negated : {false, true}) {
    if (negated) {
      if (kprint >= 3) {
        out.line("");
        out.line(" Changing sign of data.....");
      }
      for (Int i = 0; i < nmax; ++i) {
        f[i] = -f[i];
        d[i] = -d[i];
      }
      for (Int i = 0; i < nb; ++i) {
        fb[i] = -fb[i];
        db[i] = -db[i];
      }
    }
    const Int* expected[3] = {kExpect1, kExpect2, kExpect3};
    for (Int k = 1; k <= 3; ++k) {
      // n is nmax/k with integer division: 16, 8 and 5, so only the first five entries of kExpect3
      // are compared.
      test(nmax / k, x, f, d, k, expected[k - 1], negated, " INCFD =" + I(k, 2) + ":  IERR =");
    }
    // The seven-point case uses stride 1 and the first seven x values.
    test(nb, x, fb, db, 1, kExpectB, negated, " Bug test:  IERR =");
  }
  return out.finish<T>(ifail, "MONOTONICITY");
}

}  // namespace

void dpchq4(const Int* lun, const Int* kprint, Int* ipass) { *ipass = pchq4_impl<Real>(*lun, *kprint); }
void pchqk4(const Int* lun, const Int* kprint, Int* ipass) { *ipass = pchq4_impl<Single>(*lun, *kprint); }

}  // namespace qw
