/*
 * Returns the signed number of the wall joining two consecutive flanges of a cell circuit, found
 * by a linear search over the wall table.
 */
#include "boxbeam/box_circuit.hpp"

#include "boxbeam/box_data.hpp"

namespace qw::box {

Int circuit_wall(Int a, Int b) {
  using boxdata::wand::ig1, boxdata::wand::ig2;
  for (Int k = 1; k <= boxdata::wand::kw; ++k) {
    if (ig1(k) == a && ig2(k) == b) return k;
    if (ig2(k) == a && ig1(k) == b) return -k;
  }
  return 0;
}

}  // namespace qw::box
