/*
 * Tells whether a watched array's storage block is still the same and unchanged. watch holds the
 * block alive, notes its stamp, and copies its bytes while an array is lent out. holds answers
 * from the stamp, or from that copy while lent. clear lets it go.
 */
#include "core/storage_watch.hpp"

#include <cstring>

namespace qw {

bool StorageWatch::holds(const AllocatableBase& a) {
  if (!watching_ || a.block() != block_) return false;
  if (!block_) return true;
  // With the stamp unchanged and nothing lent, no write can have happened, so no bytes are
  // compared.
  if (block_->stamp == stamp_ && block_->lent == 0) return true;
  if (!copied_ || copy_.size() != block_->bytes ||
      (!copy_.empty() && std::memcmp(copy_.data(), block_->data, copy_.size()) != 0))
    return false;
  // Unchanged: from here the stamp tells again, until the host takes an array.
  stamp_ = block_->stamp;
  // Once nothing is lent, the copy is dropped and later calls answer from the stamp alone.
  if (block_->lent == 0) {
    copied_ = false;
    std::vector<unsigned char>().swap(copy_);
  }
  return true;
}

void StorageWatch::watch(const AllocatableBase& a) {
  clear();
  watching_ = true;
  block_ = a.block();
  if (!block_) return;
  block_->retain();
  stamp_ = block_->stamp;
  if (block_->lent > 0) {
    copy_.assign(block_->data, block_->data + block_->bytes);
    copied_ = true;
  }
}

void StorageWatch::clear() {
  if (block_) block_->release();
  block_ = nullptr;
  watching_ = false;
  copied_ = false;
  std::vector<unsigned char>().swap(copy_);
}

}  // namespace qw
