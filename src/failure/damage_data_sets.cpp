#include "failure/damage_data_sets.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "core/allocatable.hpp"
#include "core/allocation.hpp"
#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/records/impact.hpp"
#include "core/records/material.hpp"
#include "core/records/section.hpp"
#include "core/small_matrix.hpp"
#include "delamination/delamination_search.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/coordinates.hpp"
#include "numerics/shapes.hpp"

namespace qw {

namespace {

namespace dd = damagedata;
namespace sd = sectiondata;
namespace bd = bukdata;

constexpr Int kEllipse = 1;           // the ellipse, as point-in-shape code and as delamination shape code
constexpr Int kDelamination = 4;      // damage kind of the ply interfaces
constexpr Int kCore = 5;
constexpr Int kMinPolygonValues = 6;  // five values or fewer are no polygon
constexpr Logical kNoSkip = 0;

// True when `a` is allocated and holds at least `wanted` entries along each axis.
bool covers(const AllocatableBase& a, std::initializer_list<Int> wanted) {
  if (!a.allocated()) return false;
  int k = 0;
  for (Int w : wanted)
    if (a.extent(k++) < w) return false;
  return true;
}

// Calls f(position in the block, position in a) for every element of the
// leading block a(1:n1, ..., 1:nR), in column order.
template <int R, class F>
void for_each_in_block(const AllocatableBase& a, const std::array<Int, R>& n, F&& f) {
  std::size_t total = 1;
  for (Int e : n) total *= static_cast<std::size_t>(std::max<Int>(e, 0));
  for (std::size_t block = 0; block < total; ++block) {
    std::size_t rest = block, at = 0, stride = 1;
    for (int k = 0; k < R; ++k) {
      const auto e = static_cast<std::size_t>(n[k]);
      at += (rest % e) * stride;
      rest /= e;
      stride *= static_cast<std::size_t>(a.extent(k));
    }
    f(block, at);
  }
}

// The leading block of a record array as a contiguous column-major copy; the
// caller has made sure that the array holds it.
template <class T, int R>
std::vector<T> gather(const Allocatable<T, R>& a, const std::array<Int, R>& n) {
  std::vector<T> block;
  for_each_in_block<R>(a, n, [&](std::size_t, std::size_t at) { block.push_back(a.data()[at]); });
  return block;
}

template <class T, int R>
void scatter(const std::vector<T>& block, const Allocatable<T, R>& a, const std::array<Int, R>& n) {
  for_each_in_block<R>(a, n, [&](std::size_t i, std::size_t at) { a.data()[at] = block[i]; });
}

// refcos with its x and y columns turned about its z column by plyangle
// degrees; the third column is the z column, or with cross_normal the cross
// product of the turned columns (the same for an orthonormal refcos).
Mat<3> ply_axes(const Real* refcos, Real plyangle, bool cross_normal) {
  const auto ref = mat(refcos, 3, 3);
  const Real* normal = &ref(1, 3);
  Mat<3> axes;
  CoordinateRotation(normal, &ref(1, 1), &axes(1, 1), &plyangle);
  CoordinateRotation(normal, &ref(1, 2), &axes(1, 2), &plyangle);
  if (cross_normal) CrossProduct(&axes(1, 1), &axes(1, 2), &axes(1, 3));
  else std::copy_n(normal, 3, &axes(1, 3));
  return axes;
}

// The angle of a site: the last value of its dmgplane column before the
// first unset entry (-huge). Entries 1 to 3 are the centre, so a column
// without a value past them has no angle: 0.
Real site_angle(Int site) {
  constexpr Int kFirstAngleRow = 4;
  const Int rows = dd::dmgplane.extent(0);
  Int last = rows;
  for (Int i = 1; i <= rows; ++i) {
    if (dd::dmgplane(i, site) == -kHuge) {
      last = i - 1;
      break;
    }
  }
  return last >= kFirstAngleRow ? dd::dmgplane(last, site) : 0.0;
}

Int interface_count() { return std::max<Int>(sd::nplies - 1, 0); }

// Whether the point lies in the zone of column `column` (a ply, or an
// interface for delaminations) of a kind and a site: PointInDamage in the
// ply axes `axes`, about the site's centre, turned by the site angle plus
// `zone_plyangle`, the point's ply `lay` selecting its polygon.
bool zone_holds(const Real* gpcoords, const Mat<3>& axes, Real zone_plyangle, const Allocatable<Real, 3>& zone,
                Int column, Int kind, Int site, Int lay) {
  const Real angle = site_angle(site);
  return PointInDamage(gpcoords, axes.data(), &dd::dmgplane(1, site), &angle, &zone_plyangle, &zone(1, column, site),
                       &zone(2, column, site), &kind, &site, &lay, &kNoSkip) != 0;
}

bool all_zero(const AllocatableBase& a) {
  const auto* p = static_cast<const Real*>(a.raw());
  return std::all_of(p, p + a.size(), [](Real v) { return v == 0.0; });
}

// Whether the buckling lists still have to be computed.
bool buckling_lists_missing() { return interface_count() >= 1 && all_zero(bd::bukrealdatalist); }

// Whether the records hold everything GetDamageFromDDS reads and writes for
// ply lay of section sec over nsites sites.
bool damage_records_hold(Int lay, Int sec, Int nsites) {
  if (!covers(dd::dmgplane, {3, nsites})) return false;
  for (const auto* zone : {&dd::generaldds, &dd::fiberdds, &dd::matrixdds, &dd::coredds})
    if (zone->allocated() && !covers(*zone, {2, lay, nsites})) return false;
  if (dd::dmgpoints.allocated()) {
    const Int top_kind = dd::coredds.allocated() ? kCore : dd::delamdds.allocated() ? kDelamination : 3;
    if (!covers(dd::dmgpoints, {0, lay, top_kind, nsites})) return false;
  }
  const Int interfaces = interface_count();
  if (!dd::delamdds.allocated() || interfaces == 0) return true;
  if (!covers(dd::delamdds, {3, interfaces, nsites}) || !covers(bd::bukrealdatalist, {2, interfaces, nsites, sec}) ||
      !covers(bd::bukintdatalist, {3, interfaces, nsites, sec}))
    return false;
  if (!buckling_lists_missing()) return true;
  const Int np = sd::nplies, ns = sd::nsec;
  return covers(sd::plyorientation, {np, ns}) && covers(sd::plythickness, {np, ns}) &&
         covers(materialdata::peprops, {9, np, ns}) && covers(materialdata::matidlist, {np, ns}) &&
         covers(sd::xcstrength, {ns}) && covers(bd::bukrealdatalist, {12, interfaces, nsites, ns}) &&
         covers(bd::bukintdatalist, {4, interfaces, nsites, ns});
}

// The buckling lists of every site and section, from elliptical delaminations
// whose initial orientation is the angle of the interface's lower ply in the
// section searched: one rule for every site, so that a site's lists (and the
// damage of a point in its zones) do not depend on its place among the sites.
// The zones keep the orientation their interface has in the first section.
// The search runs on copies in its own layout (nine elastic constants per
// ply: those of the first temperature).
void compute_buckling_lists(Int nsites) {
  const Int np = sd::nplies, ns = sd::nsec, interfaces = interface_count();
  for (Int s = 1; s <= nsites; ++s)
    for (Int i = 1; i <= interfaces; ++i) dd::delamdds(3, i, s) = sd::plyorientation(i, 1);

  const std::vector<Int> plydelamshape(static_cast<std::size_t>(interfaces) * static_cast<std::size_t>(nsites),
                                       kEllipse);
  const auto delam = gather<Real, 3>(dd::delamdds, {3, interfaces, nsites});
  const auto strength = gather<Real, 1>(sd::xcstrength, {ns});
  const auto elastic = gather<Real, 3>(materialdata::peprops, {9, np, ns});
  const auto angles = gather<Real, 2>(sd::plyorientation, {np, ns});
  const auto thickness = gather<Real, 2>(sd::plythickness, {np, ns});
  const auto plies = gather<Int, 2>(materialdata::matidlist, {np, ns});
  const std::array<Int, 4> reals_shape = {12, interfaces, nsites, ns}, ints_shape = {4, interfaces, nsites, ns};
  std::vector<Real> reals(static_cast<std::size_t>(12 * interfaces) * static_cast<std::size_t>(nsites) *
                          static_cast<std::size_t>(ns));
  std::vector<Int> ints(static_cast<std::size_t>(4 * interfaces) * static_cast<std::size_t>(nsites) *
                        static_cast<std::size_t>(ns));
  GetBukDataAlongLowerPlies(reals.data(), ints.data(), delam.data(), plydelamshape.data(), strength.data(),
                            elastic.data(), angles.data(), thickness.data(), plies.data(), &nsites, &np, &ns,
                            nullptr);
  scatter<Real, 4>(reals, bd::bukrealdatalist, reals_shape);
  scatter<Int, 4>(ints, bd::bukintdatalist, ints_shape);
}

}  // namespace

Logical PointInDamage(const Real* point, const Real* dmgcos, const Real* dmgorigin, const Real* dmgangle,
                      const Real* plyangle, const Real* a, const Real* b, const Int* modeid, const Int* dmgid,
                      const Int* layid, const Logical* skip) {
  if (truth(skip, false)) return 0;
  // A position, frame, angle or semi-axis that is not finite leaves no answer.
  if (!finite_inputs({{point, 3, "point"}, {dmgcos, 9, "dmgcos"}, {dmgorigin, 3, "dmgorigin"},
                      {dmgangle, 1, "dmgangle"}, {plyangle, 1, "plyangle"}, {a, 1, "a"}, {b, 1, "b"}},
                     "PointInDamage"))
    return 0;
  if (dd::dmgpoints.allocated()) {
    const Int lay = *layid, kind = *modeid, site = *dmgid;
    if (lay < 1 || kind < 1 || site < 1 || !covers(dd::dmgpoints, {0, lay, kind, site})) {
      record_error(kError, "Unsupported ply, kind or site in PointInDamage", {}, {lay, site});
      return 0;
    }
    const Int nvalues = dd::dmgpoints.extent(0);
    Int n = 0;
    while (n < nvalues && dd::dmgpoints(n + 1, lay, kind, site) != kHuge) ++n;
    if (n >= kMinPolygonValues) {
      // Vertex j is the second and third value of triplet j.
      const Int nvertices = n / 3;
      std::vector<Real> xypairs(2 * static_cast<std::size_t>(nvertices));
      for (Int j = 1; j <= nvertices; ++j) {
        xypairs[j - 1] = dd::dmgpoints(3 * j - 1, lay, kind, site);
        xypairs[nvertices + j - 1] = dd::dmgpoints(3 * j, lay, kind, site);
      }
      return ProjectedPointInPolygon(point, xypairs.data(), dmgangle, dmgorigin, dmgcos, &nvertices);
    }
  }
  const Real theta = *dmgangle + *plyangle;
  return ProjectedPointInShape(point, a, b, &theta, dmgorigin, dmgcos, &kEllipse);
}

void getextentofprojecteddamage(Real* halfaxis, const Real* gpcoords, const Real* refcoords, const Real* refcos,
                                const Real* theta, const Real* mdmg) {
  // A refusal leaves the half-axes as they came.
  if (!finite_input(mdmg, "mdmg", "getextentofprojecteddamage")) return;
  if (!(*mdmg >= 1.0)) return;
  if (!finite_inputs({{halfaxis, 2, "halfaxis"}, {gpcoords, 3, "gpcoords"}, {refcoords, 3, "refcoords"},
                      {refcos, 9, "refcos"}, {theta, 1, "theta"}},
                     "getextentofprojecteddamage"))
    return;
  Vec<2> xy;
  GetPointOnXYPlane(xy.data(), gpcoords, refcoords, refcos, theta);
  const auto half = vec(halfaxis, 2);
  for (int i = 1; i <= 2; ++i) half(i) = std::max(half(i), std::abs(xy(i)));
}

void UpdateDDS(Int* ierror, const Real* sdv, const Real* gpcoords, const Real* refcoords, const Real* refcos,
               const Int* ilay, const Int* isec, const Int* idmg) {
  *ierror = 0;
  const Int lay = *ilay, sec = *isec, site = *idmg;
  if (lay < 1 || sec < 1 || !covers(sd::plyorientation, {lay, sec})) {
    record_error(kError, "Unsupported ply or section index in UpdateDDS", {}, {lay, sec});
    return;
  }
  const Real plyangle = sd::plyorientation(lay, sec);
  const auto axes = ply_axes(refcos, plyangle, true);
  if (!dd::damagedds.allocated()) allocatedamagedata(ierror, &sd::nplies, &sd::nsec, &dd::ndmg);

  // Kinds 1 to 5; the top ply has no interface above it.
  Allocatable<Real, 3>* const zones[] = {&dd::generaldds, &dd::fiberdds, &dd::matrixdds, &dd::delamdds,
                                         &dd::coredds};
  const auto kept = [&](int k) { return k + 1 != kDelamination || lay < sd::nplies; };
  bool fits = site >= 1 && covers(dd::dmgplane, {0, site});
  for (int k = 0; k < 5 && fits; ++k) fits = !kept(k) || covers(*zones[k], {2, lay, site});
  if (!fits) {
    record_error(kError, "Damage records too small for the ply or site in UpdateDDS", {}, {lay, site});
    return;
  }
  // The half-axes in the axes in which GetDamageFromDDS tests the site's
  // zones: the ply axes turned by the site angle plus the ply angle.
  const Real theta = site_angle(site) + plyangle;
  for (int k = 0; k < 5; ++k) {
    if (!kept(k)) continue;
    Allocatable<Real, 3>& zone = *zones[k];
    Vec<2> half{{zone(1, lay, site), zone(2, lay, site)}};
    getextentofprojecteddamage(half.data(), gpcoords, refcoords, axes.data(), &theta, &sdv[k]);
    zone(1, lay, site) = half(1);
    zone(2, lay, site) = half(2);
  }
}

void GrowDamageSites(Int* ierror, const Real* sdv, const Real* gpcoords, const Real* refcos, const Int* ilay,
                     const Int* isec) {
  *ierror = 0;
  const Int lay = *ilay, sec = *isec;
  if (lay < 1 || sec < 1 || !covers(sd::plyorientation, {lay, sec})) {
    record_error(kError, "Unsupported ply or section index in GrowDamageSites", {}, {lay, sec});
    return;
  }
  if (!dd::damagedds.allocated()) allocatedamagedata(ierror, &sd::nplies, &sd::nsec, &dd::ndmg);
  const Int nsites = dd::ndmg;
  if (nsites < 1 || !covers(dd::dmgplane, {3, nsites})) {
    record_error(kError, "Damage records too small for the sites in GrowDamageSites", {}, {nsites, lay});
    return;
  }
  // Only finite positions and frames take part: a site is chosen by a distance.
  if (!finite_inputs({{gpcoords, 3, "gpcoords"}, {refcos, 9, "refcos"}}, "GrowDamageSites")) return;

  const Real plyangle = sd::plyorientation(lay, sec);
  const auto axes = ply_axes(refcos, plyangle, false);
  const Allocatable<Real, 3>* const zones[] = {&dd::generaldds, &dd::fiberdds, &dd::matrixdds, &dd::delamdds,
                                               &dd::coredds};
  // Whether a zone of kind k of the site holds the point, tested as
  // GetDamageFromDDS tests it; a zone the records do not hold holds nothing.
  const auto holds_point = [&](Int kind, Int site) {
    const auto& zone = *zones[kind - 1];
    if (kind == kDelamination && lay >= sd::nplies) return false;
    if (!covers(zone, {2, lay, site})) return false;
    if (dd::dmgpoints.allocated() && !covers(dd::dmgpoints, {0, lay, kind, site})) return false;
    return zone_holds(gpcoords, axes, plyangle, zone, lay, kind, site, lay);
  };
  // The kinds that grow: failed, and outside every zone of their kind.
  Vec<5> grown;
  bool any = false;
  for (Int kind = 1; kind <= 5; ++kind) {
    if (!(sdv[kind - 1] >= 1.0)) continue;
    bool held = false;
    for (Int site = 1; site <= nsites && !held; ++site) held = holds_point(kind, site);
    if (held) continue;
    grown(kind) = sdv[kind - 1];
    any = true;
  }
  if (!any) return;
  // They grow the site whose centre lies nearest the point in the ply plane
  // (the lower site number of two alike); a site without a centre (an entry
  // unset) is not grown.
  Int nearest = 0;
  Real best = 0.0;
  const Real flat = 0.0;
  for (Int site = 1; site <= nsites; ++site) {
    const Real* centre = &dd::dmgplane(1, site);
    if (std::any_of(centre, centre + 3, [](Real v) { return v == -kHuge; })) continue;
    Vec<2> xy;
    GetPointOnXYPlane(xy.data(), gpcoords, centre, axes.data(), &flat);
    const Real distance = std::hypot(xy(1), xy(2));
    if (nearest == 0 || distance < best) {
      nearest = site;
      best = distance;
    }
  }
  if (nearest == 0) return;
  const Vec<3> centre{{dd::dmgplane(1, nearest), dd::dmgplane(2, nearest), dd::dmgplane(3, nearest)}};
  UpdateDDS(ierror, grown.data(), gpcoords, centre.data(), refcos, ilay, isec, &nearest);
}

void GetDamageFromDDS(Real* sdv, const Real* gpcoords, const Real* refcos, const Int* ilay, const Int* isec) {
  const Int nsites = dd::ndmg;
  if (nsites < 1) return;
  const Int lay = *ilay, sec = *isec;
  if (lay < 1 || sec < 1 || !covers(sd::plyorientation, {lay, sec})) {
    record_error(kError, "Unsupported ply or section index in GetDamageFromDDS", {}, {lay, sec});
    return;
  }
  // A refusal leaves the state as it came.
  // The flags are raised by max and the knock-down factor lowered by min: an
  // infinite or NaN entry of those would come back plausible.
  static constexpr Long kStateRead[] = {1, 2, 3, 4, 5, 6, 12};
  if (!finite_inputs({{gpcoords, 3, "gpcoords"}, {refcos, 9, "refcos"}}, "GetDamageFromDDS") ||
      !finite_entries(sdv, kStateRead, "sdv", "GetDamageFromDDS"))
    return;
  if (!damage_records_hold(lay, sec, nsites)) {
    record_error(kError, "Damage records too small for the ply or section in GetDamageFromDDS", {}, {lay, sec});
    return;
  }

  const Real plyangle = sd::plyorientation(lay, sec);
  const auto axes = ply_axes(refcos, plyangle, false);
  const auto state = vec(sdv, 12);   // flags 1-6, knock-down factor 12
  auto flags = Vec<6>::from(sdv);
  // The knock-down of the point: that of its own site's buckling zone (the
  // last interface whose zone holds the point), the lowest of these where
  // the zones of several sites hold it, so that the order of the sites does
  // not count; without any such zone the value that came.
  bool buckles = false;
  Real knockdown = state(12);
  Real cap = state(12);

  const Allocatable<Real, 3>* const ply_zones[] = {&dd::generaldds, &dd::fiberdds, &dd::matrixdds};
  const Int interfaces = interface_count();

  for (Int site = 1; site <= nsites; ++site) {
    for (Int kind = 1; kind <= 3; ++kind) {
      const auto& zone = *ply_zones[kind - 1];
      if (zone.allocated() && zone_holds(gpcoords, axes, plyangle, zone, lay, kind, site, lay)) flags(kind) = 1.0;
    }
    if (dd::delamdds.allocated()) {
      if (buckling_lists_missing()) compute_buckling_lists(nsites);
      cap = 1.0;
      bool site_buckles = false;
      Real site_knockdown = 0.0;
      for (Int i = 1; i <= interfaces; ++i) {
        if (i == lay && zone_holds(gpcoords, axes, plyangle, dd::delamdds, i, kDelamination, site, lay)) flags(4) = 1.0;
        // The ply lies in the sublaminate that buckles over interface i.
        if (bd::bukintdatalist(2, i, site, sec) > lay || lay > bd::bukintdatalist(3, i, site, sec)) continue;
        const Int governing = bd::bukintdatalist(1, i, site, sec);
        if (governing < 1 || governing > dd::delamdds.extent(1) || governing > sd::plyorientation.extent(0)) {
          record_error(kError, "Unsupported interface in the buckling list in GetDamageFromDDS", {},
                       {governing, site});
          continue;
        }
        if (zone_holds(gpcoords, axes, sd::plyorientation(governing, sec), dd::delamdds, governing,
                       kDelamination, site, lay)) {
          flags(6) = 1.0;
          site_buckles = true;
          site_knockdown = bd::bukrealdatalist(2, i, site, sec);
        }
      }
      if (site_buckles) knockdown = buckles ? std::min(knockdown, site_knockdown) : site_knockdown;
      buckles = buckles || site_buckles;
    }
    if (dd::coredds.allocated() && zone_holds(gpcoords, axes, plyangle, dd::coredds, lay, kCore, site, lay))
      flags(5) = 1.0;
  }

  for (int j = 1; j <= 6; ++j) state(j) = std::max(state(j), flags(j));
  state(12) = std::min(knockdown, cap);
}

}  // namespace qw
