/*
 * Manages reference-counted storage blocks and the allocatable arrays over them. A block's header
 * comes from malloc and its zero-filled data from calloc, and the block starts with one reference
 * and is freed when the last one is released. An array owns at most one block plus its extents;
 * allocating builds the new block before dropping the old one, and resize compares the requested
 * extents with the current ones.
 */
#include "core/allocatable.hpp"

#include <cstdlib>
#include <cstring>
#include <new>

namespace qw {

StorageBlock* StorageBlock::create(std::size_t bytes) {
  auto* b = static_cast<StorageBlock*>(std::malloc(sizeof(StorageBlock)));
  if (!b) throw std::bad_alloc();
  // A request for zero bytes still gets a one-byte buffer, so `data` is non-null, while `bytes`
  // records 0.
  b->data = static_cast<unsigned char*>(std::calloc(bytes ? bytes : 1, 1));
  if (!b->data) {
    std::free(b);
    throw std::bad_alloc();
  }
  b->refs = 1;
  b->bytes = bytes;
  b->stamp = 0;
  b->lent = 0;
  return b;
}

void StorageBlock::release() {
  if (--refs == 0) {
    std::free(data);
    std::free(this);
  }
}

std::size_t AllocatableBase::size() const {
  if (!block_) return 0;
  std::size_t n = 1;
  // Negative extents count as 0, so an allocated array with any zero extent has size 0.
  for (int k = 0; k < rank_; ++k) n *= static_cast<std::size_t>(ext_[k] > 0 ? ext_[k] : 0);
  return n;
}

void AllocatableBase::allocate_raw(const Int* extents) {
  std::size_t count = 1;
  Int e[kMaxRank] = {};
  for (int k = 0; k < rank_; ++k) {
    e[k] = extents[k] > 0 ? extents[k] : 0;
    const auto ek = static_cast<std::size_t>(e[k]);
    // Each multiplication is checked against SIZE_MAX before it happens; a zero extent makes the
    // count 0 and skips the check.
    if (ek != 0 && count > SIZE_MAX / ek) throw std::bad_alloc();
    count *= ek;
  }
  if (count > SIZE_MAX / static_cast<std::size_t>(elsize_)) throw std::bad_alloc();
  // The new block is created before the old one is released, so a bad_alloc leaves the previous
  // storage and extents in place.
  StorageBlock* b = StorageBlock::create(count * static_cast<std::size_t>(elsize_));
  release();
  block_ = b;
  for (int k = 0; k < rank_; ++k) ext_[k] = e[k];
}

void AllocatableBase::release() {
  if (!block_) return;
  StorageBlock* b = block_;
  // `block_` and the extents are cleared before the reference drops, so the array already reads as
  // unallocated.
  block_ = nullptr;
  for (int k = 0; k < kMaxRank; ++k) ext_[k] = 0;
  b->release();
}

void AllocatableBase::resize(Int* req) {
  if (block_) {
    for (int k = 0; k < rank_; ++k) {
      // A -1 entry never triggers a release; the first differing requested extent releases the
      // whole array.
      if (req[k] >= 0 && req[k] != ext_[k]) {
        release();
        break;
      }
    }
  }
  // After a release, a req[0] of 0 or -1 leaves the array unallocated.
  if (!block_ && req[0] >= 1) allocate_raw(req);
  if (block_)
    for (int k = 0; k < rank_; ++k) req[k] = ext_[k];
}

}  // namespace qw
