// Curvature-corrected transverse-shear coefficients of laminate sections:
// the partial inverse of the ABD matrix, through-thickness integrals of
// Qbar z^n carrying the metric factors (1 - k1 z)(1 - k2 z) of a curved
// shell, and the per-point coefficient table of every section.
//
// Point tables (3, ndim, nzcrd) hold one 3 x ndim matrix per through-thickness
// point; ply k spans plysectionpoint(k) intervals, its top point being the
// bottom point of ply k + 1. Ply properties plyprops(nprops, nplies): the nine
// elastic constants, then alpha1 and alpha2 for the thermal form.
#pragma once

#include "core/native.hpp"

namespace qw {

// atstar = A^-1 + A^-1 B btstar, btstar = dtstar B A^-1, dtstar = (D - B A^-1 B)^-1.
void GetABDTilde(const Real* a, const Real* b, const Real* d, Real* atstar, Real* btstar, Real* dtstar);

// xint(3, 3, nzcrd): integral of Qbar z^(expo - 1) dz from the first point to
// each point; thflag 1 the thermal form (column 1: Qbar times the ply's
// expansion in laminate axes).
void GetArbitraryLaminateIntegral(Real* xint, const Real* expo, const Real* plyprops, const Real* plyorientation,
                                  const Real* plyzcoord, const Int* plysectionpoint, const Int* nzcrd,
                                  const Int* nplies, const Int* nprops, const Int* thflag);

// pij := p0 - (ki + kj) p1 + ki kj p2 at every point.
void getpartialabwithcurvature(Real* pij, const Real* p0, const Real* p1, const Real* p2, const Real* ki,
                               const Real* kj, const Int* pdim, const Int* nzcrd);

// Second through-thickness integral of the compliance-based form (cdflag 1
// for the bending part); ndim 1 the thermal form. Ply k has plysectionpoint(k)
// intervals from its bottom point 1 + c_1 + ... + c_(k-1); a layout that runs
// past nzcrd is recorded (level -2) and gives zeros.
void GetPartialCDwithCurvature(Real* xij, const Real* pij, const Real* plyprops, const Real* plyorientation,
                               const Real* plyzcoord, const Int* plysectionpoint, const Real* ki, const Real* kj,
                               const Int* ndim, const Int* nzcrd, const Int* nplies, const Int* nprops,
                               const Int* cdflag);

// fg(:,:,i) := p1(:,:,i) tstar1 - p2(:,:,i) tstar2 (fgflag > 0) or its negative.
void GetPartialFG(Real* fg, const Real* p1, const Real* p2, const Real* tstar1, const Real* tstar2,
                  const Int* nzcrd, const Int* fgflag);

// fg(2 nplies + 1, 4, nsec): four coefficients per section point of every
// section of a ply list whose unused positions hold defint; curvatures
// xycurv = (k1, k2) (absent: 0).
void GetArbitrarySectionFG(Real* fg, const Int* sectionlist, const Real* plyorientation, const Real* plythickness,
                           const Real* plyzcoord, const Real* plyelastic, const Int* nplies, const Int* nsec,
                           const Int* csflag, const Int* fgflag, const Real* xycurv, const Int* defint);

// The same for section s alone, from its own columns: fg(2 nplies + 1, 4)
// from its material numbers plies_of_section(nplies) (defint where no ply
// lies), plyorientation, plythickness(nplies), plyzcoord(2 nplies + 1) and
// plyelastic(9, nplies); s names the section in what it records.
// GetArbitrarySectionFG gives each section this table.
void GetSectionFG(Real* fg, const Int* plies_of_section, const Real* plyorientation, const Real* plythickness,
                  const Real* plyzcoord, const Real* plyelastic, Int nplies, Int s, Int csflag, Int fgflag, Real k1,
                  Real k2, Int defint);

}  // namespace qw
