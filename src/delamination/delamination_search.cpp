#include "delamination/delamination_search.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "delamination/input_checks.hpp"
#include "delamination/sublaminate_buckling.hpp"
#include "delamination/sublaminate_stiffness.hpp"
#include "mechanics/laminate_geometry.hpp"
#include "mechanics/orthotropic_stiffness.hpp"

namespace qw {

namespace {

constexpr Real kNoBuckling = 1e20;     // the best strain before any candidate
constexpr Real kFoundBelow = 1e19;     // a pass found a sublaminate when its best is below
constexpr Real kSmallestAxis = 1e-10;  // delaminations with a smaller semi-axis are skipped
// Candidates whose strain from the running stiffness lies within this
// fraction of the lowest are analysed from their plies to pick the weakest;
// the running stiffness is far closer than that (rounding, and the power
// iteration's tolerance of 1e-10).
constexpr Real kNearWeakest = 1e-6;
constexpr std::array<Real, 3> kUnitCompression = {-1.0, 0.0, 0.0};

struct Record {
  std::array<Real, 12> reals{};
  std::array<Int, 4> ints{};
};

struct Laminate {
  const Real* plyelastic;
  const Real* plyorientation;
  const Real* plythickness;
  MatView<const Real> delamination;  // (3, nplies - 1)
  const Int* dshape;
  Real comprstrength;
  std::vector<Mat<3>> qbar;  // of each ply, in the laminate's axes
};

std::array<Real, 3> delamination_size(const Laminate& lam, Int i) {
  return {lam.delamination(1, i), lam.delamination(2, i), lam.delamination(3, i)};
}

// The buckling record of plies first..last over the delamination of interface i.
Record analyse(const Laminate& lam, Int i, Int first, Int last, Int side) {
  const std::array<Real, 3> dsize = delamination_size(lam, i);
  const Int count = last - first + 1;
  const std::ptrdiff_t offset = first - 1;
  Real eps = 0.0, nx = 0.0;
  Record rec;
  GetSubLamBucklingStrain(&eps, &nx, &rec.reals[6], dsize.data(), kUnitCompression.data(),
                          lam.plyelastic + 9 * offset, lam.plyorientation + offset, lam.plythickness + offset,
                          &lam.dshape[i - 1], &count);
  rec.reals[0] = eps;
  rec.reals[1] = nx / lam.comprstrength;
  rec.reals[2] = nx;
  std::copy(dsize.begin(), dsize.end(), rec.reals.begin() + 3);
  rec.ints = {i, first, last, side};
  return rec;
}

// The buckling strain over the delamination of interface i of the plies whose
// running sums are given, in O(1). NaN when the analysis fails, whatever the
// record held before: nothing is recorded and the candidate is analysed from
// its plies, so that the record holds the error the plies give, in the
// search's order.
Real running_strain(const Laminate& lam, Int i, const PlyMoments& sums) {
  const std::array<Real, 3> dsize = delamination_size(lam, i);
  const LaminateAbd global = sums.stiffness();
  const LaminateAbd local = rotated(global, dsize[2]);
  Real eps = 0.0, nx = 0.0;
  std::array<Real, 6> mode{};
  const bool record = false;
  if (!sublaminate_buckling_strain(&eps, &nx, mode.data(), dsize.data(), kUnitCompression.data(), global, local,
                                   sums.thickness(), &lam.dshape[i - 1], record))
    return std::numeric_limits<Real>::quiet_NaN();
  return eps;
}

// The strain a11 / lambda carries the sign of the eigenvalue (a11 > 0). A
// non-positive eigenvalue is a mode under tension: that sublaminate does not
// buckle under the compression.
bool buckles(Real eps) { return !(eps <= 0.0); }
bool buckles(const Record& rec) { return buckles(rec.reals[0]); }

// A candidate of a pass: its strain from the running sums, and its record
// from its plies once asked for.
struct Candidate {
  Real eps;
  std::optional<Record> exact;
};

Record default_record(Real comprstrength, Int lo, Int hi) {
  Record rec;
  rec.reals[1] = 1.0;
  rec.reals[2] = comprstrength;
  rec.ints = {lo, lo, hi, 0};
  return rec;
}

}  // namespace

void DelaminatedBucklingSearch(Real* epsbuck, Real* bukrealdatalist, Int* bukintdatalist, Real comprstrength,
                               const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                               const Real* plydelamination, const Int* plydshape, Int nplies, Int ncols) {
  const Int n = nplies;
  ncols = std::max<Int>(ncols, 0);
  *epsbuck = 0.0;
  auto reals = mat(bukrealdatalist, 12, ncols);
  auto ints = mat(bukintdatalist, 4, ncols);
  for (Int col = 1; col <= std::min<Int>(n - 1, ncols); ++col) {
    for (int k = 1; k <= 12; ++k) reals(k, col) = 0.0;
    for (int k = 1; k <= 4; ++k) ints(k, col) = 0;
  }
  std::vector<Mat<3>> qbar(static_cast<std::size_t>(std::max<Int>(n, 0)));
  for (Int k = 1; k <= n; ++k)
    put_offaxis_plane_stress_stiffness(qbar[k - 1].data(), plyelastic + 9 * (k - 1), plyorientation[k - 1]);
  const Laminate lam{plyelastic, plyorientation, plythickness, mat(plydelamination, 3, std::max<Int>(n - 1, 0)),
                     plydshape, comprstrength, std::move(qbar)};

  Int col = 1;
  // The list has no room for a record past its last column (a search of
  // nplies - 1 passes, a laminate of one ply): such a record is dropped.
  auto store = [&](const Record& rec) {
    if (col <= ncols) {
      for (int k = 1; k <= 12; ++k) reals(k, col) = rec.reals[static_cast<std::size_t>(k - 1)];
      for (int k = 1; k <= 4; ++k) ints(k, col) = rec.ints[static_cast<std::size_t>(k - 1)];
    }
    ++col;
  };

  // Passes over the remaining block lo..hi; each removes the sublaminate
  // that buckles first. Ties keep the earlier candidate (low side first, the
  // smaller interface first). A pass moves one end of the block only, so the
  // candidates that reach the other end are those of the pass before: they
  // are kept, not analysed again (below[i] holds lo..i while lo stands,
  // upper[i] holds i+1..hi while hi stands).
  //
  // A candidate's strain comes first from its stiffness summed ply by ply
  // from the end of the block it reaches (below_sums[i], upper_sums[i]), in
  // O(1); only the candidates near the lowest are analysed from their plies,
  // and the weakest of those by the same rule picks the sublaminate and the
  // record that analysing every candidate from its plies gives.
  const std::size_t slots = static_cast<std::size_t>(std::max<Int>(n, 0));
  std::vector<std::optional<Candidate>> below(slots), upper(slots);
  std::vector<PlyMoments> below_sums(slots, PlyMoments(true)), upper_sums(slots, PlyMoments(false));
  Int lo = 1, hi = n;
  auto sum_below = [&] {
    PlyMoments sums(true);
    for (Int k = lo; k <= hi - 1; ++k) {
      sums.add(lam.qbar[static_cast<std::size_t>(k - 1)], plythickness[k - 1]);
      below_sums[static_cast<std::size_t>(k - 1)] = sums;  // plies lo..k
    }
  };
  auto sum_upper = [&] {
    PlyMoments sums(false);
    for (Int k = hi; k >= lo + 1; --k) {
      sums.add(lam.qbar[static_cast<std::size_t>(k - 1)], plythickness[k - 1]);
      upper_sums[static_cast<std::size_t>(k - 2)] = sums;  // plies k..hi, the candidate of interface k - 1
    }
  };
  auto candidate = [&](std::vector<std::optional<Candidate>>& kept, const std::vector<PlyMoments>& sums,
                       Int i) -> Candidate& {
    auto& c = kept[static_cast<std::size_t>(i - 1)];
    if (!c) c = Candidate{running_strain(lam, i, sums[static_cast<std::size_t>(i - 1)]), std::nullopt};
    return *c;
  };
  auto delaminated = [&](Int i) {
    return !(lam.delamination(1, i) < kSmallestAxis || lam.delamination(2, i) < kSmallestAxis);
  };
  // The weakest candidate by its record from the plies, of those near the
  // lowest running strain (every one when every).
  auto weakest = [&](Real near, bool every, Real* v, Record* best) {
    *v = kNoBuckling;
    auto weigh = [&](Candidate& c, Int i, Int first, Int last, Int side) {
      if (!every && !(buckles(c.eps) && !(c.eps > near))) return;
      if (!c.exact) c.exact = analyse(lam, i, first, last, side);
      if (buckles(*c.exact) && *v > c.exact->reals[0]) {
        *v = c.exact->reals[0];
        *best = *c.exact;
      }
    };
    for (Int i = lo; i <= hi - 1; ++i) {
      if (!delaminated(i)) continue;
      weigh(candidate(below, below_sums, i), i, lo, i, 0);
      weigh(candidate(upper, upper_sums, i), i, i + 1, hi, 1);
    }
  };
  sum_below();
  sum_upper();
  bool first_pass = true;
  while (hi - 1 >= lo) {
    Real lowest = kNoBuckling;
    for (Int i = lo; i <= hi - 1; ++i) {
      if (!delaminated(i)) continue;
      for (const Candidate* c : {&candidate(below, below_sums, i), &candidate(upper, upper_sums, i)})
        if (buckles(c->eps) && lowest > c->eps) lowest = c->eps;
    }
    // With nothing clearly buckling, every candidate is analysed from its plies.
    const Real near = lowest * (1.0 + kNearWeakest);
    const bool every = !(near < kFoundBelow);
    Real v = kNoBuckling;
    Record best;
    weakest(near, every, &v, &best);
    if (!every && !(v < kFoundBelow)) weakest(near, true, &v, &best);
    if (first_pass && v < kNoBuckling) *epsbuck = v;
    if (!(v < kFoundBelow)) break;
    store(best);
    first_pass = false;
    const Int i = best.ints[0];
    if (best.ints[3] == 1) {
      hi = i;
      std::fill(upper.begin(), upper.end(), std::nullopt);
      sum_upper();
    } else {
      lo = i + 1;
      std::fill(below.begin(), below.end(), std::nullopt);
      sum_below();
    }
  }

  // The remaining block buckles over the larger of the delaminations that
  // bound it (the one below on ties); with none, nothing buckles.
  const bool above = hi < n;
  const Real t = above ? lam.delamination(1, hi) * lam.delamination(2, hi) : -1.0;
  Int o = 0;
  if (lo >= 2) {
    const Real u = lam.delamination(1, lo - 1) * lam.delamination(2, lo - 1);
    if (above && t >= 0.0) {
      o = u > t ? lo - 1 : hi;
    } else if (!(u < 0.0)) {
      o = lo - 1;
    }
  } else if (above && t >= 0.0) {
    o = hi;
  }
  if (o > 0) {
    // A block that does not buckle gets the record of no buckling; the strain of the first pass stands.
    const Record last = analyse(lam, o, lo, hi, 0);
    store(buckles(last) ? last : default_record(comprstrength, lo, hi));
  } else {
    store(default_record(comprstrength, lo, hi));
    *epsbuck = 0.0;
  }
}

void DelaminatedBucklingAnalysis(Real* epsbuck, Real* bukrealdatalist, Int* bukintdatalist, const Real* comprstrength,
                                 const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                                 const Real* plydelamination, const Int* plydshape, const Int* nplies) {
  static constexpr const char* kRoutine = "DelaminatedBucklingAnalysis";
  // A candidate whose strain is not a number never becomes the weakest: a
  // constant or size that is not a number would pass the search over it.
  if (!plies_fit(plyorientation, plythickness, 1, *nplies) ||
      !ply_constants_fit(plyelastic, 1, *nplies, kRoutine) || !ply_stiffnesses_fit(plyelastic, 1, *nplies) ||
      !finite_input(kRoutine, "comprstrength", comprstrength) ||
      !finite_input(kRoutine, "plydelamination", plydelamination, 3, std::max<Int>(*nplies - 1, 0))) {
    // The search's empty result: no strain, every record column cleared.
    *epsbuck = 0.0;
    const std::ptrdiff_t ncols = std::max<Int>(*nplies - 1, 0);
    std::fill_n(bukrealdatalist, 12 * ncols, 0.0);
    std::fill_n(bukintdatalist, 4 * ncols, 0);
    return;
  }
  DelaminatedBucklingSearch(epsbuck, bukrealdatalist, bukintdatalist, *comprstrength, plyelastic, plyorientation,
                            plythickness, plydelamination, plydshape, *nplies, *nplies - 1);
}

namespace {

// GetBukDataFromDDS, with every site's delaminations oriented along the lower
// ply of their interface in the section searched when along_lower_plies.
void buckling_lists(Real* bukrealdatalist, Int* bukintdatalist, const Real* delamdds, const Int* plydshape,
                    const Real* comprstrength, const Real* plyelastic, const Real* plyorientation,
                    const Real* plythickness, const Int* sectionlist, const Int* ndmg, const Int* nplies,
                    const Int* nsec, const Int* defint, bool along_lower_plies) {
  const Int nd = std::max<Int>(*ndmg, 0), np_all = std::max<Int>(*nplies, 0), ns = std::max<Int>(*nsec, 0);
  const Int ncols = std::max<Int>(np_all - 1, 0);
  const Int fill_value = opt(defint, kIntFill);
  auto reals = View<Real, 4>(bukrealdatalist, 12, ncols, nd, ns);
  auto ints = View<Int, 4>(bukintdatalist, 4, ncols, nd, ns);
  std::fill_n(reals.data(), reals.size(), 0.0);
  std::fill_n(ints.data(), ints.size(), -1);
  if (ncols == 0) return;  // no column to hold a record

  const auto delam = View<const Real, 3>(delamdds, 3, ncols, nd);
  const auto shapes = mat(plydshape, ncols, nd);
  const auto list = mat(sectionlist, np_all, ns);
  const auto elastic = View<const Real, 3>(plyelastic, 9, np_all, ns);
  const auto angles = mat(plyorientation, np_all, ns);
  const auto thick = mat(plythickness, np_all, ns);
  std::vector<Real> oriented(along_lower_plies ? 3 * static_cast<std::size_t>(ncols) : 0);
  // A section with a compressive strength, or a site with a delamination
  // size or angle, that is not a finite number is refused (error -2 naming
  // it): its lists keep their fill values; the others are searched.
  static constexpr const char* kRoutine = "GetBukDataFromDDS";
  auto strength_fits = [&](Real x, Int s) {
    if (std::isfinite(x)) return true;
    record_error(kError, "comprstrength(" + std::to_string(s) + ") not a finite number in " + kRoutine, {}, {s, 0},
                 {x, 0.0});
    return false;
  };
  std::vector<char> bad_site(static_cast<std::size_t>(nd), 0);
  auto site_fits = [&](Int d) {
    if (bad_site[static_cast<std::size_t>(d - 1)]) return false;
    for (Int i = 1; i <= ncols; ++i)
      for (Int k = 1; k <= 3; ++k) {
        if (std::isfinite(delam(k, i, d))) continue;
        record_error(kError,
                     "delamdds(" + std::to_string(k) + "," + std::to_string(i) + "," + std::to_string(d) +
                         ") not a finite number in " + kRoutine,
                     {}, {i, d}, {delam(k, i, d), 0.0});
        bad_site[static_cast<std::size_t>(d - 1)] = 1;
        return false;
      }
    return true;
  };
  for (Int s = 1; s <= ns; ++s) {
    Int np = np_all;
    for (Int k = 1; k <= np_all; ++k) {
      if (list(k, s) == fill_value) {
        np = k - 1;
        break;
      }
    }
    bool empty = true;
    for (Int k = 1; k <= np_all && empty; ++k) empty = list(k, s) == fill_value;
    if (empty) continue;
    // A section with a negative or non-finite ply thickness, or an angle that
    // is not finite, is refused; the other sections are searched.
    if (!plies_fit(&angles(1, s), &thick(1, s), 1, np, s) ||
        !ply_constants_fit(&elastic(1, 1, s), 1, np, kRoutine, s) || !ply_stiffnesses_fit(&elastic(1, 1, s), 1, np, s) ||
        !strength_fits(comprstrength[s - 1], s))
      continue;
    for (Int d = 1; d <= nd; ++d) {
      if (!site_fits(d)) continue;
      const Real* site = &delam(1, 1, d);
      if (along_lower_plies) {
        auto turned = mat(oriented.data(), 3, ncols);
        for (Int i = 1; i <= ncols; ++i) {
          turned(1, i) = delam(1, i, d);
          turned(2, i) = delam(2, i, d);
          turned(3, i) = angles(i, s);
        }
        site = oriented.data();
      }
      Real epsbuck = 0.0;
      DelaminatedBucklingSearch(&epsbuck, &reals(1, 1, d, s), &ints(1, 1, d, s), comprstrength[s - 1],
                                &elastic(1, 1, s), &angles(1, s), &thick(1, s), site, &shapes(1, d), np, ncols);
    }
  }
}

}  // namespace

void GetBukDataFromDDS(Real* bukrealdatalist, Int* bukintdatalist, const Real* delamdds, const Int* plydshape,
                       const Real* comprstrength, const Real* plyelastic, const Real* plyorientation,
                       const Real* plythickness, const Int* sectionlist, const Int* ndmg, const Int* nplies,
                       const Int* nsec, const Int* defint) {
  buckling_lists(bukrealdatalist, bukintdatalist, delamdds, plydshape, comprstrength, plyelastic, plyorientation,
                 plythickness, sectionlist, ndmg, nplies, nsec, defint, false);
}

void GetBukDataAlongLowerPlies(Real* bukrealdatalist, Int* bukintdatalist, const Real* delamdds,
                               const Int* plydshape, const Real* comprstrength, const Real* plyelastic,
                               const Real* plyorientation, const Real* plythickness, const Int* sectionlist,
                               const Int* ndmg, const Int* nplies, const Int* nsec, const Int* defint) {
  buckling_lists(bukrealdatalist, bukintdatalist, delamdds, plydshape, comprstrength, plyelastic, plyorientation,
                 plythickness, sectionlist, ndmg, nplies, nsec, defint, true);
}

}  // namespace qw
