// Failure-mode driver of matrix cracking: the inter-fibre criterion chosen by
// mcflag for one ply of a section, with the strengths psprops(10, ...), the
// elastic constants peprops(9, ...) and the criterion parameters
// pdprops(nprops, ...) of the ply's column (value, ply, section).
//
// The ply's parameter list ends at its first entry equal to defreal (absent:
// the largest double); a list holding -1 anywhere is ignored. mcflag 9-13
// take search controls or criterion parameters from it by its length; every
// other selector reads its first entry as the fracture angle a0 in degrees,
// which is then also the angle reported on failure.
//
// mcflag 1 Hashin plane stress, 2 Hashin 3D, 3 Hashin complete, 4 Hashin 1989,
// 5 Chai, 6 Chang-Chang, 7 Cuntze 2004, 8 Cuntze 2012, 9 Puck, 10 Wiegand,
// 11 Camanho, 12 SPC3D, 13 VDI 2014, 14 LaRC04, 15 LaRC05; 0 none. Another
// selector, or a ply or section index outside the arrays, records error -2
// and leaves fmc and rmc 0. outtheta (optional, radians) receives the
// fracture angle when it is negative on entry and the ply fails.
//
// MatrixCrackingOfPly is the same driver on what it reads of the ply (its
// constants, strengths and parameter list), for a caller that reads the
// ply's column itself; MatrixCracking adds the ply and section check and
// reads the column of its arrays.
#pragma once

#include "core/native.hpp"
#include "failure/ply_columns.hpp"

namespace qw {

void MatrixCracking(Real* fmc, Real* rmc, const Real* plystress, const Real* peprops, const Real* psprops,
                    const Real* pdprops, const Real* plyorientation, const Int* layer, const Int* nlayer,
                    const Int* isec, const Int* nsec, const Int* nprops, const Int* mcflag, Real* outtheta,
                    const Real* defreal);

void MatrixCrackingOfPly(Real* fmc, Real* rmc, const Real* plystress, const PlyElastic& e, const PlyStrengths& x,
                         const PlyParameters& list, Int mcflag, Real* outtheta, Real defreal);

}  // namespace qw
