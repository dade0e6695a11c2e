// Transverse-shear coefficients of a laminate: partial stiffness integrals,
// the 2 x 2 "small f" matrices that turn the transverse shear forces into
// transverse shear stresses, their tables at the section points of every
// section, and the ply-axis shear stresses at the section points of a ply.
//
// Transverse-shear pairs are ordered (yz, xz); tau = f r for the shear forces
// r, and f is not symmetric where the in-plane shear couples the two planes.
// A small-f table of one section (2 nplies + 1, 4) holds in row p the matrix f
// of section point p packed by rows: f(1,1), f(1,2), f(2,1), f(2,2), as the
// curved section tables of laminate_section_fg.hpp do.
#pragma once

#include <vector>

#include "core/native.hpp"
#include "core/small_matrix.hpp"

namespace qw {

// Library helper (not a routine): the plies of a laminate as the shear
// coefficients use them, each ply's Qbar and its bottom and top formed once,
// so that a table of many points costs no more stiffness evaluations than
// the plies, and no more sums: the integrals below each ply are formed once.
class ShearPlies {
 public:
  ShearPlies(const Real* plyelastic, const Real* plyorientation, const Real* plythickness, Int nplies);

  Real bottom(Int k) const { return bottom_[static_cast<std::size_t>(k - 1)]; }
  Real top(Int k) const { return top_[static_cast<std::size_t>(k - 1)]; }

  // factor * integral of Qbar z^(p-1) dz (p 1 or 2, the factor 1/2 for p 2
  // applied here) from the bottom face to zcrd inside ply iply (1..nplies).
  Mat<3> partial_integral(int p, Real factor, Real zcrd, Int iply) const;

  // The small f at zcrd inside ply iply (1..nplies) for the coefficient
  // matrices fa and fb.
  Mat<2> small_f(Real zcrd, const Mat<3>& fa, const Mat<3>& fb, Int iply) const;

 private:
  static Real power(int p, Real z) { return p == 1 ? z : z * z; }

  std::vector<Mat<3>> qbar_;
  std::vector<Real> bottom_, top_;
  // below_[p - 1][k]: integral of Qbar z^(p-1) dz over plies 1..k, so that a
  // point costs the same in a stack of any size.
  std::vector<Mat<3>> below_[2];
};

// aprt := integral of Qbar dz from the bottom face to zcrd (inside ply iply).
void GetPartialAMatrix(Real* aprt, const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                       const Real* zcrd, const Int* iply, const Int* nplies);
// bprt := integral of Qbar z dz from the bottom face to zcrd (inside ply iply).
void GetPartialBMatrix(Real* bprt, const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                       const Real* zcrd, const Int* iply, const Int* nplies);

// The small-f matrix at height zcrd inside ply iply of a laminate whose
// coefficient matrices are fa and fb.
void GetSmallFMatrix(Real* smallf, const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                     const Real* zcrd, const Real* fa, const Real* fb, const Int* iply, const Int* nplies);

// Small-f tables plysmallf(2 nplies + 1, 4, nsec) of every section of a ply
// list whose unused positions hold defint (absent: 2147483647).
void GetSectionFMatrix(Real* plysmallf, const Int* sectionlist, const Real* plyorientation,
                       const Real* plythickness, const Real* plyzcoord, const Real* plyelastic, const Int* nplies,
                       const Int* nsec, const Int* defint);

// afmat := the small f of a section table interpolated (quadratically) at
// zpos inside ply iply.
void GetArbitrarySmallF(Real* afmat, const Int* iply, const Real* zpos, const Real* zcoord,
                        const Real* smallfmatrix, const Int* nplies);

// xytss(nplies nspt, 2): ply-axis transverse shear stresses at nspt section
// points of every ply under the transverse shear forces r (yz, xz).
void GetExt2DShearStress(Real* xytss, const Real* r, const Real* plyorientation, const Real* smallfmatrix,
                         const Int* nspt, const Int* nplies);

// Library helper (not a routine): the coefficient matrices of a laminate,
// fb = (D - B A^-1 B)^-1 and fa = A^-1 B fb.
void small_f_coefficients(Mat<3>& fa, Mat<3>& fb, const Real* plyelastic, const Real* plyorientation,
                          const Real* plythickness, Int nplies);

}  // namespace qw
