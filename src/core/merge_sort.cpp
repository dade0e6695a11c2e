/*
 * Merges two vectors without repeating shared values, and computes the permutation that orders a
 * vector. Each is one template used for both real and integer entries. GetMerged marks free places
 * with zero while filling, then turns them into defval, so a true zero of the input has to be
 * restored at the end. GetContinuous sorts 1-based positions rather than values, so entry k of
 * iloc is the position of the k-th value.
 */
#include "core/merge_sort.hpp"

#include <algorithm>
#include <numeric>

#include "core/array_view.hpp"
#include "core/finite_input.hpp"
#include "core/search.hpp"

namespace qw {

namespace {

template <class T>
void GetMerged(T* merged, const T* x, const T* y, const Int* nx, const Int* ny, const T* defval,
               T fallback) {
  const Int mx = *nx, my = *ny, total = mx + my;
  const T zero{}, fill = opt(defval, fallback);
  auto M = vec(merged, total);
  auto X = vec(x, mx);
  auto Y = vec(y, my);

  // 1. Values of one vector only, then zeros.
  Int c = 0;
  for (Int i = 1; i <= mx; ++i)
    if (!InList(&X(i), y, ny)) M(++c) = X(i);
  for (Int j = 1; j <= my; ++j)
    if (!InList(&Y(j), x, nx)) M(++c) = Y(j);
  while (c < total) M(++c) = zero;

  // 2. Common values once, in the order of x, into the free (zero) places.
  for (Int i = 1; i <= mx; ++i) {
    // A value already placed is skipped, as is a zero of x, which matches the free-place marks.
    // With x = (1,2) and y = (2,3), step 1 gives 1,3,0,0 and this puts 2 in place 3.
    if (InList(&X(i), merged, &total)) continue;
    const Int free = FindLocation(&zero, merged, &total, nullptr);
    if (free != kNotFound) M(free) = X(i);
  }

  // 3. and 4. Free places become defval; a zero of the input gets one back.
  for (Int k = 1; k <= total; ++k)
    if (M(k) == zero) M(k) = fill;
  // Step 3 turned a zero that stood for an input zero into defval too, so one is put back.
  if (InList(&zero, x, nx) || InList(&zero, y, ny)) {
    const Int first = FindLocation(&fill, merged, &total, nullptr);
    if (first != kNotFound) M(first) = zero;
  }
}

template <class T>
bool is_nan(T v) { return v != v; }

template <class T>
void GetContinuous(const T* xarr, const Int* xdim, Int* iloc, const Int* sflag) {
  const Int n = *xdim;
  // With no entries, iloc is left untouched.
  if (n <= 0) return;
  const bool descending = *sflag == -1;
  auto X = vec(xarr, n);
  // Positions start in order, so the stable sort leaves equal values in position order.
  std::iota(iloc, iloc + n, Int{1});
  // Stable: equal values keep their position order; not-a-number sorts last.
  std::stable_sort(iloc, iloc + n, [&](Int p, Int q) {
    const bool np = is_nan(X(p)), nq = is_nan(X(q));
    // Not-a-number compares false both ways, so it is handled first: a number sorts before it and
    // two such values stay in order.
    if (np || nq) return !np && nq;
    return descending ? X(q) < X(p) : X(p) < X(q);
  });
}

}  // namespace

void fGetMerged(Real* merged, const Real* x, const Real* y, const Int* nx, const Int* ny,
                const Real* defval) {
  GetMerged(merged, x, y, nx, ny, defval, kHuge);
}

void iGetMerged(Int* merged, const Int* x, const Int* y, const Int* nx, const Int* ny,
                const Int* defval) {
  GetMerged(merged, x, y, nx, ny, defval, kIntFill);
}

void fGetContinuous(const Real* xarr, const Int* xdim, Int* iloc, const Int* sflag) {
  if (!finite_inputs({{xarr, *xdim, "xarr"}}, "fGetContinuous")) {
    // On refusal every entry of iloc is zero.
    for (Int i = 0; i < *xdim; ++i) iloc[i] = 0;
    return;
  }
  GetContinuous(xarr, xdim, iloc, sflag);
}

void GetContinuousOrder(const Real* xarr, const Int* xdim, Int* iloc, const Int* sflag) {
  GetContinuous(xarr, xdim, iloc, sflag);
}

void iGetContinuous(const Int* xarr, const Int* xdim, Int* iloc, const Int* sflag) {
  GetContinuous(xarr, xdim, iloc, sflag);
}

}  // namespace qw
