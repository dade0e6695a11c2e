#include "failure/fracture_laws.hpp"

#include <algorithm>

#include "core/error_record.hpp"
#include "mechanics/stress_rotation.hpp"
#include "mechanics/tensor_notation.hpp"

namespace qw {

void GetEquivalentMixedModeERR(Real* geq, const Real* traction, const Real* gc, const Int* n) {
  if (*n < 3) {
    record_error(kError, "Too few fracture energies in GetEquivalentMixedModeERR");
    *geq = 0.0;
    return;
  }
  const Real t1 = traction[0], t2 = traction[1], t3 = traction[2];
  const Real norm2 = t1 * t1 + t2 * t2 + t3 * t3;
  if (*n == 4) {
    const Real open = std::max(t1, 0.0), closed = std::max(-t1, 0.0);
    *geq = (open * open * gc[0] + closed * closed * gc[1] + t2 * t2 * gc[2] + t3 * t3 * gc[3]) / norm2;
  } else {
    *geq = (t1 * t1 * gc[0] + t2 * t2 * gc[1] + t3 * t3 * gc[2]) / norm2;
  }
}

void GetCrackStatus(Int* crckstatus, const Real* svoigt, const Real* nrot, const Real* phi, const Int* baseid) {
  *crckstatus = 1;
  const Int one = 1;
  Real s[6];
  FlipVoigtNyeNotation(s, svoigt, &one);
  // An unknown face is recorded by the traction routine, which writes nothing:
  // the plane then counts as open.
  Real t[3] = {0.0, 0.0, 0.0};
  GetTVectorFromArbitraryRotation(t, phi, nrot, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], baseid);
  if (t[0] < 0.0) *crckstatus = -1;
}

}  // namespace qw
