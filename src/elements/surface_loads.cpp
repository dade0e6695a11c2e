#include "elements/surface_loads.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/records/impact.hpp"
#include "core/records/impactor_column.hpp"
#include "core/records/job.hpp"
#include "core/records/section.hpp"
#include "elements/element_index.hpp"
#include "numerics/coordinates.hpp"
#include "numerics/plane_geometry.hpp"
#include "numerics/shapes.hpp"

namespace qw {
namespace {

constexpr Real kNegligible = 1e-10;                      // direction components treated as 0
constexpr Real kTiny = 2.2250738585072014e-308;          // smallest normal double
constexpr Real kPointLoadArea = 2.5e-7;                  // square of side 0.0005

bool contains(std::string_view name, std::string_view keyword) { return name.find(keyword) != std::string_view::npos; }

Real clean(Real v) { return std::abs(v) <= kNegligible ? 0.0 : v; }

// Global axis (1..3) of the largest absolute component of a direction (the first on a tie).
Int dominant_axis(const Real* v) {
  Int axis = 1;
  for (Int i = 2; i <= 3; ++i)
    if (std::abs(v[i - 1]) > std::abs(v[axis - 1])) axis = i;
  return axis;
}

// Distance between two points seen in the plane of two global axes.
Real planar_distance(const Real* p, const Real* q, Int axis1, Int axis2) {
  const Real a[2] = {p[axis1 - 1], p[axis2 - 1]};
  const Real b[2] = {q[axis1 - 1], q[axis2 - 1]};
  const Real flat = 0.0;
  const Int two = 2;
  return EffectiveArcLength(a, b, &flat, &two);
}

// Step kind of solver step kstep; false (with the error recorded) when the step has none.
bool step_kind(Int kstep, Int& kind) {
  const auto& steps = jobdata::stepid;
  if (!steps.allocated() || kstep < 1 || kstep > steps.extent(0)) {
    record_error(kError, "No step kind for the step of dsload,", " the step list does not hold it.", {kstep, 0});
    return false;
  }
  kind = steps(kstep);
  return true;
}

// Whether the element's kind turns the traction around (continuum shells and
// solids); false when the element is not listed. `known` turns false when the
// element lists disagree in length.
bool reversed_element(Int noel, bool& known) {
  known = true;
  const auto& kinds = elementdata::elemkind;
  if (!kinds.allocated() || noel <= 0) return false;
  const Int i = ElementSlotOfLabel(noel);
  if (i == 0) return false;
  if (i > kinds.extent(0)) {
    record_error(kError, "Element kind missing for a listed element,", " the element lists disagree.", {noel, 0});
    known = false;
    return false;
  }
  const Int kind = kinds(i);
  return kind == 9 || kind == 10 || kind == 11;
}

// Whether the values that dsload reads in a step of `kind` are finite; records
// the first that is not. A coordinate, cosine or impactor value that is not
// finite would make the tracked distances NaN, and no later point could then
// become the nearest. The load kind, footprint rows, force and radius are read
// in loading steps only.
bool finite_load_inputs(Int kind, const Real* coords, const Real* dircos, const Real* cprops, const Real* dprops,
                        Int nimp) {
  if (!finite_inputs({{coords, 3, "coords"}, {dircos, 9, "dircos"}}, "dsload")) return false;
  const bool loading = kind == 2 || kind == 3;
  static constexpr Long kTracked[] = {2, 3, 4, 5, 6, 7}, kLoaded[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  static constexpr Long kImpactor[] = {impactor::kForce, impactor::kRadius};
  for (Long i = 0; i < nimp; ++i) {
    if (!finite_entries(dprops + 12 * i, loading ? std::span<const Long>(kLoaded) : kTracked, "dprops", "dsload"))
      return false;
    if (loading && !finite_entries(cprops + impactor::kRows * i, kImpactor, "cprops", "dsload")) return false;
  }
  return true;
}

}  // namespace

Int GetLoadKind(const char* sname, TextLen sname_len) {
  static constexpr std::string_view keywords[] = {"POINT", "UNIFORM", "PYRAMIDAL", "PARABOLIC", "HERTZIAN",
                                                  "AUTOMATIC", "SINE", "COSINE", "EDGE"};
  const std::string_view name(sname, sname_len);
  Int kind = 0;
  for (Int i = 1; i <= 9; ++i)
    if (contains(name, keywords[i - 1])) kind = i;  // the last keyword found wins
  return kind;
}

Real GetSymmetryFactor(const char* sname, TextLen sname_len) {
  const std::string_view name(sname, sname_len);
  Real factor = 1.0;
  for (std::string_view half : {"SYMX", "SYMY", "SYM2"})
    if (contains(name, half)) factor *= 0.5;
  if (contains(name, "SYM4")) factor *= 0.25;
  return factor;
}

void dsload(Real* alpha, Real* t_user, const Int* kstep, const Real* coords, const Real* dircos, const Real* cprops,
            Real* dprops, const Int* nimp, const Int* elemid) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  *alpha = 0.0;
  std::fill(t_user, t_user + 3, 0.0);
  Int kind = 0;
  if (!step_kind(*kstep, kind)) return;
  if (!finite_load_inputs(kind, coords, dircos, cprops, dprops, *nimp)) return;

  auto cosines = mat(dircos, 3, 3);
  const Real* raxis_dir = &cosines(1, 1);
  const Real* saxis_dir = &cosines(1, 2);
  const Real* normal = &cosines(1, 3);
  const Int raxis = dominant_axis(raxis_dir), saxis = dominant_axis(saxis_dir), naxis = dominant_axis(normal);
  CoordinateReflection(raxis_dir, saxis_dir, normal, t_user);
  for (Int i = 0; i < 3; ++i) t_user[i] = clean(t_user[i]);
  const Int noel = opt(elemid, 0);
  const Real label = static_cast<Real>(noel);

