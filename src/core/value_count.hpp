// How many entries of a list equal each value, kept beside the list so that
// "is the value there?" costs the same at every list length.
//
// Values are compared as the lists compare them: integers exactly, reals by
// floating-point equality (0.0 equals -0.0, a NaN equals nothing), complex
// values when both parts are equal.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/native.hpp"

namespace qw {

namespace value_count_detail {

// The key of a value: its bits, with -0.0 made 0.0, so that two values are
// equal exactly when their keys are (NaN aside, which is never looked for).
inline std::uint64_t bits_of(Real x) {
  if (x == 0.0) x = 0.0;
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

inline std::uint64_t mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  return h ^ (h >> 33);
}

struct PairKey {
  std::uint64_t re, im;
  bool operator==(const PairKey&) const = default;
};

template <class T>
struct KeyOf;
template <>
struct KeyOf<Int> {
  using type = std::uint32_t;
  static type of(Int v) { return static_cast<type>(v); }
  static bool comparable(Int) { return true; }
  static std::uint64_t hash(type k) { return mix(k); }
};
template <>
struct KeyOf<Real> {
  using type = std::uint64_t;
  static type of(Real v) { return bits_of(v); }
  static bool comparable(Real v) { return v == v; }
  static std::uint64_t hash(type k) { return mix(k); }
};
template <>
struct KeyOf<Complex> {
  using type = PairKey;
  static type of(const Complex& v) { return {bits_of(v.real()), bits_of(v.imag())}; }
  static bool comparable(const Complex& v) { return v == v; }
  static std::uint64_t hash(const type& k) { return mix(k.re ^ mix(k.im)); }
};

}  // namespace value_count_detail

// A multiset of values: open addressing with linear probing over a
// power-of-two table at most 70% occupied. A value whose count falls to 0
// keeps its place until the next rehash, which drops it. A rehash leaves the
// table at most 35% occupied, so the next one follows at least a third as many
// new keys as that table is long: every operation costs O(1) amortised.
template <class T>
class ValueCount {
  using Traits = value_count_detail::KeyOf<T>;
  using Key = typename Traits::type;
  static constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();

 public:
  // Counts `k` more entries equal to v (k at most the longest list).
  void add(const T& v, Long k = 1) {
    if (k <= 0) return;
    const Key key = Traits::of(v);
    if (counts_.empty()) rehash();
    std::size_t at = find(key);
    if (counts_[at] == kEmpty) {
      if (10 * (occupied_ + 1) > 7 * counts_.size()) {
        rehash();
        at = find(key);
      }
      keys_[at] = key;
      counts_[at] = 0;
      ++occupied_;
    }
    if (counts_[at] == 0) ++distinct_;
    counts_[at] += static_cast<std::uint32_t>(k);
  }

  // Counts one entry equal to v less (an entry that was counted).
  void remove(const T& v) {
    if (counts_.empty()) return;
    const std::size_t at = find(Traits::of(v));
    if (counts_[at] == kEmpty || counts_[at] == 0) return;
    if (--counts_[at] == 0) --distinct_;
  }

  // True when some counted entry equals v.
  bool contains(const T& v) const {
    if (counts_.empty() || !Traits::comparable(v)) return false;
    const std::size_t at = find(Traits::of(v));
    return counts_[at] != kEmpty && counts_[at] > 0;
  }

  // Forgets every value and gives the table's memory back.
  void reset() {
    std::vector<Key>().swap(keys_);
    std::vector<std::uint32_t>().swap(counts_);
    occupied_ = distinct_ = 0;
  }

 private:
  // The place of `key`, or the empty place where it would go.
  std::size_t find(const Key& key) const {
    const std::size_t mask = counts_.size() - 1;
    std::size_t at = static_cast<std::size_t>(Traits::hash(key)) & mask;
    while (counts_[at] != kEmpty && !(keys_[at] == key)) at = (at + 1) & mask;
    return at;
  }

  // A table for the values counted now, at most 35% occupied by them.
  void rehash() {
    std::vector<Key> keys;
    std::vector<std::uint32_t> counts;
    keys.swap(keys_);
    counts.swap(counts_);
    std::size_t capacity = 16;
    while (20 * (distinct_ + 1) > 7 * capacity) capacity *= 2;
    keys_.assign(capacity, Key{});
    counts_.assign(capacity, kEmpty);
    occupied_ = distinct_;
    for (std::size_t j = 0; j < counts.size(); ++j) {
      if (counts[j] == kEmpty || counts[j] == 0) continue;
      const std::size_t at = find(keys[j]);
      keys_[at] = keys[j];
      counts_[at] = counts[j];
    }
  }

  std::vector<Key> keys_;
  std::vector<std::uint32_t> counts_;
  std::size_t occupied_ = 0;  // places holding a key, counted or not
  std::size_t distinct_ = 0;  // keys counted at least once
};

}  // namespace qw
