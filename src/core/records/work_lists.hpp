// The nine growable work lists (three each of integers, reals and complex
// values). Process-wide like the records, but not visible from Python.
#pragma once

#include <algorithm>
#include <cstddef>

#include "core/allocatable.hpp"

namespace qw {

// A one-dimensional allocatable array that can grow in place of a release and
// re-creation: the new storage is had before the old is given up, so a list
// keeps its entries when memory runs out.
template <class T>
class WorkList : public Allocatable<T, 1> {
 public:
  using value_type = T;
  constexpr WorkList() = default;

  // Re-creates the list with `length` entries (at least its current length):
  // the old entries first, then `fill`. Throws std::bad_alloc.
  void grow(Int length, const T& fill) {
    const std::size_t n = this->size();
    const std::size_t m = std::max<std::size_t>(n, static_cast<std::size_t>(std::max<Int>(length, 0)));
    StorageBlock* fresh = StorageBlock::create(m * sizeof(T));
    T* dst = reinterpret_cast<T*>(fresh->data);
    std::copy(this->data(), this->data() + n, dst);
    std::fill(dst + n, dst + m, fill);
    if (this->block_) this->block_->release();
    this->block_ = fresh;
    this->ext_[0] = static_cast<Int>(m);
  }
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
