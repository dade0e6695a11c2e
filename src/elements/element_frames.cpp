#include "elements/element_frames.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/records/section.hpp"
#include "elements/reference_data.hpp"
#include "elements/shell_kinematics.hpp"
#include "elements/shell_shape.hpp"
#include "numerics/arithmetic_norms.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/coordinates.hpp"

namespace qw {

namespace {

constexpr Int kThree = 3;
constexpr Int kMaxNodes = 8;

// Natural positions of the nodes of the 6-node triangle and the 8-node quadrilateral.
constexpr Real kTria6Nodes[6][2] = {{0, 0}, {1, 0}, {0, 1}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}};
constexpr Real kQuad8Nodes[8][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};

struct Vec3 {
  Real v[3] = {0.0, 0.0, 0.0};
  Real& operator[](int i) { return v[i]; }
  Real operator[](int i) const { return v[i]; }
};

Vec3 cross(const Vec3& a, const Vec3& b) {
  Vec3 c;
  CrossProduct(a.v, b.v, c.v);
  return c;
}
Real norm(const Vec3& a) { return VectorNorm(a.v, &kThree); }
Vec3 unit(const Vec3& a) {
  const Real n = norm(a);
  return Vec3{{a[0] / n, a[1] / n, a[2] / n}};
}
Vec3 rotated(const Vec3& axis, const Vec3& p, Real degrees) {
  Vec3 out;
  CoordinateRotation(axis.v, p.v, out.v, &degrees);
  return out;
}
Vec3 node(const MatView<const Real>& on, Int i) { return Vec3{{on(i, 1), on(i, 2), on(i, 3)}}; }

// The tangents a1 = sum P N,xi and a2 = sum P N,eta of nodes on(8, 3) from nshape(inodes, 6).
void tangents(const Real* nshape, Int inodes, const MatView<const Real>& on, Vec3& a1, Vec3& a2) {
  const auto N = mat(nshape, inodes, 6);
  for (Int k = 1; k <= inodes; ++k)
    for (int c = 0; c < 3; ++c) {
      a1[c] += on(k, c + 1) * N(k, 2);
      a2[c] += on(k, c + 1) * N(k, 3);
    }
}

void set_rows(const MatView<Real>& T, const Vec3& r1, const Vec3& r2, const Vec3& r3) {
  for (Int j = 1; j <= 3; ++j) {
    T(1, j) = r1[j - 1];
    T(2, j) = r2[j - 1];
    T(3, j) = r3[j - 1];
  }
}

bool all_equal(const Real* first, const Real* last) {
  return std::all_of(first, last, [first](Real x) { return x == *first; });
}

// What keeps the frames of an element from being built.
enum class Fault { kNone, kNonFinite, kNonFiniteReference, kDegenerate };

Fault coordinates_fault(const MatView<const Real>& on, Int n) {
  for (Int i = 1; i <= n; ++i)
    for (Int c = 1; c <= 3; ++c)
      if (!std::isfinite(on(i, c))) return Fault::kNonFinite;
  return Fault::kNone;
}

// Tangents that span a plane: an element whose nodes coincide or lie on one
// line (or that folds over at the point) has none there, and no normal. The
// sine of the angle between them must exceed the spread that rounding of the
// node coordinates alone gives an element far from the origin.
constexpr Real kFlatSine = 1e-8;

bool spans_plane(const Vec3& a1, const Vec3& a2) {
  const Real area = norm(cross(a1, a2)), n1 = norm(a1), n2 = norm(a2);
  return std::isfinite(area) && std::isfinite(n1) && std::isfinite(n2) && area > kFlatSine * n1 * n2;
}

// One frame per node into frames(3, 3, 8), rows (x, y, e3); the first node
// (from 1) whose tangents span no plane, or 0.
Int nodal_frames(View<Real, 3>& frames, const MatView<const Real>& P, Int n) {
  for (Int i = 1; i <= n; ++i) {
    Real nshape[kMaxNodes * 6] = {};
    const Real* at = (n == 6 ? kTria6Nodes : kQuad8Nodes)[i - 1];
    ShellShapeMatrix(nshape, n, &at[0], &at[1]);
    Vec3 a1, a2;
    tangents(nshape, n, P, a1, a2);
    if (!spans_plane(a1, a2)) return i;
    const Vec3 e1 = unit(a1), e2 = unit(a2), e3 = unit(cross(a1, a2));
    const Vec3 b{{e1[0] + e2[0], e1[1] + e2[1], e1[2] + e2[2]}};
    const Vec3 c = cross(e3, b);
    const Real nb = norm(b), nc = norm(c);
    constexpr Real kHalfRoot2 = 0.7071067811865475;
    const Vec3 y{{(b[0] / nb + c[0] / nc) * kHalfRoot2, (b[1] / nb + c[1] / nc) * kHalfRoot2,
                  (b[2] / nb + c[2] / nc) * kHalfRoot2}};
    const Vec3 x = cross(y, e3);
    for (Int j = 1; j <= 3; ++j) {
      frames(1, j, i) = x[j - 1];
      frames(2, j, i) = y[j - 1];
      frames(3, j, i) = e3[j - 1];
    }
  }
  return 0;
}

// The element frame, its origin and curvatures of n = 6 or 8 nodes; nothing
// is written but the fault when the nodes give no frame.
Fault element_frame(Real* tcurv, Real* origin, Real* kappa, const MatView<const Real>& P, const Real* refdir,
                    Int n) {
  if (coordinates_fault(P, n) != Fault::kNone) return Fault::kNonFinite;
  if (!std::all_of(refdir, refdir + 7, [](Real x) { return std::isfinite(x); })) return Fault::kNonFiniteReference;
  Real nshape[kMaxNodes * 6] = {};
  const Real centre = 0.0;
  ShellShapeMatrix(nshape, n, &centre, &centre);
  Vec3 a1, a2, o;
  tangents(nshape, n, P, a1, a2);
  if (!spans_plane(a1, a2)) return Fault::kDegenerate;
  const Vec3 e1 = unit(a1), e2 = unit(a2), e3 = unit(cross(a1, a2));
  Real frame[9];
  const auto T = mat(frame, 3, 3);
  if (n == 8) {
    for (Int i = 1; i <= 4; ++i)
      for (int c = 0; c < 3; ++c) o[c] += 0.25 * P(i, c + 1);
    // Axes at -45 and +45 degrees from the bisector of the xi and eta directions.
    const Real alpha = std::acos(e1[0] * e2[0] + e1[1] * e2[1] + e1[2] * e2[2]);
    const Real psi = (0.25 * kPi - 0.5 * alpha) * (-kRad2Deg);
    const Vec3 g1 = rotated(e3, e1, psi);
    set_rows(T, g1, cross(e3, g1), e3);
  } else {
    auto dist = [&](Int a, Int b) {
      const Vec3 pa = node(P, a), pb = node(P, b);
      return norm(Vec3{{pa[0] - pb[0], pa[1] - pb[1], pa[2] - pb[2]}});
    };
    const Real opposite[3] = {dist(2, 3), dist(1, 3), dist(1, 2)};
    const Int m = static_cast<Int>(std::max_element(opposite, opposite + 3) - opposite) + 1;
    o = node(P, m);
    set_rows(T, e1, e2, e3);
  }
  const Vec3 first{{T(1, 1), T(1, 2), T(1, 3)}};
  // The reference direction more nearly parallel to the turned first axis (r2 on a tie).
  const Vec3 c = rotated(e3, first, refdir[0]);
  const Vec3 r1{{refdir[1], refdir[2], refdir[3]}}, r2{{refdir[4], refdir[5], refdir[6]}};
  const Vec3& reference = norm(cross(c, r1)) < norm(cross(c, r2)) ? r1 : r2;
  const Vec3 p1 = node(P, 1), p2 = node(P, 2);
  const Vec3 edge{{p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]}};
  Real beta = 0.0;
  GetSectionRefOrientation(&beta, reference.v, e3.v, edge.v);
  // Node coordinates in the frame, one node per row.
  Real local[kMaxNodes * 3];
  auto Q = mat(local, n, 3);
  for (Int i = 1; i <= n; ++i) {
    const Vec3 d{{P(i, 1) - o[0], P(i, 2) - o[1], P(i, 3) - o[2]}};
    for (Int r = 1; r <= 3; ++r) Q(i, r) = T(r, 1) * d[0] + T(r, 2) * d[1] + T(r, 3) * d[2];
  }
  Real delta = 0.0;
  GetCurvatures(&delta, kappa, nshape, local, &n);
  const Real phi = delta != 0.0 ? delta * kRad2Deg : (beta != 0.0 ? beta * kRad2Deg : 0.0);
  const Vec3 h = rotated(e3, first, phi);
  set_rows(mat(tcurv, 3, 3), h, cross(e3, h), e3);
  std::copy(o.v, o.v + 3, origin);
  return Fault::kNone;
}

