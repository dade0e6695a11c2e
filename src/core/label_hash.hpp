// A hash table from 32-bit labels (element or node labels) to their
// positions in a list: built once from the list, so that finding the
// positions of n labels costs O(n), not a scan of the list for each.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/native.hpp"

namespace qw {

// Open addressing with linear probing over a power-of-two table at most half
// full: labels are 32-bit integers, often consecutive, which a multiplicative
// hash spreads evenly. Positions count from 1; 0 marks an empty place.
class LabelHash {
 public:
  // The table for the n labels of `list`: the position of a label is that
  // of its first entry, or with `last_wins` that of its last.
  void build(const Int* list, Long n, bool last_wins = false) {
    std::size_t capacity = 16;
    while (capacity < 2 * static_cast<std::size_t>(n)) capacity *= 2;
    labels_.assign(capacity, 0);
    positions_.assign(capacity, 0);
    mask_ = capacity - 1;
    count_ = 0;
    for (Long j = 0; j < n; ++j) {
      std::size_t at = home(list[j]);
      while (positions_[at] != 0 && labels_[at] != list[j]) at = (at + 1) & mask_;
      if (positions_[at] == 0) ++count_;
      if (positions_[at] == 0 || last_wins) {
        labels_[at] = list[j];
        positions_[at] = static_cast<Int>(j + 1);
      }
    }
  }

  // A table filled label by label: `label` gets the next position (1, 2,
  // ...) when the table does not hold it yet. Its position either way.
  Int add(Int label) {
    if (2 * (count_ + 1) > labels_.size()) grow();
    std::size_t at = home(label);
    for (; positions_[at] != 0; at = (at + 1) & mask_)
      if (labels_[at] == label) return positions_[at];
    labels_[at] = label;
    positions_[at] = static_cast<Int>(++count_);
    return positions_[at];
  }

  // The position (from 1) of `label`, 0 when the list does not hold it.
  Int find(Int label) const {
    if (positions_.empty()) return 0;
    for (std::size_t at = home(label);; at = (at + 1) & mask_) {
      if (positions_[at] == 0) return 0;
      if (labels_[at] == label) return positions_[at];
    }
  }

  void clear() {
    std::vector<Int>().swap(labels_);
    std::vector<Int>().swap(positions_);
    mask_ = 0;
    count_ = 0;
  }

 private:
  // Twice the places, every label placed again.
  void grow() {
    std::vector<Int> labels(std::max<std::size_t>(16, 2 * labels_.size()), 0);
    std::vector<Int> positions(labels.size(), 0);
    labels.swap(labels_);
    positions.swap(positions_);
    mask_ = labels_.size() - 1;
    for (std::size_t k = 0; k < labels.size(); ++k) {
      if (positions[k] == 0) continue;
      std::size_t at = home(labels[k]);
      while (positions_[at] != 0) at = (at + 1) & mask_;
      labels_[at] = labels[k];
      positions_[at] = positions[k];
    }
  }

  std::size_t home(Int label) const {
    const std::uint32_t h = static_cast<std::uint32_t>(label) * 2654435761u;
    return static_cast<std::size_t>(h ^ (h >> 16)) & mask_;
  }

  std::vector<Int> labels_, positions_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;  // labels placed
};

}  // namespace qw
