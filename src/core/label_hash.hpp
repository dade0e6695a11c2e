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
    places_.assign(capacity, Place{});
    mask_ = capacity - 1;
    count_ = 0;
    for (Long j = 0; j < n; ++j) {
      std::size_t at = home(list[j]);
      while (places_[at].position != 0 && places_[at].label != list[j]) at = (at + 1) & mask_;
      if (places_[at].position == 0) ++count_;
      if (places_[at].position == 0 || last_wins) places_[at] = {list[j], static_cast<Int>(j + 1)};
    }
  }

  // A table filled label by label: `label` gets the next position (1, 2,
  // ...) when the table does not hold it yet. Its position either way.
  Int add(Int label) {
    if (2 * (count_ + 1) > places_.size()) grow();
    std::size_t at = home(label);
    for (; places_[at].position != 0; at = (at + 1) & mask_)
      if (places_[at].label == label) return places_[at].position;
    places_[at] = {label, static_cast<Int>(++count_)};
    return places_[at].position;
  }

  // The position (from 1) of `label`, 0 when the list does not hold it.
  Int find(Int label) const {
    if (places_.empty()) return 0;
    for (std::size_t at = home(label);; at = (at + 1) & mask_) {
      if (places_[at].position == 0) return 0;
      if (places_[at].label == label) return places_[at].position;
    }
  }

  void clear() {
    std::vector<Place>().swap(places_);
    mask_ = 0;
    count_ = 0;
  }

 private:
  // A label beside its position, so that a probe reads one cache line.
  struct Place {
    Int label = 0, position = 0;
  };

  // Twice the places, every label placed again.
  void grow() {
    std::vector<Place> old(std::max<std::size_t>(16, 2 * places_.size()));
    old.swap(places_);
    mask_ = places_.size() - 1;
    for (const Place& p : old) {
      if (p.position == 0) continue;
      std::size_t at = home(p.label);
      while (places_[at].position != 0) at = (at + 1) & mask_;
      places_[at] = p;
    }
  }

  std::size_t home(Int label) const {
    const std::uint32_t h = static_cast<std::uint32_t>(label) * 2654435761u;
    return static_cast<std::size_t>(h ^ (h >> 16)) & mask_;
  }

  std::vector<Place> places_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;  // labels placed
};

}  // namespace qw
