// Whether an allocatable array still holds what it held when an index was
// derived from it, so that the index can answer for the array without
// reading it again.
#pragma once

#include <cstdint>
#include <vector>

#include "core/allocatable.hpp"

namespace qw {

// Watches the storage of one array. `holds` is exact, whatever the host did
// in between: the host can write a block in place only through an array the
// block lent it (or an assignment, which raises the stamp), so a block whose
// stamp is unchanged and that has no array out cannot have been written.
// While an array is out the host may write at any moment; then the watch
// keeps a copy of the bytes and compares it, which costs what reading the
// array costs, and only while the host holds an array over it. The library's
// own in-place writes are not seen: they release the index instead.
class StorageWatch {
 public:
  StorageWatch() = default;
  StorageWatch(const StorageWatch&) = delete;
  StorageWatch& operator=(const StorageWatch&) = delete;
  ~StorageWatch() { clear(); }

  // Whether `a` is the storage watched, holding the same bytes (or was and
  // is unallocated).
  bool holds(const AllocatableBase& a);
  // Watches `a` as it is now.
  void watch(const AllocatableBase& a);
  // Watches nothing; the storage is no longer kept alive.
  void clear();

 private:
  bool watching_ = false;
  StorageBlock* block_ = nullptr;  // held, so that no other array takes its address
  std::uint64_t stamp_ = 0;
  bool copied_ = false;
  std::vector<unsigned char> copy_;
};

}  // namespace qw
