// Through-thickness coordinates of plies and sections, sublaminates beside an
// interface and the angle step between neighbouring plies.
//
// Ply 1 is the bottom ply; z is measured from the laminate's mid-plane,
// positive upward. Section points of a laminate of n plies: entry 2k - 1 the
// bottom and 2k the middle of ply k, entry 2n + 1 the top of the last ply.
// A negative or non-finite ply thickness is refused (error -2 naming the ply):
// the result is then zero (all sections' coordinates for GetSectionZCoord).
// The laminate routines that take ply angles refuse a non-finite one alike.
#pragma once

#include "core/native.hpp"

namespace qw {

// z of the bottom (zpos 0 and any value but 1 and 2), middle (1) or top (2)
// of ply iply, measured from the plane z = refoffset (absent: 0).
Real GetPlyZCoord(const Real* plythickness, const Int* iply, const Int* nplies, const Int* zpos,
                  const Real* refoffset);

// First and last ply of the thinner side of interface intface (above it at
// equal thickness).
void GetSubLaminateStack(Int* sublamstack, const Real* plythickness, const Int* intface, const Int* nplies);

// Angle step (degrees) from ply iply to its lower (luflag 0) or upper (1) neighbour.
Real GetdAngle(const Real* plyorientation, const Int* luflag, const Int* iply, const Int* nplies);

// Section-point coordinates of every section of a ply list whose unused
// positions hold defint (absent: 2147483647), each from its own mid-plane.
void GetSectionZCoord(Real* plyzcoord, const Int* sectionlist, const Real* plythickness, const Int* nplies,
                      const Int* nsec, const Int* defint);

// Whether the thicknesses of plies first..last are finite numbers, 0 or more.
// Otherwise records the error (-2) "Thickness of ply <k> [(section <s>)] < 0
// or not finite." for the first such ply, with the ply and the section. A
// negative thickness turns a ply's stiffness around and a NaN one spreads
// through every sum. The messages name no routine: a caller from Python
// has the routine it called named on the record.
bool ply_thicknesses_fit(const Real* plythickness, Int first, Int last, Int section = 0);

// Whether the angles of plies first..last are finite numbers. Otherwise
// records the error (-2) "Angle of ply <k> [(section <s>)] not finite." for
// the first that is not.
bool ply_angles_fit(const Real* plyorientation, Int first, Int last, Int section = 0);

// Whether the elastic constants plyelastic(9, first..last) give every ply a
// plane-stress stiffness, the stiffness every laminate matrix is summed
// from: E1, E2, nu12 and G12 finite numbers, and the ply's on-axis
// stiffness finite (nu12 = 1 with E1 = E2, or E1 = 0, divides by zero; a
// zero stiffness, a ply stiff along its fibres alone, is the ply's own).
// Otherwise records the error (-2) "Elastic constants of ply <k> [(section
// <s>)] not finite." or "Stiffness of ply <k> [(section <s>)] singular." with
// what to check, for the first such ply: the caller's input, not the
// laminate matrix that an inner routine would refuse.
bool ply_stiffnesses_fit(const Real* plyelastic, Int first, Int last, Int section = 0);

// The same for one ply: its nine constants `elastic`, named ply k.
bool ply_stiffness_fits(const Real* elastic, Int k, Int section = 0);

// Whether a routine that divides by the stack's thickness or inverts its
// stiffness needs plies of some thickness in all.
enum class Thickness { kAnyTotal, kPositiveTotal };

// The plies first..last of a laminate: their thicknesses and angles as above,
// then, for kPositiveTotal, a total thickness above 0 (otherwise the error
// "Laminate [of section <s>] of zero thickness.").
bool plies_fit(const Real* plyorientation, const Real* plythickness, Int first, Int last, Int section = 0,
               Thickness total = Thickness::kAnyTotal);

// Whether the thickness `name` of a whole laminate (or of every ply of one) is
// a positive finite number. Otherwise records the error (-2) "Thickness
// <name> not positive and finite." with the value.
bool laminate_thickness_fits(Real h, const char* name);

// The plies' z, walked from ply 1 upward with the thickness below carried
// along, so a loop over the plies costs O(n) instead of GetPlyZCoord's O(n^2).
// Every value is bit-identical to GetPlyZCoord's: the same sums, added in the
// same order.
class PlyZWalk {
 public:
  PlyZWalk(const Real* plythickness, Int nplies, Real refoffset = 0.0) : t_(plythickness) {
    Real total = 0.0;
    for (Int k = 0; k < nplies; ++k) total += plythickness[k];
    offset_ = -total / 2.0 - refoffset;
  }
  // Of the current ply (ply 1 at first).
  Real bottom() const { return offset_ + below_; }
  Real middle() const { return offset_ + below_ + t_[k_] / 2.0; }
  Real top() const { return offset_ + (below_ + t_[k_]); }
  // Moves to the ply above.
  void next() { below_ += t_[k_++]; }

 private:
  const Real* t_;
  Real offset_ = 0.0;
  Real below_ = 0.0;
  Int k_ = 0;
};

}  // namespace qw
