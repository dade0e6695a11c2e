#include "delamination/dic_failure.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/merge_sort.hpp"
#include "delamination/input_checks.hpp"
#include "mechanics/laminate_geometry.hpp"
#include "numerics/arithmetic_forms.hpp"
#include "numerics/signal.hpp"

namespace qw {
namespace {

// The first position (1-based) of the largest (smallest) of the entries that
// pass `use`, not-a-number entries passed over unless all of them are; 0 when
// no entry passes.
template <class Use>
Int first_extreme(const std::vector<Real>& v, bool largest, Use&& use) {
  Int best = 0, any = 0;
  for (Int i = 1; i <= static_cast<Int>(v.size()); ++i) {
    if (!use(i)) continue;
    if (any == 0) any = i;
    const Real x = v[i - 1];
    if (std::isnan(x)) continue;
    if (best == 0 || (largest ? x > v[best - 1] : x < v[best - 1])) best = i;
  }
  return best != 0 ? best : any;
}

Int first_extreme(const std::vector<Real>& v, bool largest) {
  return first_extreme(v, largest, [](Int) { return true; });
}

}  // namespace

void GetComprFailurebyDIC(Real* fresult, Real* fcomprstressdistribution, const Real* avgcomprstress,
                          const Real* coords, const Real* plythickness, const Real* alpha, const Real* comprstrength,
                          const Real* load, const Real* displacement, const Real* length, const Real* width,
                          const Int* nplies, const Int* nstress) {
  const Int n = std::max(*nstress, 0);
  std::fill_n(fresult, 4, 0.0);
  std::fill_n(fcomprstressdistribution, 2 * static_cast<std::ptrdiff_t>(n), 0.0);
  if (n < 1) {
    record_error(kError, "Unsupported stress profile in GetComprFailurebyDIC");
    return;
  }
  // A measurement that is not a number would be passed over by the search
  // for the extremes, an infinite one would scale the others to nothing; a
  // length or width of 0 or below gives a strain or stress of the wrong sign
  // or none.
  static constexpr const char* kRoutine = "GetComprFailurebyDIC";
  if (!ply_thicknesses_fit(plythickness, 1, *nplies)) return;
  Real thickness = 0.0;
  for (Int k = 0; k < *nplies; ++k) thickness += plythickness[k];
  if (!laminate_thickness_fits(thickness, "plythickness") ||
      !finite_input(kRoutine, "avgcomprstress", avgcomprstress, n) || !finite_input(kRoutine, "coords", coords, n) ||
      !finite_input(kRoutine, "alpha", alpha) || !finite_input(kRoutine, "comprstrength", comprstrength) ||
      !finite_input(kRoutine, "load", load) || !finite_input(kRoutine, "displacement", displacement) ||
      !positive_input(kRoutine, "length", length) || !positive_input(kRoutine, "width", width))
    return;
  const Real W = *width;

  // Measured and weighted magnitudes in ascending order of the coordinate.
  std::vector<Int> order(n);
  const Int ascending = 1;
  GetContinuousOrder(coords, &n, order.data(), &ascending);
  std::vector<Real> s(n), w(n), p(n);
  for (Int k = 0; k < n; ++k) {
    const Int j = order[k] - 1;
    const Real x = coords[j], ratio = std::fabs(x / W);
    s[k] = std::fabs(avgcomprstress[j]);
    w[k] = std::fabs((1.0 + *alpha * std::sqrt(ratio + ratio)) * avgcomprstress[j]);
    p[k] = std::fabs(x);
  }

  // The two largest measured stresses (equal values count once).
  const Int top = first_extreme(s, true);
  Int second = first_extreme(s, true, [&](Int i) { return s[i - 1] != s[top - 1]; });
  if (second == 0) second = top;
  const Int m1 = std::min(top, second), m2 = std::max(top, second);

  // Peaks of the measured profile scaled to 0..1. A flat profile (a single
  // measurement too) has no range to scale by and no peak: it has the one
  // maximum of the whole profile.
  std::vector<Real> scaled(n), maxtab(2 * static_cast<std::size_t>(n)), mintab(2 * static_cast<std::size_t>(n));
  Int nmax = 0, nmin = 0;
  if (s[first_extreme(s, false) - 1] != s[top - 1]) {
    VectorNormalize(s.data(), scaled.data(), &n);
    const Real threshold = 0.05;
    GetPeaks(maxtab.data(), mintab.data(), &nmax, &nmin, scaled.data(), &threshold, &n, nullptr);
  }

  Int g;
  if (nmax <= 1) {
    g = first_extreme(w, false);
  } else {
    // The highest peak and the highest one of another height bound the range
    // whose enclosing valleys of the weighted stress are compared.
    const auto Peaks = mat(maxtab.data(), n, 2);
    const std::vector<Real> height(&Peaks(1, 2), &Peaks(1, 2) + nmax);
    const Int p1 = first_extreme(height, true);
    Int p2 = first_extreme(height, true, [&](Int i) { return height[i - 1] != height[p1 - 1]; });
    if (p2 == 0) p2 = p1 == 1 ? 2 : 1;  // peaks of one height: the first other one
    auto at = [&](Int peak) { return std::clamp(static_cast<Int>(Peaks(peak, 1)), 1, n); };
    const Int at1 = at(p1), at2 = at(p2);
    Int d = std::min(at1, at2), c = std::max(at1, at2);
    if (m2 - m1 != 1) {
      d = std::min(d, m1);
      c = std::max(c, m2);
    }
    auto W1 = [&](Int i) { return w[i - 1]; };
    while (d > 1 && W1(d - 1) <= W1(d)) --d;
    while (c < n && W1(c + 1) <= W1(c)) ++c;
    if (d == 1 && c == n)
      record_error(kNote, "The extreme value point of weighted stressdistribution curve can not be found");
    g = W1(d) > W1(c) ? d : c;
  }

  const Real amplification = std::fabs(*comprstrength / w[g - 1]);
  fresult[0] = std::fabs(*load) * amplification;
  fresult[1] = std::fabs(*displacement) * amplification / *length;
  fresult[2] = std::fabs(*load) * amplification / (thickness * W);
  fresult[3] = p[g - 1];
  auto Out = mat(fcomprstressdistribution, n, 2);
  for (Int k = 1; k <= n; ++k) {
    Out(k, 1) = amplification * s[k - 1];
    Out(k, 2) = amplification * w[k - 1];
  }
}

}  // namespace qw