// The frames of one element with n nodes: nodal frames ti(3, 3, 8), element
// frame, origin and curvatures. On a fault all of them are zero.
Fault element_frames(Real* ti, Real* tcurv, Real* origin, Real* kappa, const MatView<const Real>& P,
                     const Real* refdir, Int n) {
  std::fill(ti, ti + 9 * kMaxNodes, 0.0);
  View<Real, 3> frames(ti, 3, 3, kMaxNodes);
  Fault fault = coordinates_fault(P, n);
  if (fault == Fault::kNone && nodal_frames(frames, P, n) != 0) fault = Fault::kDegenerate;
  if (fault == Fault::kNone) fault = element_frame(tcurv, origin, kappa, P, refdir, n);
  if (fault != Fault::kNone) {
    std::fill(ti, ti + 9 * kMaxNodes, 0.0);
    std::fill(tcurv, tcurv + 9, 0.0);
    std::fill(origin, origin + 3, 0.0);
    kappa[0] = kappa[1] = 0.0;
  }
  return fault;
}

}  // namespace

void GetNodalShape(Real* nshape, const Int* locnode, const Int* inodes) {
  if (*inodes != 6 && *inodes != 8) {
    record_error(kSevere, "Unknown or invalid number of nodes");
    return;
  }
  if (*locnode < 1 || *locnode > *inodes) {
    record_error(kError, "Local node outside the element in GetNodalShape.", {}, {*locnode, *inodes});
    return;
  }
  const Real* at = (*inodes == 6 ? kTria6Nodes : kQuad8Nodes)[*locnode - 1];
  ShellShapeMatrix(nshape, *inodes, &at[0], &at[1]);
}

