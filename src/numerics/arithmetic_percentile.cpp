#include "numerics/arithmetic_percentile.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"

namespace qw {

namespace {

// Beyond any class count (those fit 32 bits), and small enough that i * width
// stays exact.
constexpr Real kNoClass = 4294967296.0;

// Smallest i >= 1 with i * width >= x (width >= 1), or kNoClass when that is
// beyond every class.
Real first_class_reaching(Real x, Real width) {
  const Real guess = std::ceil(x / width);
  if (!(guess < kNoClass)) return kNoClass;
  Real i = std::max(1.0, guess);
  while (i > 1.0 && (i - 1.0) * width >= x) i -= 1.0;
  while (i * width < x) i += 1.0;
  return i;
}

}  // namespace

// The data are counted into classes (0, w], (0, 2w], ... up to the class of the
// largest entry below the largest double; class i holds the share
// c(i) = (number of entries <= i w) / anz, or -1 / anz once no entry exceeds
// i w. The event is the lower edge (plus one) of the class whose share is the
// smallest one at or above the percentile.
//
// c(i) only changes where i w passes an entry, so the walk below jumps from
// one entry to the next instead of visiting every class: the cost is set by
// the number of entries, not by the range of the data over the class width.
void getpercentile(const Real* array, const Int* ndim, const Real* percentile, Real* event,
                   const Int* classsize) {
  const Int n = *ndim;
  const Int width = *classsize;
  // An entry or a percentile that is not finite would fall out of the
  // classes or the comparisons without a word, and the event is a class
  // bound: refused, event 0.
  *event = 0.0;
  if (!finite_inputs({{array, std::max<Int>(n, 0), "array"}}, "getpercentile")) return;
  if (n == 1) {
    *event = array[0];
    return;
  }
  if (!finite_input(percentile, "percentile", "getpercentile")) return;
  if (width <= 0) {
    record_error(kError, "Class size of a percentile must be positive!", {}, {width, 0});
    return;
  }

  std::vector<Real> sorted(array, array + std::max<Int>(n, 0));
  const auto numbers_end = sorted.end();
  std::stable_sort(sorted.begin(), numbers_end);
  const auto below_huge_end = std::lower_bound(sorted.begin(), numbers_end, kHuge);

  const Real rmax = below_huge_end == sorted.begin() ? -kHuge : *(below_huge_end - 1);
  const Real nclasses_real = std::trunc(rmax / width) + 1.0;
  if (nclasses_real > std::numeric_limits<Int>::max()) {
    record_error(kError, "Too many classes for the percentile!", {}, {width, 0}, {rmax, 0.0});
    return;
  }
  const Long nclasses = nclasses_real >= 1.0 ? static_cast<Long>(nclasses_real) : 0;
  // Position of the first occurrence of rmax; at least 1 whenever a class exists.
  const Long anz = below_huge_end == sorted.begin()
                       ? 0
                       : (std::lower_bound(sorted.begin(), below_huge_end, rmax) - sorted.begin()) + 1;
  const Real p = *percentile / 100.0;

  // From class `last` on no entry exceeds the bound: share -1/anz.
  const Long count = numbers_end - sorted.begin();
  const Real top = count > 0 ? *(numbers_end - 1) : -kHuge;
  const Real last_real = count > 0 ? first_class_reaching(top, width) : 1.0;
  const Long last = last_real <= static_cast<Real>(nclasses) ? static_cast<Long>(last_real) : nclasses + 1;

  Long eventindex = 0;
  if (last <= nclasses && -1.0 / static_cast<Real>(anz) >= p) {
    // Every non-negative share qualifies too, but -1/anz is the smallest.
    eventindex = last;
  } else {
    // Before `last` the shares never decrease: the first one at or above p is
    // the smallest such one.
    Long i = 1;
    while (i < last) {
      const Real bound = static_cast<Real>(i * width);
      const auto above = std::upper_bound(sorted.begin(), numbers_end, bound);
      const Real share = static_cast<Real>(above - sorted.begin()) / static_cast<Real>(anz);
      if (share >= p) {
        eventindex = i;
        break;
      }
      const Real next = first_class_reaching(*above, width);
      if (next >= static_cast<Real>(last)) break;
      i = std::max(i + 1, static_cast<Long>(next));
    }
  }
  *event = static_cast<Real>((eventindex * width - width) + 1);
}

}  // namespace qw
