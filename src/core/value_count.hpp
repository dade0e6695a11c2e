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
#include <utility>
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
// power-of-two table at most 3/4 occupied. A value whose count falls to 0
// keeps its place until the next rehash, which drops it. A rehash leaves the
// table at most half occupied, so the next one follows at least a quarter as
// many new keys as that table is long: every operation costs O(1) amortised.
template <class T>
class ValueCount {
  using Traits = value_count_detail::KeyOf<T>;
  using Key = typename Traits::type;
  static constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();

  struct Slot {
    Key key;
    std::uint32_t count;  // kEmpty for a place no key holds
  };

 public:
  // Makes room for `n` distinct values at once.
  void reserve(std::size_t n) {
    if (4 * n > 3 * slots_.size()) rehash((4 * n + 2) / 3);
  }

  // Counts `k` more entries equal to v (k at most the longest list).
  void add(const T& v, Long k = 1) {
    if (k <= 0) return;
    const Key key = Traits::of(v);
    if (slots_.empty()) rehash(0);
    Slot* slot = find(key);
    if (slot->count == kEmpty) {
      if (4 * (occupied_ + 1) > 3 * slots_.size()) {
        rehash(2 * (distinct_ + 1));
        slot = find(key);
      }
      slot->key = key;
      slot->count = 0;
      ++occupied_;
    }
    if (slot->count == 0) ++distinct_;
    slot->count += static_cast<std::uint32_t>(k);
  }

  // Counts one entry equal to v less (an entry that was counted).
  void remove(const T& v) {
    if (slots_.empty()) return;
    Slot* slot = find(Traits::of(v));
    if (slot->count == kEmpty || slot->count == 0) return;
    if (--slot->count == 0) --distinct_;
  }

  // True when some counted entry equals v.
  bool contains(const T& v) const {
    if (slots_.empty() || !Traits::comparable(v)) return false;
    const Slot* slot = find(Traits::of(v));
    return slot->count != kEmpty && slot->count > 0;
  }

  // Forgets every value and gives the table's memory back.
  void reset() {
    std::vector<Slot>().swap(slots_);
    occupied_ = distinct_ = 0;
  }

 private:
  // The place of `key`, or the empty place where it would go.
  const Slot* find(const Key& key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = static_cast<std::size_t>(Traits::hash(key)) & mask;
    while (slots_[at].count != kEmpty && !(slots_[at].key == key)) at = (at + 1) & mask;
    return &slots_[at];
  }
  Slot* find(const Key& key) { return const_cast<Slot*>(std::as_const(*this).find(key)); }

  // A table of at least `least` places for the values counted now.
  void rehash(std::size_t least) {
    std::size_t capacity = 16;
    while (capacity < least || 4 * distinct_ > 3 * capacity) capacity *= 2;
    std::vector<Slot> old(capacity, Slot{Key{}, kEmpty});
    old.swap(slots_);
    occupied_ = distinct_;
    for (const Slot& s : old) {
      if (s.count == kEmpty || s.count == 0) continue;
      *find(s.key) = s;
    }
  }

  std::vector<Slot> slots_;
  std::size_t occupied_ = 0;  // places holding a key, counted or not
  std::size_t distinct_ = 0;  // keys counted at least once
};

}  // namespace qw
