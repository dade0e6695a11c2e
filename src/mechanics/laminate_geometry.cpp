/*
 * Checks a laminate's ply data and places plies through its thickness. The checks record an error
 * naming the first offending ply, and its section when that is positive, then return false;
 * plies_fit chains the thickness and angle checks with a test on the total thickness. The placing
 * routines run the thickness check before summing, and they return zeros when it or an index check
 * fails. GetPlyZCoord centres the stack on z = 0, less a reference offset, with ply 1 at the
 * lowest z.
 */
#include "mechanics/laminate_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/small_matrix.hpp"
#include "mechanics/orthotropic_stiffness.hpp"

namespace qw {

namespace {

// 1-based and inclusive; an empty range (first > last) sums to 0.
Real thickness_sum(const Real* t, Int first, Int last) {
  Real s = 0.0;
  for (Int k = first; k <= last; ++k) s += t[k - 1];
  return s;
}

// Records "<What> of ply k [(section s)] <condition>." and `advice`, with the
// ply, the section and the value.
void refuse_ply(const char* what, Int k, Int section, const char* condition, Real value,
                std::string_view advice = {}) {
  // For example "Thickness of ply 3 (section 2) < 0 or not finite."; a section of 0 leaves out the
  // parenthesis.
  std::string text = std::string(what) + " of ply " + std::to_string(k);
  if (section > 0) text += " (section " + std::to_string(section) + ")";
  text.append(" ").append(condition).append(".");
  record_error(kError, text, advice, {k, section}, {value, 0.0});
}

}  // namespace

bool ply_thicknesses_fit(const Real* plythickness, Int first, Int last, Int section) {
  for (Int k = first; k <= last; ++k) {
    const Real t = plythickness[k - 1];
    // Zero thickness passes, and NaN fails both tests.
    if (std::isfinite(t) && t >= 0.0) continue;
    refuse_ply("Thickness", k, section, "< 0 or not finite", t);
    return false;
  }
  return true;
}

bool ply_angles_fit(const Real* plyorientation, Int first, Int last, Int section) {
  for (Int k = first; k <= last; ++k) {
    if (std::isfinite(plyorientation[k - 1])) continue;
    refuse_ply("Angle", k, section, "not finite", plyorientation[k - 1]);
    return false;
  }
  return true;
}

bool ply_stiffness_fits(const Real* e, Int k, Int section) {
  // Offsets 0, 1, 3 and 6 in the 9-constant order (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23);
  // the out-of-plane constants are not checked.
  const Real in_plane[4] = {e[0], e[1], e[3], e[6]};  // E1, E2, nu12, G12
  const auto nonfinite = std::find_if(std::begin(in_plane), std::end(in_plane),
                                      [](Real v) { return !std::isfinite(v); });
  if (nonfinite != std::end(in_plane)) {
    refuse_ply("Elastic constants", k, section, "not finite", *nonfinite);
    return false;
  }
  // A zero stiffness (a ply stiff along its fibres alone) is a ply of its
  // own: only a division by zero makes the ply's stiffness unusable.
  Mat<3> q;
  // The on-axis plane-stress stiffness is built only to see whether it comes out finite, and the
  // error then reports nu12 as the value.
  put_offaxis_plane_stress_stiffness(q.data(), e, 0.0);
  if (std::all_of(q.data(), q.data() + 9, [](Real v) { return std::isfinite(v); })) return true;
  refuse_ply("Stiffness", k, section, "singular", e[3], " Check E1, E2, nu12, G12.");
  return false;
}

bool ply_stiffnesses_fit(const Real* plyelastic, Int first, Int last, Int section) {
  for (Int k = first; k <= last; ++k)
    if (!ply_stiffness_fits(plyelastic + 9 * static_cast<std::ptrdiff_t>(k - 1), k, section)) return false;
  return true;
}

bool plies_fit(const Real* plyorientation, const Real* plythickness, Int first, Int last, Int section,
               Thickness total) {
  if (!ply_thicknesses_fit(plythickness, first, last, section) ||
      !ply_angles_fit(plyorientation, first, last, section))
    return false;
  // With nonnegative thicknesses, a positive sum needs at least one ply thicker than 0; an empty
  // range sums to 0 and is refused unless any total is allowed.
  if (total == Thickness::kAnyTotal || thickness_sum(plythickness, first, last) > 0.0) return true;
  std::string what = "Laminate";
  if (section > 0) what += " of section " + std::to_string(section);
  what.append(" of zero thickness.");
  record_error(kError, what, {}, {0, section});
  return false;
}

bool laminate_thickness_fits(Real h, const char* name) {
  if (h > 0.0 && std::isfinite(h)) return true;
  record_error(kError, std::string("Thickness ") + name + " not positive and finite.", {}, {0, 0}, {h, 0.0});
  return false;
}

Real GetPlyZCoord(const Real* plythickness, const Int* iply, const Int* nplies, const Int* zpos,
                  const Real* refoffset) {
  const Int n = *nplies, k = *iply;
  if (k < 1 || k > n) {
    record_error(kError, "Unsupported ply index in GetPlyZCoord");
    return 0.0;
  }
  if (!ply_thicknesses_fit(plythickness, 1, n)) return 0.0;
  // z of the lowest face; for example, plies 1, 2 and 3 thick with refoffset 0 give -3, and ply 2
  // then has its lower face at -2 (zpos 0 or any value but 1 and 2), middle at -1 (zpos 1) and
  // upper face at 0 (zpos 2).
  const Real setoffset = -thickness_sum(plythickness, 1, n) / 2.0 - opt(refoffset, 0.0);
  switch (*zpos) {
    case 2: return setoffset + thickness_sum(plythickness, 1, k);
    case 1: return setoffset + thickness_sum(plythickness, 1, k - 1) + plythickness[k - 1] / 2.0;
    default: return setoffset + thickness_sum(plythickness, 1, k - 1);
  }
}

void GetSubLaminateStack(Int* sublamstack, const Real* plythickness, const Int* intface, const Int* nplies) {
  const Int n = *nplies, i = *intface;
  if (i < 0 || i > n) {
    record_error(kError, "Unsupported interface in GetSubLaminateStack");
    sublamstack[0] = sublamstack[1] = 0;
    return;
  }
  if (!ply_thicknesses_fit(plythickness, 1, n)) {
    sublamstack[0] = sublamstack[1] = 0;
    return;
  }
  const Real below = thickness_sum(plythickness, 1, i);
  const Real above = thickness_sum(plythickness, i + 1, n);
  // Interface i lies after ply i, and 0 means before the first ply. The thinner side is returned,
  // the plies after i on a tie: thicknesses 1, 1, 2 at i = 2 give (3, 3), and i = 0 with a
  // positive total gives the empty range (1, 0).
  if (above <= below) {
    sublamstack[0] = i + 1;
    sublamstack[1] = n;
  } else {
    sublamstack[0] = 1;
    sublamstack[1] = i;
  }
}

Real GetdAngle(const Real* plyorientation, const Int* luflag, const Int* iply, const Int* nplies) {
  const Int k = *iply, n = *nplies;
  // Checked before the ply index and recorded at the severe level, with the message split between
  // text and advice.
  if (*luflag != 0 && *luflag != 1) {
    record_error(kSevere, "Error: Default case in GetdAngle. P", "lease check your input parameters.");
    return 0.0;
  }
  if (k < 1 || k > n) {
    record_error(kError, "Unsupported ply index in GetdAngle");
    return 0.0;
  }
  const auto theta = vec(plyorientation, n);
  // luflag 0 compares with the previous ply and 1 with the next, and the end ply in that direction
  // gives 0; angles 0, 45, 90 at k = 2 give 45 and -45.
  if (*luflag == 0) return k == 1 ? 0.0 : theta(k) - theta(k - 1);
  return k == n ? 0.0 : theta(k) - theta(k + 1);
}

void GetSectionZCoord(Real* plyzcoord, const Int* sectionlist, const Real* plythickness, const Int* nplies,
                      const Int* nsec, const Int* defint) {
  const Int n = std::max<Int>(*nplies, 0), ns = std::max<Int>(*nsec, 0), fill = opt(defint, kIntFill);
  // Each section column holds, for ply k, its lower face and middle at rows 2k - 1 and 2k, and the
  // last ply's upper face at row 2 nply + 1.
  const Int npoints = 2 * n + 1;
  std::fill_n(plyzcoord, static_cast<std::ptrdiff_t>(npoints) * ns, 0.0);
  const auto list = mat(sectionlist, n, ns);
  auto z = mat(plyzcoord, npoints, ns);
  for (Int s = 1; s <= ns; ++s) {
    // Plies of the section: up to the first fill value.
    Int nply = n;
    for (Int k = 1; k <= n; ++k) {
      // For example, a column (5, 7, fill) with n = 3 gives two plies: rows 1 to 5 are written and
      // rows 6 and 7 stay 0.
      if (list(k, s) == fill) {
        nply = k - 1;
        break;
      }
    }
    if (nply == 0) continue;  // an empty section, or one led by a fill value, keeps zeros
    // Section s reads the first nply thicknesses of column s; one bad section clears every
    // section, those already done included.
    if (!ply_thicknesses_fit(plythickness + static_cast<std::ptrdiff_t>(s - 1) * n, 1, nply, s)) {
      std::fill_n(plyzcoord, static_cast<std::ptrdiff_t>(npoints) * ns, 0.0);
      return;
    }
    PlyZWalk walk(plythickness + static_cast<std::ptrdiff_t>(s - 1) * n, nply);
    for (Int k = 1; k <= nply; ++k) {
      z(2 * k - 1, s) = walk.bottom();
      z(2 * k, s) = walk.middle();
      if (k == nply) z(2 * nply + 1, s) = walk.top();
      walk.next();
    }
  }
}

}  // namespace qw
