// Data blocks read into part of a record array: the readers of the card
// files write a block from a given entry on, never past the room left there.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/native.hpp"
#include "io/data_blocks.hpp"

namespace qw {

// Reads the data block at the position of `unit` and copies its values to
// first[0], first[1], ..., at most `room` of them. Returns the number of
// values of the block (0 after a read error, which the block reader records).
template <class T>
Int read_block_into(Int unit, T* first, std::size_t room) {
  std::vector<T> values;
  if (!read_data_block(unit, values)) return 0;
  if (first != nullptr) std::copy_n(values.begin(), std::min(values.size(), room), first);
  return static_cast<Int>(values.size());
}

}  // namespace qw
