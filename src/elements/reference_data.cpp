/*
 * Carries per-element reference data for shells from a collection pass into the element and
 * section tables. GetElementRefOrientation appends to the lists of `ind` an element label, a
 * seven-value orientation record built from the ply angle and tdirect, and (element, section
 * point) pairs. GetElementReferenceData later fills elemreforientation and nsectionpoints from
 * those lists, builds the shell index, and releases the lists. GetABQElementOrientation and
 * GetSectionRefOrientation give signed angles between directions, in degrees and radians
 * respectively.
 */
#include "elements/reference_data.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/records/section.hpp"
#include "core/work_lists.hpp"
#include "elements/element_index.hpp"
#include "numerics/arithmetic_norms.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/coordinates.hpp"
#include "numerics/rotation.hpp"

namespace qw {

namespace {

constexpr Int kThree = 3;
constexpr Int kIntList = 0, kRealList = 1, kComplexList = 2;
// One record per element: the angle theta0 and two three-component directions.
constexpr Int kRecordSize = 7;  // (theta0, r1(3), r2(3))

// Element kinds that are no shells.
constexpr Int kNonShellKinds[] = {0, 6, 7, 9, 10, 11};

Real dot3(const Real* a, const Real* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Slot of `label` among the first nelem entries of elementdata.elemlist
// (first match), -1 when absent.
Int slot_of(Int label) {
  const Int slot = ElementSlotOfLabel(label);
  return slot >= 1 && slot <= elementdata::nelem ? slot : -1;
}

// Builds elemindices when it does not exist yet; the number of shell slots.
Int build_shell_indices() {
  namespace ed = elementdata;
  // Returns 0 when elemindices already exists or no kinds are known, so nshell is then 0.
  if (ed::elemindices.allocated() || !ed::elemkind.allocated()) return 0;
  const Int nelem = std::max(ed::nelem, 0);
  ed::elemindices.allocate(nelem);
  // Entries left at -1 are the ones SearchedSlots does not count for coordinates.
  for (Int j = 1; j <= nelem; ++j) ed::elemindices(j) = -1;
  const Int known = std::min(nelem, ed::elemkind.extent(0));
  Int nshell = 0;
  for (Int j = 1; j <= known; ++j) {
    const Int kind = ed::elemkind(j);
    // Shell slots are packed at the front in slot order; for kinds {1, 6, 3, 2} elemindices
    // becomes {1, 3, 4, -1} and nshell is 3.
    if (std::find(std::begin(kNonShellKinds), std::end(kNonShellKinds), kind) == std::end(kNonShellKinds))
      ed::elemindices(++nshell) = j;
  }
  // Without elemindices every slot from 1 to nelem is searched, which is the same set when all
  // slots are shells.
  if (nshell == nelem) ed::elemindices.release();  // every element counts
  return nshell;
}

void release_lists(Int ind) {
  for (Int flag : {kIntList, kRealList, kComplexList}) {
    Logical present = 0;
    GetAllocationStatus(&present, &ind, &flag);
    Int status = 0;
    if (present) DeallocateList(&ind, &flag, &status);
  }
}

// The size of a list raised to at least 1.
Int list_size(Int ind, Int flag) {
  // Raising the size to 1 keeps each copy buffer non-empty even for an empty list.
  return std::max(GetSizeOfList(&ind, &flag, nullptr, nullptr, nullptr), 1);
}

// Copies the lists into the tables; false when a list is missing.
bool fill_from_lists(Int ind) {
  namespace ed = elementdata;
  namespace sd = sectiondata;
  const Int ni = list_size(ind, kIntList), nr = list_size(ind, kRealList), nc = list_size(ind, kComplexList);
  const Int nelem = std::max(ed::nelem, 0);
  // One label per element slot; a shorter list leaves the fill label behind.
  std::vector<Int> labels(static_cast<std::size_t>(std::max(ni, nelem)), kIntFill);
  Int status = 0;
  GetCopyOfList(&ind, labels.data(), &ni, &status);
  if (status != 0) return false;
  // The records as a 7 x ni table; entries the real list does not hold stay at -1.
  std::vector<Real> records(static_cast<std::size_t>(std::max(nr, kRecordSize * ni)), -1.0);
  GetCopyOfList(&ind, records.data(), &nr, &status);
  if (status != 0) return false;

  std::vector<Int> pos(static_cast<std::size_t>(nelem));
  bool found = false;
  for (Int j = 1; j <= nelem; ++j) {
    pos[j - 1] = slot_of(labels[j - 1]);
    found = found || pos[j - 1] != -1;
  }
  // With no known label the tables keep the -1 fill written by the caller.
  if (!found) return true;

  const Int ncols = ed::elemreforientation.allocated() ? ed::elemreforientation.extent(1) : 0;
  // At most seven rows are copied, however tall the table is.
  const Int nrows = ed::elemreforientation.allocated() ? std::min(ed::elemreforientation.extent(0), kRecordSize) : 0;
  const auto table = mat(records.data(), kRecordSize, ni);
  for (Int j = 1; j <= nelem; ++j) {
    if (pos[j - 1] == -1) continue;
    const Int p = std::min(pos[j - 1], ni);
    if (p > ncols) continue;
    for (Int i = 1; i <= nrows; ++i) ed::elemreforientation(i, p) = table(i, p);
  }

  std::vector<Complex> pairs(static_cast<std::size_t>(nc));
  GetCopyOfList(&ind, pairs.data(), &nc, &status);
  if (status != 0) return false;
  if (!sd::nsectionpoints.allocated()) return true;
  const Int npoints = sd::nsectionpoints.extent(0);
  // Every covered slot starts at one section point, and the pairs below can only raise it.
  for (Int j = 1; j <= std::min(nelem, npoints); ++j) sd::nsectionpoints(j) = 1;
  for (const Complex& pair : pairs) {
    const Real label = std::trunc(pair.real()), point = std::trunc(pair.imag());
    // Free entries hold the largest double, which is no label.
    if (!(std::fabs(label) < 2147483648.0) || !(std::fabs(point) < 2147483648.0)) continue;
    const Int p = slot_of(static_cast<Int>(label));
    if (p < 1 || p > npoints) continue;
    // The largest point wins: pairs (5, 1), (5, 3), (5, 2) leave the slot of label 5 at 3.
    sd::nsectionpoints(p) = std::max(sd::nsectionpoints(p), static_cast<Int>(point));
  }
  return true;
}

}  // namespace

void GetElementRefOrientation(Int* istatus, const Int* ind, const Real* /*t*/, const Real* tdirect,
                              const Real* plyorientation, const Int* noel, const Int* kspt, const Int* layid,
                              const Int* secid, const Int* nplies, const Int* nsec, const Int* nextid) {
  *istatus = 0;
  // Only layer 1 appends the label and the orientation record.
  if (*layid == 1) {
    if (*secid < 1 || *secid > *nsec || *nplies < 1) {
      record_error(kError, "Section outside the ply orientation table.", {},
                   {*secid, *nsec});
      return;
    }
    const Int uniflag = 1;
    // The record is built and appended only when this append gives istatus 1.
    AppendScalar2List(ind, noel, &uniflag, istatus, nullptr, static_cast<const Int*>(nullptr));
    if (*istatus == 1) {
      const auto T = mat(tdirect, 3, 3);
      // The first row of the section's column, in degrees, becomes the fibre angle.
      const Real theta_p = mat(plyorientation, *nplies, *nsec)(1, *secid) * kDeg2Rad;
      // The fibre direction of the first ply turned into the element by the Euler angles of tdirect.
      Real x[3] = {std::cos(theta_p), std::sin(theta_p), 0.0}, euler[3], turned[3];
      GetEulerRotation(euler, tdirect);
      const Real axes[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
      // The fibre direction is turned about x, then y, then z, by the three Euler angles in turn.
      for (int k = 0; k < 3; ++k) {
        CoordinateRotation(axes[k], x, turned, &euler[k]);
        std::copy(turned, turned + 3, x);
      }
      const Real normal[3] = {T(1, 3), T(2, 3), T(3, 3)};
      Real p[3], q[3];
      // p is global X projected with the first two columns of tdirect, and q is the normal crossed
      // with p.
      CoordinateProjection(tdirect, tdirect + 3, axes[0], p, nullptr);
      CrossProduct(normal, p, q);
      const Real theta0 = GetABQElementOrientation(x, tdirect);
      const Real back = -theta0;
      Real record[kRecordSize];
      record[0] = theta0;
      // Both directions are turned about the element normal by -theta0 before they are stored.
      CoordinateRotation(normal, p, record + 1, &back);
      CoordinateRotation(normal, q, record + 4, &back);
      const Int nrecord = kRecordSize, once = 0;
      Int appended = 0;
      AppendArray2List(ind, record, &nrecord, &once, &appended, nullptr, static_cast<const Real*>(nullptr));
    }
  }
  // Whenever nextid is neither -1 nor 2, the (element, section point) pair is appended as a
  // complex value, whatever the layer.
  if (*nextid != -1 && *nextid != 2) {
    const Complex pair(static_cast<Real>(*noel), static_cast<Real>(*kspt));
    const Int uniflag = 1;
    AppendScalar2List(ind, &pair, &uniflag, istatus, nullptr, static_cast<const Complex*>(nullptr));
  }
}

void GetElementReferenceData(Int* nshell, Int* ierror, const Int* ind) {
  namespace ed = elementdata;
  namespace sd = sectiondata;
  *ierror = 0;
  *nshell = 0;
  // The lists are released on this path too.
  if (!ed::elemreforientation.allocated() || !sd::nsectionpoints.allocated()) {
    record_error(kError, "Element tables not allocated in GetElementReferenceData.");
    *ierror = -1;
    release_lists(*ind);  // as after every call: a later job must not find these labels
    return;
  }
  // Entries that no list fills read -1 afterwards.
  sd::nsectionpoints.fill(-1);
  ed::elemreforientation.fill(-1.0);
  *nshell = build_shell_indices();
  if (!fill_from_lists(*ind)) *ierror = -1;
  release_lists(*ind);
}

Real GetABQElementOrientation(const Real* rm, const Real* tdirect) {
  constexpr Real kX[3] = {1.0, 0.0, 0.0}, kY[3] = {0.0, 1.0, 0.0};
  Real px[3], py[3], towards_rm[3], towards_y[3];
  CoordinateProjection(tdirect, tdirect + 3, kX, px, nullptr);
  CoordinateProjection(tdirect, tdirect + 3, kY, py, nullptr);
  // The clamp below keeps rounding just outside [-1, 1] from making acos undefined.
  const Real cosine = dot3(px, rm) / (VectorNorm(px, &kThree) * VectorNorm(rm, &kThree));
  const Real angle = std::acos(std::clamp(cosine, -1.0, 1.0)) * kRad2Deg;
  CrossProduct(px, rm, towards_rm);
  CrossProduct(px, py, towards_y);
  // The sign is negative when px x rm points against px x py.
  return dot3(towards_rm, towards_y) < 0.0 ? -angle : angle;
}

void GetSectionRefOrientation(Real* theta, const Real* so, const Real* nvector, const Real* r12) {
  *theta = 0.0;
  // A direction that is not finite fails the tests below in silence: theta would be pi or 0.
  if (!finite_inputs({{so, 3, "so"}, {nvector, 3, "nvector"}, {r12, 3, "r12"}}, "GetSectionRefOrientation")) return;
  Real normal[3];
  CrossProduct(r12, so, normal);
  // Below 1e-8 the directions count as parallel and the angle is 0 or pi.
  if (VectorNorm(normal, &kThree) > 1e-8) {
    const Real cosine = dot3(so, r12) / (VectorNorm(so, &kThree) * VectorNorm(r12, &kThree));
    *theta = std::acos(std::min(1.0, cosine));
    // The angle is negated unless the normal points along nvector.
    if (!(dot3(normal, nvector) > 0.0)) *theta = -*theta;
  } else {
    *theta = dot3(so, r12) > 0.0 ? 0.0 : kPi;
  }
}

}  // namespace qw