  auto c = mat(cprops, impactor::kRows, *nimp);
  auto d = mat(dprops, 12, *nimp);
  const bool tracking = kind == 0 || kind == 2 || kind == 3;
  const bool loading = kind == 2 || kind == 3;
  const Real unturned = 0.0;
  for (Int i = 1; i <= *nimp; ++i) {
    const Real* impactor = &d(2, i);
    Real point_rs[2], impactor_rs[2];
    GetPointOnXYPlane(point_rs, coords, impactor, dircos, &unturned);
    GetPointOnXYPlane(impactor_rs, impactor, impactor, dircos, &unturned);
    const Real dr = point_rs[0] - impactor_rs[0], ds = point_rs[1] - impactor_rs[1];
    const Real rho = std::hypot(dr, ds);

    const Real nearest_on_entry = d(6, i), farthest_on_entry = d(7, i);
    if (d(5, i) == 0.0) d(5, i) = label;
    if (d(6, i) == 0.0) d(6, i) = rho;
    if (d(7, i) == 0.0) d(7, i) = rho;

    if (tracking) {
      const Real along_r = planar_distance(coords, impactor, raxis, naxis);
      const Real along_s = planar_distance(coords, impactor, saxis, naxis);
      if (nearest_on_entry >= rho) {  // the nearest load point so far
        d(7, i) = rho;
        d(5, i) = label;
        d(6, i) = rho;
        d(8, i) = along_r;
        d(9, i) = along_s;
      } else if (label == d(5, i) && (d(6, i) == d(7, i) || farthest_on_entry <= rho)) {
        d(7, i) = rho;
        d(10, i) = along_r;
        d(11, i) = along_s;
      }
    }

    const Real force = c(impactor::kForce, i);
    if (!loading || force == 0.0) continue;
    const Real rl = d(8, i) + d(10, i), sl = d(9, i) + d(11, i);
    const Real radius = c(impactor::kRadius, i);
    const bool in_footprint = std::abs(dr) <= rl && std::abs(ds) <= sl;
    const Real r = point_rs[0], s = point_rs[1], r0 = impactor_rs[0], s0 = impactor_rs[1];
    switch (static_cast<Int>(std::lround(d(1, i)))) {
      case kLoadAutomatic:
        if (radius >= rho && radius > std::max(rl, sl))
          *alpha += HertzianSurfaceLoad(&force, &r, &s, &r0, &s0, &radius, &radius);
        else if (in_footprint)
          *alpha += ParabolicSurfaceLoad(&force, &r, &s, &r0, &s0, &rl, &sl);
        break;
      case kLoadHertzian:
        if (radius >= rho && radius > d(6, i)) *alpha += HertzianSurfaceLoad(&force, &r, &s, &r0, &s0, &radius, &radius);
        break;
      case kLoadUniform:
        if (in_footprint) *alpha += UniformSurfaceLoad(&force, &rl, &sl);
        break;
      case kLoadPyramidal:
        if (in_footprint) *alpha += PyramidalSurfaceLoad(&force, &r, &s, &r0, &s0, &rl, &sl);
        break;
      case kLoadParabolic:
        if (in_footprint) *alpha += ParabolicSurfaceLoad(&force, &r, &s, &r0, &s0, &rl, &sl);
        break;
      case kLoadCosine:
        if (in_footprint) *alpha += CosineSurfaceLoad(&force, &r, &s, &r0, &s0, &rl, &sl);
        break;
      default:
        break;
    }
  }

  bool known = true;
  if (reversed_element(noel, known)) *alpha = -*alpha;
  if (!known) *alpha = 0.0;
}

void deload(Real* alpha, Real* t_user, const Int* /*kstep*/, const Int* /*kinc*/, const Real* /*time*/,
            const Int* /*noel*/, const Int* /*npt*/, const Real* /*coords*/, const Real* dircos, const Int* /*jltyp*/,
            const char* sname, const Real* cprops, const Real* /*dprops*/, const Int* nimp, TextLen sname_len) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  auto cosines = mat(dircos, 3, 3);
  for (Int i = 1; i <= 3; ++i) {
    const Real component = cosines(i, 3);
    t_user[i - 1] = std::abs(component) <= kNegligible ? 0.0 : -component;
  }
  *alpha = 0.0;

  const std::string_view name(sname, sname_len);
  const bool halved = contains(name, "SYMX") || contains(name, "SYMY") || contains(name, "SYM2");
  auto c = mat(cprops, impactor::kRows, *nimp);
  for (Int i = 1; i <= *nimp; ++i) {
    if (!contains(name, std::to_string(i))) continue;
    // The force spreads over twice the impactor's second dimension R2.
    const Real edge = std::clamp(2.0 * c(impactor::kDimensions + 1, i), kTiny, kHuge);
    // Each impactor's share is halved once on a symmetry plane.
    *alpha += (halved ? 0.5 : 1.0) * c(impactor::kForce, i) / edge;
  }
}

void cload(Real* f, Int* ldflag, const Real* cforce, const char* sname, TextLen sname_len) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  if (*ldflag == 0) {
    *ldflag = GetLoadKind(sname, sname_len);
    if (*ldflag == 0) {
      record_error(kError, "Warning: No valid load state detected in %S", {}, {0, 0}, {0.0, 0.0}, "LDFLAG");
      *f = 0.0;
      return;
    }
  }
  *f = 0.0;
  if (std::abs(*ldflag) == kLoadPoint && !(*ldflag == kLoadPoint && *cforce < 0.0)) *f = *cforce / kPointLoadArea;
  *f *= GetSymmetryFactor(sname, sname_len);
}

}  // namespace qw
