// The walls along a cell's circuit.
#pragma once

#include "core/native.hpp"

namespace qw::box {

// The wall that joins the consecutive circuit flanges a and b: k when wall k
// runs from a to b (along the circuit), -k when it runs from b to a (against
// it), 0 when no wall joins them. Walls are searched in number order, each
// tested along before against; the first that joins the two is taken.
Int circuit_wall(Int a, Int b);

}  // namespace qw::box
