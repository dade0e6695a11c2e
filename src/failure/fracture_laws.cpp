#include "failure/fracture_laws.hpp"

#include <algorithm>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"
#include "mechanics/stress_rotation.hpp"
#include "mechanics/tensor_notation.hpp"

namespace qw {

void GetEquivalentMixedModeERR(Real* geq, const Real* traction, const Real* gc, const Int* n) {
  if (*n < 3) {
    record_error(kError, "Too few fracture energies.");
    *geq = 0.0;
    return;
  }
  const auto t = Vec<3>::from(traction);
  const auto g = vec(gc, *n);
  const Real t1 = t(1), t2 = t(2), t3 = t(3);
  const Real norm2 = t1 * t1 + t2 * t2 + t3 * t3;
  if (*n == 4) {
    const Real open = std::max(t1, 0.0), closed = std::max(-t1, 0.0);
    *geq = (open * open * g(1) + closed * closed * g(2) + t2 * t2 * g(3) + t3 * t3 * g(4)) / norm2;
  } else {
    *geq = (t1 * t1 * g(1) + t2 * t2 * g(2) + t3 * t3 * g(3)) / norm2;
  }
}

void GetCrackStatus(Int* crckstatus, const Real* svoigt, const Real* nrot, const Real* phi, const Int* baseid) {
  // The status is a sign: a traction that is not finite has none.
  *crckstatus = 0;
  if (!finite_inputs({{svoigt, 6, "svoigt"}, {nrot, 3, "nrot"}, {phi, 1, "phi"}}, "GetCrackStatus")) return;
  *crckstatus = 1;
  const Int one = 1;
  Vec<6> s;
  FlipVoigtNyeNotation(s.data(), svoigt, &one);
  // An unknown face is recorded by the traction routine, which writes nothing:
  // the plane then counts as open.
  Vec<3> t;
  GetTVectorFromArbitraryRotation(t.data(), phi, nrot, &s(1), &s(2), &s(3), &s(4), &s(5), &s(6), baseid);
  if (t(1) < 0.0) *crckstatus = -1;
}

}  // namespace qw
