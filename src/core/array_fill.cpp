#include "core/array_fill.hpp"

#include "core/array_view.hpp"
#include "core/error_record.hpp"

namespace qw {

void FillMatrixOffDiagonals(Real* a, const Real* x, const Int* n, const Int* k) {
  const Int nn = *n, kk = *k;
  // Entries of one strict triangle, in floating point as the count is defined.
  const Long half = static_cast<Long>((static_cast<Real>(nn) * nn - nn) * 0.5);
  const bool both = kk != half;
  if (both && kk < 2 * half) {
    record_error(kError, "Too few values for the off-diagonals!", " Matrix not changed.", {kk, nn});
    return;
  }
  auto A = mat(a, nn, nn);
  auto X = vec(x, kk);
  Long c = 1;
  for (Int j = 1; j <= nn; ++j) {
    for (Int i = j + 1; i <= nn; ++i, ++c) {
      A(i, j) = X(c);
      if (both) A(j, i) = X(half + c);
    }
  }
}

}  // namespace qw
