#include "elements/nodal_patches.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"

namespace qw {

namespace {

constexpr Real kDefaultTolerance = 1e-10;

using Point = std::array<Real, 3>;
using Points = std::vector<Point>;

Real distance(const Point& a, const Point& b) {
  const Real dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The largest magnitude of the n coordinates, infinite when one is not a
// finite number. Four running maxima: one would wait on the last at every
// step, and a whole mesh is read at every call.
Real coordinate_scale(const Real* x, Long n) {
  constexpr Real kInfinite = std::numeric_limits<Real>::infinity();
  Real most[4] = {};
  auto take = [&](Real& m, Real v) {
    const Real a = std::abs(v);
    m = a <= kHuge ? std::max(m, a) : kInfinite;
  };
  Long k = 0;
  for (; k + 4 <= n; k += 4)
    for (int j = 0; j < 4; ++j) take(most[j], x[k + j]);
  for (; k < n; ++k) take(most[0], x[k]);
  return std::max(std::max(most[0], most[1]), std::max(most[2], most[3]));
}

// A point as a key of exact equality: -0 equals +0.
struct PointHash {
  std::size_t operator()(const Point& p) const {
    std::size_t h = 0;
    for (Real x : p) h = h * 1000003u ^ std::hash<Real>{}(x + 0.0);
    return h;
  }
};
struct PointEqual {
  bool operator()(const Point& a, const Point& b) const { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }
};

// The points of a patch with the two questions the ring search asks of them
// answered in constant expected time: is a point within tol of one of them
// (cells of a grid at least tol wide, so the search looks at the 27 cells
// around the point), and which of them repeat an earlier one exactly.
class PatchPoints {
 public:
  // scale: the largest coordinate magnitude of the mesh, which bounds the cell indices.
  PatchPoints(Real tol, Real scale) : tol_(tol) {
    // Nothing is within a negative or undefined tolerance: no cells needed.
    searchable_ = tol >= 0.0;
    cell_ = std::max(tol, scale * 0x1p-40);
    if (!(cell_ > 0.0)) cell_ = 1.0;
  }

  const Points& list() const { return pts_; }

  bool near(const Point& p) const {
    if (!searchable_) return false;
    const Cell c = cell_of(p);
    for (std::int64_t i = -1; i <= 1; ++i)
      for (std::int64_t j = -1; j <= 1; ++j)
        for (std::int64_t k = -1; k <= 1; ++k) {
          const auto found = cells_.find({c[0] + i, c[1] + j, c[2] + k});
          if (found == cells_.end()) continue;
          for (const Point& q : found->second)
            if (distance(p, q) <= tol_) return true;
        }
    return false;
  }

  void append(const Point& p) {
    pts_.push_back(p);
    if (searchable_) cells_[cell_of(p)].push_back(p);
  }

  // Removes every point equal in all coordinates to an earlier one. The list
  // before `clean_` has no repeats and is in `seen_`; the values left are
  // those there were, so the cells stay as they are.
  void drop_repeats() {
    std::size_t kept = clean_;
    for (std::size_t k = clean_; k < pts_.size(); ++k)
      if (seen_.insert(pts_[k]).second) pts_[kept++] = pts_[k];
    pts_.resize(kept);
    clean_ = kept;
  }

 private:
  using Cell = std::array<std::int64_t, 3>;
  struct CellHash {
    std::size_t operator()(const Cell& c) const {
      const auto u = [](std::int64_t v) { return static_cast<std::uint64_t>(v); };
      return static_cast<std::size_t>(u(c[0]) * 73856093u ^ u(c[1]) * 19349663u ^ u(c[2]) * 83492791u);
    }
  };
  Cell cell_of(const Point& p) const {
    return {static_cast<std::int64_t>(std::floor(p[0] / cell_)), static_cast<std::int64_t>(std::floor(p[1] / cell_)),
            static_cast<std::int64_t>(std::floor(p[2] / cell_))};
  }

  Real tol_, cell_ = 1.0;
  bool searchable_ = true;
  Points pts_;
  std::unordered_map<Cell, Points, CellHash> cells_;
  std::unordered_set<Point, PointHash, PointEqual> seen_;
  std::size_t clean_ = 0;
};

// The ring search. A deeper ring is always searched with the default
// tolerance and without the element itself, on columns that are still empty,
// so its points depend only on (element, levels): they are computed once and
// reused, which keeps deep searches on larger meshes polynomial. A search
// of several rings asks for the elements around many elements: they come
// from an index of the node labels, built once; a single ring asks once, by
// a pass over the table.
class PatchSearch {
 public:
  PatchSearch(const Real* nodalcoords, const Int* elemnodes, Int nnodes, Int nelem, Real scale, bool rings)
      : coords_(nodalcoords, 3, nnodes, nelem), nodes_(elemnodes, nnodes, nelem), nnodes_(nnodes),
        nelem_(nelem), scale_(scale) {
    if (!rings) return;
    // (label, slot) pairs by label, then slot.
    by_label_.reserve(static_cast<std::size_t>(nnodes) * static_cast<std::size_t>(nelem));
    for (Int i = 1; i <= nelem; ++i)
      for (Int l = 1; l <= nnodes; ++l) by_label_.push_back({nodes_(l, i), i});
    std::sort(by_label_.begin(), by_label_.end());
  }

  Points patch(Int elem, Int levels, Real tol, bool withself) {
    PatchPoints pts(tol, scale_);
    for (Int i : neighbours(elem)) {
      if (i == elem && !withself) continue;
      for (Int l = 1; l <= nnodes_; ++l) {
        const Point p{coords_(1, l, i), coords_(2, l, i), coords_(3, l, i)};
        if (!pts.near(p)) pts.append(p);
      }
      if (levels > 1) {
        for (const Point& p : ring(i, levels - 1)) pts.append(p);
        pts.drop_repeats();
      }
    }
    return pts.list();
  }

 private:
  const Points& ring(Int elem, Int levels) {
    const auto key = std::make_pair(elem, levels);
    auto found = memo_.find(key);
    if (found != memo_.end()) return found->second;
    Points pts = patch(elem, levels, kDefaultTolerance, false);
    return memo_.emplace(key, std::move(pts)).first->second;
  }

  // The slots sharing a node label with elem (elem among them), ascending.
  std::vector<Int> neighbours(Int elem) const {
    std::vector<Int> slots;
    if (by_label_.empty()) {
      for (Int i = 1; i <= nelem_; ++i)
        if (shares_label(elem, i)) slots.push_back(i);
      return slots;
    }
    for (Int k = 1; k <= nnodes_; ++k) {
      const Int label = nodes_(k, elem);
      auto at = std::lower_bound(by_label_.begin(), by_label_.end(), std::pair<Int, Int>{label, 0});
      for (; at != by_label_.end() && at->first == label; ++at) slots.push_back(at->second);
    }
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    return slots;
  }

  bool shares_label(Int a, Int b) const {
    for (Int k = 1; k <= nnodes_; ++k)
      for (Int l = 1; l <= nnodes_; ++l)
        if (nodes_(k, a) == nodes_(l, b)) return true;
    return false;
  }

  View<const Real, 3> coords_;
  MatView<const Int> nodes_;
  Int nnodes_, nelem_;
  Real scale_;
  std::vector<std::pair<Int, Int>> by_label_;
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
  const Real scale = coordinate_scale(nodalcoords, ncoords);
  if (!std::isfinite(scale)) {
    record_error(kError, "Nodal coordinates that are not finite numbers in GetNodalPatch.");
    return;
  }
  // A tolerance that is not finite would take every point or none as near.
  if (!finite_inputs({{tolerance, 1, "tolerance"}}, "GetNodalPatch")) return;
  // Rings beyond the number of elements reach no further node.
  const Int levels = static_cast<Int>(std::min<Long>(std::max(opt(ntree, 1), 1), Long{std::max(*nelem, 1)} + 1));
  PatchSearch search(nodalcoords, elemnodes, std::max<Int>(*nnodes, 0), *nelem, scale, levels > 1);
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
  // A coordinate or tolerance that is not finite would match no node, or every one, in silence.
  if (!finite_inputs({{patchcoords, Long{dim} * np, "patchcoords"},
                      {refcoords, Long{dim} * nn * ne, "refcoords"},
                      {tolerance, 1, "tolerance"}},
                     "GetDataFromPatch"))
    return;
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
