// Sections of a ply list: the plies of one section and their slices of the
// per-section ply arrays.
//
// sectionlist(nplies, nsec) lists each section's plies from the bottom; the
// positions past a section's last ply hold a fill value (defint).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/native.hpp"

namespace qw {

// Plies of section s (1-based): the position of the first fill value minus
// one, or nplies when the column holds none.
inline Int section_ply_count(const Int* sectionlist, Int nplies, Int s, Int fill) {
  const Int* column = sectionlist + static_cast<std::ptrdiff_t>(s - 1) * nplies;
  for (Int k = 1; k <= nplies; ++k)
    if (column[k - 1] == fill) return k - 1;
  return nplies;
}

// The ply arrays of section s: plyorientation, plythickness (nplies, nsec)
// and plyelastic (9, nplies, nsec).
struct SectionPlies {
  const Real* elastic;
  const Real* orientation;
  const Real* thickness;

  SectionPlies(const Real* plyelastic, const Real* plyorientation, const Real* plythickness, Int nplies, Int s)
      : elastic(plyelastic + 9 * static_cast<std::ptrdiff_t>(s - 1) * nplies),
        orientation(plyorientation + static_cast<std::ptrdiff_t>(s - 1) * nplies),
        thickness(plythickness + static_cast<std::ptrdiff_t>(s - 1) * nplies) {}

  // True when every elastic constant of the first nply plies is 0.
  bool unset(Int nply) const {
    return std::all_of(elastic, elastic + 9 * static_cast<std::ptrdiff_t>(nply), [](Real e) { return e == 0.0; });
  }

  // True when the first nply plies can form their in-plane stiffness: every
  // constant a number, and E1, E2 and G12 not zero.
  bool in_plane_usable(Int nply) const {
    for (std::ptrdiff_t k = 0; k < nply; ++k) {
      const Real* p = elastic + 9 * k;
      if (std::any_of(p, p + 9, [](Real e) { return std::isnan(e); })) return false;
      if (p[0] == 0.0 || p[1] == 0.0 || p[6] == 0.0) return false;
    }
    return true;
  }
};

}  // namespace qw
