// Failure-mode driver of delamination: the criterion chosen by delflag for
// the interface between ply `layer` and ply `layer` + 1 of a section, with
// the strengths psprops(10, ...), elastic constants peprops(9, ...), ply
// angles and thicknesses of both plies' columns (value, ply, section).
//
// delflag 1 Chai, 2 Choi-Chang (two-ply criteria); 3 Puck, 4 SPC3D on the
// ply plane, 5 Hashin, 6 Ochoa-Engblom and 7 Lee evaluated per ply with the
// interface normal stress s33i (SPC3D with the ply's own stresses), the
// larger effort counting; the upper ply only when the strengths its
// criterion uses are all non-zero. 0 none. Another selector, or an
// interface outside the arrays (layer + 1 > nlayer), records error -2 and
// leaves fdel and rdel 0.
//
// DelaminationOfPlies is the same driver on what it reads of the two plies
// (lower: ply `layer`, upper: ply `layer` + 1 of section `isec`, which name
// them in its records), for a caller that reads their columns itself;
// delamination adds the interface check and reads the columns of its arrays.
#pragma once

#include "core/native.hpp"
#include "failure/ply_columns.hpp"

namespace qw {

void delamination(Real* fdel, Real* rdel, const Real* s33i, const Real* lplystress, const Real* uplystress,
                  const Real* peprops, const Real* psprops, const Real* plyorientation, const Real* plythickness,
                  const Int* layer, const Int* nlayer, const Int* isec, const Int* nsec, const Int* delflag);

void DelaminationOfPlies(Real* fdel, Real* rdel, Real s33i, const Real* lplystress, const Real* uplystress,
                         const InterfacePly& lower, const InterfacePly& upper, Int layer, Int isec, Int delflag);

}  // namespace qw
