// Allocatable arrays of the shared records.
//
// Each array is either unallocated or allocated with extents (an allocated
// array may have zero extents, which is a state of its own). The storage is a
// reference-counted block: the record holds one reference, and every array
// handed out to the host holds another, so releasing or reallocating the
// record's array never invalidates memory somebody still looks at.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "core/array_view.hpp"
#include "core/native.hpp"

namespace qw {

// A block of zero-initialised elements with an intrusive reference count.
// Calls into the library are serialised by the host, so the count is plain.
//
// The host writes a block in place only through an array lent to it (or by
// assigning into the record), so the block counts the arrays it has lent and
// raises its stamp whenever one is lent or given back and at each
// assignment: an index derived from the block is exact while the stamp is the
// one it was built at and no array is lent (`StorageWatch`,
// core/storage_watch.hpp). The library's own in-place writes release the
// indexes they affect instead.
struct StorageBlock {
  std::size_t refs;
  std::size_t bytes;
  unsigned char* data;  // zero-filled on demand by the system (calloc)
  std::uint64_t stamp;  // raised whenever the host may have written the block
  std::size_t lent;     // arrays over the block the host holds now

  static StorageBlock* create(std::size_t bytes);  // throws std::bad_alloc
  void retain() { ++refs; }
  void release();
  // An array over the block handed to the host, and its return.
  void lend() {
    retain();
    ++lent;
    ++stamp;
  }
  void give_back() {
    --lent;
    ++stamp;
    release();
  }
  // The host wrote the block (an assignment into the record).
  void touch() { ++stamp; }
};

class AllocatableBase {
 public:
  static constexpr int kMaxRank = 7;

  constexpr AllocatableBase(int rank, int elsize) : rank_(rank), elsize_(elsize) {}
  AllocatableBase(const AllocatableBase&) = delete;
  AllocatableBase& operator=(const AllocatableBase&) = delete;

  bool allocated() const { return block_ != nullptr; }
  int rank() const { return rank_; }
  int elsize() const { return elsize_; }
  Int extent(int k) const { return ext_[k]; }  // k counted from 0
  const Int* extents() const { return ext_; }
  std::size_t size() const;                     // number of elements (0 when unallocated)
  void* raw() const { return block_ ? block_->data : nullptr; }
  StorageBlock* block() const { return block_; }

  // Allocates with the given extents (negative extents count as 0), zero-filled.
  // The array must be unallocated. Throws std::bad_alloc.
  void allocate_raw(const Int* extents);
  void release();

  // The resize procedure of the host interface: `req` holds one requested
  // extent per dimension (>= 0) or -1 for "no request". Releases when an
  // allocated extent differs from a request, allocates when unallocated and
  // req[0] >= 1, and overwrites `req` with the current extents when allocated.
  void resize(Int* req);

 protected:
  StorageBlock* block_ = nullptr;
  Int ext_[kMaxRank] = {};
  int rank_;
  int elsize_;
};

template <class T, int R>
class Allocatable : public AllocatableBase {
 public:
  constexpr Allocatable() : AllocatableBase(R, static_cast<int>(sizeof(T))) {}

  T* data() const { return static_cast<T*>(raw()); }
  View<T, R> view() const {
    std::array<std::ptrdiff_t, R> e{};
    for (int k = 0; k < R; ++k) e[k] = ext_[k];
    return View<T, R>(data(), e);
  }
  template <class... I>
  T& operator()(I... idx) const { return view()(idx...); }

  // Allocates when unallocated (extents below 0 count as 0); leaves an
  // allocated array as it is. Returns true when it allocated.
  template <class... E>
  bool allocate(E... extents) {
    static_assert(sizeof...(E) == R, "one extent per dimension");
    if (allocated()) return false;
    const Int e[R] = {static_cast<Int>(extents)...};
    allocate_raw(e);
    return true;
  }
  // Releases (when allocated) and allocates anew with the given extents.
  template <class... E>
  void reallocate(E... extents) {
    release();
    allocate(extents...);
  }
  void fill(const T& value) const {
    T* p = data();
    for (std::size_t i = 0, n = size(); i < n; ++i) p[i] = value;
  }
};

}  // namespace qw