void GetNodalTransformation(Real* ti, const Real* on, const Int* inodes) {
  std::fill(ti, ti + 9 * kMaxNodes, 0.0);
  const Int n = *inodes;
  if (n != 6 && n != 8) {
    record_error(kSevere, "Unknown or invalid number of nodes");
    return;
  }
  View<Real, 3> frames(ti, 3, 3, kMaxNodes);
  const auto P = mat(on, kMaxNodes, 3);
  if (coordinates_fault(P, n) != Fault::kNone) {
    record_error(kError, "Non-finite node coordinates in GetNodalTransformation.");
    return;
  }
  if (const Int bad = nodal_frames(frames, P, n); bad != 0) {
    std::fill(ti, ti + 9 * kMaxNodes, 0.0);
    record_error(kError, "Degenerate element geometry at node " + std::to_string(bad),
                 " in GetNodalTransformation.", {bad, 0});
  }
}

void GetElementTransformation(Real* tcurv, Real* origin, Real* kappa, const Real* on, const Real* refdir,
                              const Int* inodes) {
  std::fill(tcurv, tcurv + 9, 0.0);
  std::fill(origin, origin + 3, 0.0);
  kappa[0] = kappa[1] = 0.0;
  const Int n = *inodes;
  if (n != 6 && n != 8) {
    // Nothing of the frame can be built from a zero shape.
    record_error(kSevere, "Unknown or unsupported element type.");
    return;
  }
  switch (element_frame(tcurv, origin, kappa, mat(on, kMaxNodes, 3), refdir, n)) {
    case Fault::kNonFinite:
      record_error(kError, "Non-finite node coordinates in GetElementTransformation.");
      break;
    case Fault::kNonFiniteReference:
      record_error(kError, "Non-finite refdir in GetElementTransformation.");
      break;
    case Fault::kDegenerate:
      record_error(kError, "Degenerate element geometry in GetElementTransformation.");
      break;
    case Fault::kNone:
      break;
  }
}

