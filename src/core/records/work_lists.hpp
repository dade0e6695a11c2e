// The nine growable work lists (three each of integers, reals and complex
// values). Process-wide like the records, but not visible from Python.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <vector>

#include "core/allocatable.hpp"
#include "core/run_index.hpp"
#include "core/value_count.hpp"

namespace qw {

// A one-dimensional allocatable array that can grow in place of a release and
// re-creation: the new storage is had before the old is given up, so a list
// keeps its entries when memory runs out.
//
// The array is a private base: its entries and storage change only through
// the members below, which keep what first_equal, holds and holds_run know,
// and are read through const access. The lists are no variables of the
// Python namespace, so nothing writes an entry behind these members: the
// counts and run indexes are exact without any check against the storage.
template <class T>
class WorkList : private Allocatable<T, 1> {
  using Base = Allocatable<T, 1>;

 public:
  using value_type = T;
  constexpr WorkList() = default;

  using Base::allocated;
  using Base::extent;
  using Base::size;
  const T* data() const { return Base::data(); }
  const T& operator()(Long pos) const { return Base::operator()(pos); }

  // Lengthens the list to `length` entries (never shortens it): the old
  // entries first, then `fill`. The storage grows geometrically beyond the
  // length asked for, unseen, so that lengthening a list step by step costs
  // time linear in its final length. Throws std::bad_alloc; the list is then
  // as it was.
  void grow(Int length, const T& fill) {
    const std::size_t n = this->size();
    const std::size_t m = std::max<std::size_t>(n, static_cast<std::size_t>(std::max<Int>(length, 0)));
    const std::size_t room = this->block_ ? this->block_->bytes / sizeof(T) : 0;
    if (!this->block_ || m > room) {
      const std::size_t ample = std::min<std::size_t>(std::max(m, 2 * room), std::numeric_limits<Int>::max());
      StorageBlock* fresh = nullptr;
      try {
        fresh = StorageBlock::create(ample * sizeof(T));
      } catch (const std::bad_alloc&) {
        if (ample == m) throw;
        fresh = StorageBlock::create(m * sizeof(T));
      }
      std::copy(data(), data() + n, reinterpret_cast<T*>(fresh->data));
      if (this->block_) this->block_->release();
      this->block_ = fresh;
    }
    std::fill(Base::data() + n, Base::data() + m, fill);
    this->ext_[0] = static_cast<Int>(m);
    if (counted_) count_.add(fill, static_cast<Long>(m - n));
  }

  // True when some entry, free entries included, equals `value`. The first
  // question counts the entries once (no more work than made them); every
  // change after it keeps the counts, so later questions cost the same at
  // every length of the list.
  bool holds(const T& value) {
    if (!counted_) count_entries();
    return count_.contains(value);
  }

  // True when run(1:n) occurs contiguously within the first `used` entries
  // (used at most the length; an empty run occurs everywhere). The windows of
  // each length asked for are indexed as the entries come, and an index is
  // dropped when an entry it covers changes, so a run of appends at the end
  // of the used entries costs each question the run's length only.
  bool holds_run(const T* run, Int n, Int used) {
    if (n <= 0) return true;
    if (n > used) return false;
    auto found = std::find_if(runs_.begin(), runs_.end(), [n](const RunIndex<T>& r) { return r.length() == n; });
    if (found == runs_.end() || found->covered() > used) {
      if (found != runs_.end()) runs_.erase(found);
      if (runs_.size() >= kRunLengths) runs_.erase(runs_.begin());
      found = runs_.insert(runs_.end(), RunIndex<T>(n));
    }
    found->extend(data(), used);
    return found->contains(data(), run);
  }

  // The first position (from 1) whose entry equals `mark`, 0 when none does.
  // The entries before the last position found for an equal mark are known
  // to differ from it and are not compared again, so a run of appends finds
  // its free entries in time linear in the list.
  Int first_equal(const T& mark) {
    const T* first = data();
    const std::size_t n = this->size();
    std::size_t from = known_ && mark == mark_ ? std::min(from_, n) : 0;
    while (from < n && !(first[from] == mark)) ++from;
    known_ = true;
    mark_ = mark;
    from_ = from;
    return from < n ? static_cast<Int>(from + 1) : 0;
  }

  // Sets entry `pos` (from 1) to `value`, keeping what first_equal knows.
  void store(Long pos, const T& value) {
    const auto k = static_cast<std::size_t>(pos - 1);
    if (counted_) {
      count_.remove(Base::data()[k]);
      count_.add(value);
    }
    std::erase_if(runs_, [k](const RunIndex<T>& r) { return static_cast<Long>(k) < r.covered(); });
    Base::data()[k] = value;
    if (known_ && k < from_ && value == mark_) from_ = k;
  }

  // Every change of the entries other than store() and grow() forgets what
  // first_equal knows.
  template <class... E>
  bool allocate(E... extents) {
    known_ = false;
    forget_indexes();
    return Base::allocate(extents...);
  }
  void fill(const T& value) {
    known_ = false;
    Base::fill(value);
    runs_.clear();
    if (counted_) {
      count_.reset();
      count_.add(value, static_cast<Long>(this->size()));
    }
  }
  void release() {
    known_ = false;
    forget_indexes();
    Base::release();
  }

 private:
  // Counts the entries, a run of equal ones at once (a list is mostly a run
  // of free entries at its end).
  void count_entries() {
    const T* first = data();
    const std::size_t n = this->size();
    std::size_t runs = 0;
    for (std::size_t j = 0; j < n; ++j) runs += j == 0 || !(first[j] == first[j - 1]);
    count_.reserve(runs);
    for (std::size_t j = 0; j < n;) {
      std::size_t end = j + 1;
      while (end < n && first[end] == first[j]) ++end;
      count_.add(first[j], static_cast<Long>(end - j));
      j = end;
    }
    counted_ = true;
  }
  void forget_indexes() {
    counted_ = false;
    count_.reset();
    std::vector<RunIndex<T>>().swap(runs_);
  }

  static constexpr std::size_t kRunLengths = 4;  // run lengths indexed at a time

  bool counted_ = false;
  ValueCount<T> count_;
  std::vector<RunIndex<T>> runs_;
  bool known_ = false;
  T mark_{};
  std::size_t from_ = 0;  // entries [0, from_) differ from mark_
};

namespace listhandling {
inline WorkList<Int> dynintlist1;
inline WorkList<Int> dynintlist2;
inline WorkList<Int> dynintlist3;
inline WorkList<Real> dynreallist1;
inline WorkList<Real> dynreallist2;
inline WorkList<Real> dynreallist3;
inline WorkList<Complex> dyncmplxlist1;
inline WorkList<Complex> dyncmplxlist2;
inline WorkList<Complex> dyncmplxlist3;
}  // namespace listhandling

}  // namespace qw
