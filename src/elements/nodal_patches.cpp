#include "elements/nodal_patches.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"

namespace qw {

namespace {

constexpr Real kDefaultTolerance = 1e-10;

using Point = std::array<Real, 3>;
using Points = std::vector<Point>;

Real distance(const Point& a, const Point& b) {
  const Real dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The ring search. A deeper ring is always searched with the default
// tolerance and without the element itself, on columns that are still empty,
// so its points depend only on (element, levels): they are computed once and
// reused, which keeps deep searches on larger meshes polynomial.
class PatchSearch {
 public:
  PatchSearch(const Real* nodalcoords, const Int* elemnodes, Int nnodes, Int nelem)
      : coords_(nodalcoords, 3, nnodes, nelem), nodes_(elemnodes, nnodes, nelem), nnodes_(nnodes), nelem_(nelem) {}

  Points patch(Int elem, Int levels, Real tol, bool withself) {
    Points pts;
    for (Int i = 1; i <= nelem_; ++i) {
      if (i == elem && !withself) continue;
      if (!neighbours(elem, i)) continue;
      for (Int l = 1; l <= nnodes_; ++l) {
        const Point p{coords_(1, l, i), coords_(2, l, i), coords_(3, l, i)};
        const bool near = std::any_of(pts.begin(), pts.end(), [&](const Point& q) { return distance(p, q) <= tol; });
        if (!near) pts.push_back(p);
      }
      if (levels > 1) {
        const Points& deeper = ring(i, levels - 1);
        pts.insert(pts.end(), deeper.begin(), deeper.end());
        drop_repeats(pts);
      }
    }
    return pts;
  }

 private:
  const Points& ring(Int elem, Int levels) {
    const auto key = std::make_pair(elem, levels);
    auto found = memo_.find(key);
    if (found != memo_.end()) return found->second;
    Points pts = patch(elem, levels, kDefaultTolerance, false);
    return memo_.emplace(key, std::move(pts)).first->second;
  }

  bool neighbours(Int a, Int b) const {
    for (Int k = 1; k <= nnodes_; ++k)
      for (Int l = 1; l <= nnodes_; ++l)
        if (nodes_(k, a) == nodes_(l, b)) return true;
    return false;
  }

  // Removes every point equal in all coordinates to an earlier one.
  static void drop_repeats(Points& pts) {
    std::set<Point> seen;
    Points kept;
    kept.reserve(pts.size());
    for (const Point& p : pts) {
      // A coordinate that is not a number equals nothing; -0 equals +0.
      if (std::isnan(p[0]) || std::isnan(p[1]) || std::isnan(p[2])) {
        kept.push_back(p);
        continue;
      }
      if (seen.insert(Point{p[0] + 0.0, p[1] + 0.0, p[2] + 0.0}).second) kept.push_back(p);
    }
    pts.swap(kept);
  }

  View<const Real, 3> coords_;
  MatView<const Int> nodes_;
  Int nnodes_, nelem_;
  std::map<std::pair<Int, Int>, Points> memo_;
};

}  // namespace

void GetNodalPatch(Real* nodalpatch, const Real* nodalcoords, const Int* elemnodes, const Int* elemid,
                   const Int* npt, const Int* nnodes, const Int* nelem, const Real* tolerance,
                   const Int* exflag, const Int* ntree, const Int* recursion) {
  const Int ncols = std::max<Int>(*npt, 0);
  auto patch = mat(nodalpatch, 3, ncols);
  if (!(recursion && *recursion < 0))
    for (Int j = 1; j <= ncols; ++j)
      for (Int i = 1; i <= 3; ++i) patch(i, j) = -kHuge;
  if (*elemid < 1 || *elemid > *nelem) {
    record_error(kError, "Element slot outside the element table in GetNodalPatch.", {}, {*elemid, *nelem});
    return;
  }
  // A coordinate that is no finite number equals no other, so repeated points
  // would never be dropped and each ring would multiply the lists.
  const Long ncoords = 3 * Long{std::max<Int>(*nnodes, 0)} * *nelem;
  if (!std::all_of(nodalcoords, nodalcoords + ncoords, [](Real x) { return std::isfinite(x); })) {
    record_error(kError, "Nodal coordinates that are not finite numbers in GetNodalPatch.");
    return;
  }
  // Rings beyond the number of elements reach no further node.
  const Int levels = static_cast<Int>(std::min<Long>(std::max(opt(ntree, 1), 1), Long{std::max(*nelem, 1)} + 1));
  PatchSearch search(nodalcoords, elemnodes, std::max<Int>(*nnodes, 0), *nelem);
  const Points pts = search.patch(*elemid, levels, opt(tolerance, kDefaultTolerance), opt(exflag, 0) == 1);
  // The patch keeps the points that fit into its columns; the points left out are reported.
  const Int n = static_cast<Int>(std::min<std::size_t>(pts.size(), static_cast<std::size_t>(ncols)));
  if (pts.size() > static_cast<std::size_t>(ncols))
    record_error(kError, "The nodal patch has more points than npt columns in GetNodalPatch.", {},
                 {static_cast<Int>(std::min(pts.size(), static_cast<std::size_t>(kIntFill))), ncols});
  for (Int j = 1; j <= n; ++j)
    for (Int i = 1; i <= 3; ++i) patch(i, j) = pts[j - 1][i - 1];
}

void GetDataFromPatch(Real* patchdata, const Real* refdata, const Real* patchcoords, const Real* refcoords,
                      const Int* ndata, const Int* npt, const Int* ndim, const Int* nnodes, const Int* nelem,
                      const Real* tolerance) {
  const Int nd = std::max<Int>(*ndata, 0), np = std::max<Int>(*npt, 0), dim = std::max<Int>(*ndim, 0);
  const Int nn = std::max<Int>(*nnodes, 0), ne = std::max<Int>(*nelem, 0);
  const Real tol = opt(tolerance, kDefaultTolerance);
  auto out = mat(patchdata, nd, np);
  const View<const Real, 3> data(refdata, nd, nn, ne);
  const View<const Real, 3> ref(refcoords, dim, nn, ne);
  const auto pts = mat(patchcoords, dim, np);
  for (Int j = 1; j <= np; ++j)
    for (Int i = 1; i <= nd; ++i) out(i, j) = 0.0;
  for (Int j = 1; j <= np; ++j)
    for (Int e = 1; e <= ne; ++e)
      for (Int l = 1; l <= nn; ++l) {
        Real d2 = 0.0;
        for (Int k = 1; k <= dim; ++k) d2 += (pts(k, j) - ref(k, l, e)) * (pts(k, j) - ref(k, l, e));
        if (std::sqrt(d2) <= tol)
          for (Int i = 1; i <= nd; ++i) out(i, j) = data(i, l, e);
      }
}

}  // namespace qw
