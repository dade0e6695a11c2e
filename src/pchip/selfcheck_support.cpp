/*
 * Helpers for the self-checks: compare an error code with its expected value, run a 22-bit
 * pseudo-random generator whose state is two file-level integers, pick a free output unit, and
 * print a timestamp.
 */
#include <cstdio>
#include <string>

#include "interp/interp.hpp"
#include "pchip/selfcheck.hpp"
#include "pchip/selfcheck_report.hpp"
#include "pchip/units.hpp"

namespace qw {
namespace {

// State of the 22-bit generator, X = 2048 * ix1 + ix0.
Int ix1 = 0, ix0 = 0;

}  // namespace

Logical comp(const Int* ieract, const Int* ierexp, const Int* lout, const Int* kprint) {
  const selfcheck::Report out(*lout, *kprint);
  if (*ieract == *ierexp) {
    if (*kprint >= 3) out.line("     OK.");
    return 1;
  }
  if (*kprint >= 3) out.line("  COMPARE FAILED -- IERR = " + selfcheck::I(*ieract, 5));
  return 0;
}

Single pchip_rand(const Single* r) {
  constexpr Int ia1 = 1536, ia0 = 1029, ia1ma0 = 507, ic = 1731;
  // A zero argument advances the state, a positive one reseeds it from its fractional part, and a
  // negative one leaves it unchanged.
  if (*r == 0.0f) {
    Int iy0 = ia0 * ix0;
    Int iy1 = ia1 * ix1 + ia1ma0 * (ix0 - ix1) + iy0;
    iy0 = iy0 + ic;
    ix0 = iy0 % 2048;
    iy1 = iy1 + (iy0 - ix0) / 2048;
    ix1 = iy1 % 2048;
  } else if (*r > 0.0f) {
    const Single fraction = *r - static_cast<Single>(static_cast<long long>(*r));
    const Int v = static_cast<Int>(fraction * 4194304.0f + 0.5f);
    ix0 = v % 2048;
    ix1 = (v - ix0) / 2048;
  }
  // Divides X by 2^22, so the result is in [0, 1).
  return static_cast<Single>(ix1 * 2048 + ix0) / 4194304.0f;
}

void get_unit(Int* iunit) {
  *iunit = 0;
  for (Int i = 1; i <= 99; ++i) {
    // Units 5, 6 and 9 are skipped; if 1 to 99 are all taken, iunit stays 0.
    if (i == 5 || i == 6 || i == 9) continue;
    if (!pchip_units::is_open(i)) {
      *iunit = i;
      return;
    }
  }
}

void pchip_timestamp() { pchip_units::write_record(pchip_units::kStdout, timestamp_now()); }

}  // namespace qw
