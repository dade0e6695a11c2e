/*
 * Packs the list entries that pass a comparison into a fixed-length output, copies a flat list
 * into a matrix, and builds triangular matrices from packed values or from a full square matrix.
 * Every routine takes its sizes and flags by pointer and indexes through the 1-based column-major
 * views. Padding or zero is written first, and GetPackedList and GetUnpackedTriangle check the hit
 * count or packed length before writing data, so a rejected call leaves only that fill.
 */
#include "core/array_pack.hpp"

#include <algorithm>

#include "core/array_fill.hpp"
#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"

namespace qw {

namespace {

// Flags 1 to 5 pick <, <=, ==, >=, >, and every other flag tests !=. That is why GetPackedList
// rejects flags outside 1 to 6 before it calls this.
bool satisfies(Real value, Real condition, Int cflag) {
  switch (cflag) {
    case 1: return value < condition;
    case 2: return value <= condition;
    case 3: return value == condition;
    case 4: return value >= condition;
    case 5: return value > condition;
    default: return value != condition;
  }
}

}  // namespace

void GetPackedList(Real* packed, const Real* list, const Real* condition, const Real* padding,
                   const Int* cflag, const Int* npack, const Int* nlist) {
  const Int np = *npack, nl = *nlist, flag = *cflag;
  auto P = vec(packed, np);
  auto L = vec(list, nl);
  // A comparison that a NaN fails, or an infinity passes, would pack as if it were a number.
  if (!finite_inputs({{list, nl, "list"}, {condition, 1, "condition"}}, "GetPackedList")) {
    for (Int i = 1; i <= np; ++i) P(i) = 0.0;
    return;
  }
  for (Int i = 1; i <= np; ++i) P(i) = *padding;
  if (flag < 1 || flag > 6) return;

  Int hits = 0;
  for (Int i = 1; i <= nl; ++i) hits += satisfies(L(i), *condition, flag) ? 1 : 0;
  // The first pass only counts, so too many hits leave pure padding; for example, npack 2 with
  // three matches writes nothing past the padding.
  if (hits > np) return;
  Int c = 0;
  for (Int i = 1; i <= nl; ++i)
    if (satisfies(L(i), *condition, flag)) P(++c) = L(i);
}

void GetUnpackedMatrixFromList(Real* matrix, const Real* list, const Int* n, const Int* m) {
  std::copy_n(list, element_count(*n, *m), matrix);
}

void GetUnpackedTriangle(Real* lu, const Real* packed, const Int* nlu, const Int* np,
                         const char* order, const Logical* upper, TextLen order_len) {
  const Int n = *nlu;
  std::fill_n(lu, element_count(n, n), 0.0);
  if (n <= 0) return;
  // Long keeps n(n+1)/2 from overflowing Int; n = 3 needs 6 values.
  const Long needed = Long{n} * (n + 1) / 2;
  if (*np < needed) {
    record_error(kError, "Too few packed values for the triangle!", " Result set to zero.", {*np, n});
    return;
  }
  // The upper triangle column by column, transposed for a lower request and
  // once more for any order code but "F".
  bool lower = !truth(upper, false);
  // For example, with upper absent and order "F" the lower triangle is filled; order "C" flips it
  // to the upper.
  if (!(order_len >= 1 && order[0] == 'F')) lower = !lower;
  auto LU = mat(lu, n, n);
  auto P = vec(packed, needed);
  for (Int j = 1; j <= n; ++j) {
    // Values packed before column j: j = 3 gives 3, so column 3 reads P(4) to P(6).
    const Long column = Long{j} * (j - 1) / 2;
    for (Int i = 1; i <= j; ++i) {
      if (lower)
        LU(j, i) = P(column + i);
      else
        LU(i, j) = P(column + i);
    }
  }
}

void GetTriangularMatrix(Real* lu, const Real* a, const Int* n, const Logical* luflag) {
  const Int nn = *n;
  const bool upper = truth(luflag, false);
  std::fill_n(lu, element_count(nn, nn), 0.0);
  auto A = mat(a, nn, nn);
  auto LU = mat(lu, nn, nn);
  for (Int j = 1; j <= nn; ++j)
    for (Int i = 1; i <= nn; ++i)
      if (upper ? i <= j : i >= j) LU(i, j) = A(i, j);
}

}  // namespace qw
