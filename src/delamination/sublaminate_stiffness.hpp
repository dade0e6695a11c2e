// A, B and D of the sublaminates that grow ply by ply from one end of a ply
// block, each from the previous one's running sums in O(1), and their turn
// into a delamination's axes.
//
// The sums run over the plies' distance c from the block's end: mp = sum of
// Qbar (c_far^p - c_near^p) for p = 1, 2, 3. About the mid-plane of the plies
// summed (c = h / 2) they give A = m1, B = (m2 - h m1) / 2 and
// D = (m3 - 3/2 h m2 + 3/4 h^2 m1) / 3 (B changes sign when c runs downward).
// As the plies start at the end the sums are measured from, the shift loses
// only a few digits; the values are not bit-identical to those that sum each
// ply about the mid-plane (abd_matrices).
#pragma once

#include "core/native.hpp"
#include "core/small_matrix.hpp"

namespace qw {

// A, B and D of a stack of plies about its own mid-plane.
struct LaminateAbd {
  Mat<3> a, b, d;
};

// The running sums of the plies added so far, away from one end of a block.
class PlyMoments {
 public:
  // upward: the plies are added from the block's bottom up (c = z - z_bottom);
  // otherwise from its top down (c = z_top - z).
  explicit PlyMoments(bool upward) : upward_(upward) {}
  // Adds the ply of stiffness qbar (laminate axes) and thickness t beyond
  // those added.
  void add(const Mat<3>& qbar, Real t);
  // A, B and D of the plies added, about their mid-plane.
  LaminateAbd stiffness() const;
  // Their thickness.
  Real thickness() const { return height_; }

 private:
  Mat<3> m1_, m2_, m3_;
  Real height_ = 0.0;
  bool upward_;
};

// A, B and D of the same plies turned by -degrees: those of plies at
// theta - degrees for plies at theta (R^T X R with R the engineering-strain
// transformation by -degrees).
LaminateAbd rotated(const LaminateAbd& x, Real degrees);

}  // namespace qw
