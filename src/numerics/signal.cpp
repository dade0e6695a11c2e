#include "numerics/signal.hpp"

#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"

namespace qw {

namespace {

// Weights count as given when present with a nonzero sum; all zeros (what an
// absent array arrives as from the host) mean equal weights.
bool weights_given(const Real* wi, Int n) {
  if (!wi) return false;
  Real total = 0.0;
  for (Int i = 0; i < n; ++i) total += wi[i];
  return total != 0.0;
}

}  // namespace

void GetPeaks(Real* maxtab, Real* mintab, Int* nmaxpeaks, Int* nminpeaks, const Real* v,
              const Real* delta, const Int* n, const Real* x) {
  const Int nn = *n;
  *nmaxpeaks = 0;
  *nminpeaks = 0;
  if (nn < 1) return;

  auto V = vec(v, nn);
  auto maxima = mat(maxtab, nn, 2), minima = mat(mintab, nn, 2);
  // A comparison that a not-a-number fails would pass over the sample.
  if (!finite_inputs({{v, nn, "v"}, {delta, 1, "delta"}, {x, nn, "x"}}, "GetPeaks")) {
    for (Int j = 1; j <= 2; ++j)
      for (Int i = 1; i <= nn; ++i) maxima(i, j) = minima(i, j) = 0.0;
    return;
  }
  bool given_positions = false;
  if (x)
    for (Int i = 1; i <= nn && !given_positions; ++i) given_positions = (x[i - 1] != 0.0);
  auto position = [&](Int i) { return given_positions ? x[i - 1] : static_cast<Real>(i); };

  for (Int j = 1; j <= 2; ++j)
    for (Int i = 1; i <= nn; ++i) maxima(i, j) = minima(i, j) = kPeakFill;

  Real mx = -kHuge, mn = kHuge, mxpos = kPeakFill, mnpos = kPeakFill;
  const Real hysteresis = std::abs(*delta);
  bool seeking_maximum = true;
  for (Int i = 1; i <= nn; ++i) {
    const Real s = V(i);
    if (s > mx) mx = s, mxpos = position(i);
    if (s < mn) mn = s, mnpos = position(i);
    if (seeking_maximum) {
      if (s < mx - hysteresis) {
        ++*nmaxpeaks;
        maxima(*nmaxpeaks, 1) = mxpos;
        maxima(*nmaxpeaks, 2) = mx;
        mn = s, mnpos = position(i);
        seeking_maximum = false;
      }
    } else if (s > mn + hysteresis) {
      ++*nminpeaks;
      minima(*nminpeaks, 1) = mnpos;
      minima(*nminpeaks, 2) = mn;
      mx = s, mxpos = position(i);
      seeking_maximum = true;
    }
  }
}

void WeightedMovingAverage(Real* sma, const Real* rval, Real* a, Int* denom, const Int* wb,
                           const Real* wi) {
  const Int size = *wb, held = *denom;
  if (size < 1 || held < 0 || held > size) {
    record_error(kError, "Error in WeightedMovingAverage: count outside the window.", {},
                 {held, size});
    *sma = 0.0;
    return;
  }
  auto window = vec(a, size);
  // A weight that is not finite could be passed over (beyond the values held,
  // or in a sum that decides whether weights are given); a value that is not
  // finite would stay in the window for the next wb calls.
  if (!finite_inputs({{rval, 1, "rval"}, {wi, size, "wi"}}, "WeightedMovingAverage")) {
    *sma = 0.0;
    return;
  }

  const bool weighted = weights_given(wi, size);
  auto weight = [&](Int i) { return weighted ? wi[i - 1] : 1.0; };

  if (held < size) {
    *denom = held + 1;
    window(*denom) = *rval;
  } else {
    for (Int i = 1; i < size; ++i) window(i) = window(i + 1);
    window(size) = *rval;
  }
  Real sum = 0.0;
  for (Int i = 1; i <= *denom; ++i) sum += weight(i) * window(i);
  *sma = sum / *denom;
}

void CumulativeMovingAverage(Real* cma, const Real* x, const Int* n) {
  if (*n < 0) {
    record_error(kError, "Negative count n in CumulativeMovingAverage.", {}, {*n, 0});
    return;
  }
  const Real count = *n;
  *cma = (count * *cma + *x) / (count + 1.0);
}

Real GeneralizedMean(const Real* x, const Real* p, const Int* n, const Real* wi) {
  const Int nn = *n;
  const Real power = *p;
  auto X = vec(x, nn);
  // The extreme means compare, and a power that is infinite has a limit of
  // its own; neither would show a value that is not finite.
  if (!finite_inputs({{x, nn, "x"}, {p, 1, "p"}, {wi, nn, "wi"}}, "GeneralizedMean")) return 0.0;
  if (power == -kHuge) {
    Real lowest = kHuge;
    for (Int i = 1; i <= nn; ++i)
      if (X(i) < lowest) lowest = X(i);
    return lowest;
  }
  if (power == kHuge) {
    Real highest = -kHuge;
    for (Int i = 1; i <= nn; ++i)
      if (X(i) > highest) highest = X(i);
    return highest;
  }
  if (nn <= 0) return 0.0;

  const bool weighted = weights_given(wi, nn);
  const Real equal = 1.0 / nn;
  auto weight = [&](Int i) { return weighted ? wi[i - 1] : equal; };

  if (power == 0.0) {
    Real product = 1.0;
    for (Int i = 1; i <= nn; ++i) product *= std::pow(X(i), weight(i));
    return product;
  }
  Real sum = 0.0;
  for (Int i = 1; i <= nn; ++i) sum += weight(i) * std::pow(X(i), power);
  return std::pow(sum, 1.0 / power);
}

}  // namespace qw