void GetNodeReferenceData(Int* lop, const Int* tflag) {
  namespace ed = elementdata;
  namespace nd = nodaldata;
  *lop = 0;
  if (!ed::elemkind.allocated() || !nd::nodalcoords.allocated() || !nd::tcurvmatrices.allocated() ||
      !nd::tnodalmatrices.allocated() || !ed::elemcurvatures.allocated() || !ed::elemreforientation.allocated())
    return;
  const auto coords = nd::nodalcoords.view();
  const auto nodal = nd::tnodalmatrices.view();
  const auto curv = nd::tcurvmatrices.view();
  const auto kappas = ed::elemcurvatures.view();
  const auto refs = ed::elemreforientation.view();
  // Tables of another shape hold no frames.
  if (coords.extent(0) != 3 || nodal.extent(0) != 3 || nodal.extent(1) != 3 || nodal.extent(2) != kMaxNodes ||
      curv.extent(0) != 3 || curv.extent(1) != 3 || kappas.extent(0) != 2 || refs.extent(0) != 7)
    return;
  const Int nodes_stored = static_cast<Int>(coords.extent(1));
  const Int slots = std::min<Int>({ed::nelem, ed::elemkind.extent(0), static_cast<Int>(coords.extent(2)),
                                   static_cast<Int>(nodal.extent(3)), static_cast<Int>(curv.extent(2)),
                                   static_cast<Int>(kappas.extent(1)), static_cast<Int>(refs.extent(1))});
  for (Int j = 1; j <= slots; ++j) {
    Int n = 0;
    switch (ed::elemkind(j)) {
      case 0: case 6: case 7: case 9: case 10: case 11: break;
      case 4: case 5: n = 8; break;
      case 8: n = 6; break;
      case 1: case 2: case 3:
        // A 4-node shell counts as an 8-node one once its mid-side slots carry nodes.
        if (nodes_stored == 8 && !all_equal(&coords(1, 5, j), &coords(3, 8, j) + 1)) n = 8;
        break;
      default:
        record_error(kSevere, "Unknown element type detected");
        *lop = kSevere;
        return;
    }
    if (n == 0 || n > nodes_stored) continue;
    Real on[kMaxNodes * 3] = {};
    auto O = mat(on, kMaxNodes, 3);
    for (Int i = 1; i <= n; ++i)
      for (Int r = 1; r <= 3; ++r) O(i, r) = coords(r, i, j);
    Real origin[3];
    const Fault fault = element_frames(&nodal(1, 1, 1, j), &curv(1, 1, j), origin, &kappas(1, j),
                                       mat(static_cast<const Real*>(on), kMaxNodes, 3), &refs(1, j), n);
    if (fault != Fault::kNone) {
      // The element is refused: its frames and curvatures zero, its node
      // coordinates as they came; the others are built.
      if (*lop == 0) {
        const Int label = ed::elemlist.allocated() && j <= ed::elemlist.extent(0) ? ed::elemlist(j) : j;
        const char* what = fault == Fault::kNonFinite            ? "Non-finite node coordinates"
                           : fault == Fault::kNonFiniteReference ? "Non-finite reference orientation"
                                                                 : "Degenerate geometry";
        record_error(kError, std::string(what) + " of element " + std::to_string(label),
                     " in GetNodeReferenceData.", {label, j});
      }
      *lop = kError;
      continue;
    }
    if (opt(tflag, 0) == 1) continue;
    for (Int i = 1; i <= n; ++i) {
      const Real d[3] = {O(i, 1) - origin[0], O(i, 2) - origin[1], O(i, 3) - origin[2]};
      for (Int r = 1; r <= 3; ++r) coords(r, i, j) = curv(r, 1, j) * d[0] + curv(r, 2, j) * d[1] + curv(r, 3, j) * d[2];
    }
  }
}

}  // namespace qw

