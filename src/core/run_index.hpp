// Where the runs of one length stand in the first entries of a list, so that
// "does this run occur there?" costs the run's length, not the list's.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/native.hpp"
#include "core/value_count.hpp"

namespace qw {

// The windows of `length` consecutive entries ending within the first
// covered() entries of a list, one place for each distinct window (its first
// start), hashed by a polynomial of the entries' keys. A hash only finds the
// candidates: every answer compares the entries themselves, by the list's
// equality. The index holds start positions, so the caller must drop it when
// an entry it covers changes.
template <class T>
class RunIndex {
  using Traits = value_count_detail::KeyOf<T>;
  static constexpr std::uint64_t kBase = 0x9e3779b97f4a7c15ULL;

 public:
  explicit RunIndex(Int length) : length_(length) {
    for (Int k = 1; k < length; ++k) top_ *= kBase;
  }

  Int length() const { return length_; }
  Long covered() const { return covered_; }

  // Adds the windows of `list` that end in (covered(), upto]. A window
  // within a stretch of equal entries equals the window before it and is not
  // compared again, so a list of one value costs no more than any other.
  void extend(const T* list, Long upto) {
    Long end = std::max<Long>(covered_ + 1, length_);
    if (end <= upto) {
      std::uint64_t h = hash_of(list + (end - length_));
      Long same = 1;  // equal entries ending at list[end - 1], at most length + 1
      while (same <= length_ && end - 1 - same >= 0 && list[end - 1 - same] == list[end - 1]) ++same;
      for (;; ++end) {
        if (same <= length_) insert(list, end - length_, h);
        if (end == upto) break;
        h = (h - element_hash(list[end - length_]) * top_) * kBase + element_hash(list[end]);
        same = list[end] == list[end - 1] ? std::min<Long>(same + 1, length_ + 1) : 1;
      }
    }
    covered_ = std::max(covered_, upto);
  }

  // True when run(0..length) equals a window of the covered entries.
  bool contains(const T* list, const T* run) const {
    if (starts_.empty()) return false;
    const std::uint64_t h = hash_of(run);
    for (std::size_t at = h & mask_; starts_[at] != 0; at = (at + 1) & mask_)
      if (hashes_[at] == h && same(list + (starts_[at] - 1), run)) return true;
    return false;
  }

 private:
  static std::uint64_t element_hash(const T& v) { return Traits::hash(Traits::of(v)); }
  std::uint64_t hash_of(const T* p) const {
    std::uint64_t h = 0;
    for (Int k = 0; k < length_; ++k) h = h * kBase + element_hash(p[k]);
    return h;
  }
  bool same(const T* a, const T* b) const { return std::equal(a, a + length_, b); }

  // Places the window starting at list[first] unless an equal one is placed.
  void insert(const T* list, Long first, std::uint64_t h) {
    if (2 * (count_ + 1) > starts_.size()) rehash();
    std::size_t at = h & mask_;
    for (; starts_[at] != 0; at = (at + 1) & mask_)
      if (hashes_[at] == h && same(list + (starts_[at] - 1), list + first)) return;
    starts_[at] = first + 1;
    hashes_[at] = h;
    ++count_;
  }

  void rehash() {
    std::size_t capacity = 16;
    while (capacity < 4 * (count_ + 1)) capacity *= 2;
    std::vector<Long> starts(capacity, 0);
    std::vector<std::uint64_t> hashes(capacity, 0);
    const std::size_t mask = capacity - 1;
    for (std::size_t j = 0; j < starts_.size(); ++j) {
      if (starts_[j] == 0) continue;
      std::size_t at = hashes_[j] & mask;
      while (starts[at] != 0) at = (at + 1) & mask;
      starts[at] = starts_[j];
      hashes[at] = hashes_[j];
    }
    starts_.swap(starts);
    hashes_.swap(hashes);
    mask_ = mask;
  }

  Int length_;
  std::uint64_t top_ = 1;  // kBase^(length - 1), the weight of a window's first entry
  Long covered_ = 0;
  std::vector<Long> starts_;  // first start (from 1) of each placed window, 0 empty
  std::vector<std::uint64_t> hashes_;
  std::size_t count_ = 0;
  std::size_t mask_ = 0;
};

}  // namespace qw
