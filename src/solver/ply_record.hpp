// The elastic constants a material point with a single property takes from
// the material record: those of the ply and section its state names.
#pragma once

#include "core/native.hpp"
#include "core/small_matrix.hpp"

namespace qw {

// The nine constants (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23 as the
// record holds them, temperature 1) of ply `ply_value` in section
// `section_value`, both state values truncated to whole numbers. False when
// the record holds no such ply (a value outside it, however large, not a
// number or infinite, is never converted), or holds it without a material
// (all nine zero); the caller records the fault.
bool ply_constants_from_record(Vec<9>& constants, Real ply_value, Real section_value);

// A state value naming a ply or section as the whole number a record shows:
// truncated, held to the range of an Int, 0 for a value that is not a number.
Int ply_record_number(Real value);

}  // namespace qw
