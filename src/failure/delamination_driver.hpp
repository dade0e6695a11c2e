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
#pragma once

#include "core/native.hpp"

namespace qw {

void delamination(Real* fdel, Real* rdel, const Real* s33i, const Real* lplystress, const Real* uplystress,
                  const Real* peprops, const Real* psprops, const Real* plyorientation, const Real* plythickness,
                  const Int* layer, const Int* nlayer, const Int* isec, const Int* nsec, const Int* delflag);

}  // namespace qw
