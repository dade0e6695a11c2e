#include "elements/element_index.hpp"

#include <cstdint>
#include <vector>

#include "core/allocatable.hpp"
#include "core/records/section.hpp"

namespace qw {

namespace {

namespace ed = elementdata;

// Open addressing with linear probing over a power-of-two table at most half
// full: labels are 32-bit integers, often consecutive, which a multiplicative
// hash spreads evenly.
class LabelIndex {
 public:
  // Whether the index was built from this storage of the list.
  bool describes(const StorageBlock* list) const { return list_ != nullptr && list_ == list; }

  void build() {
    release();
    const Long n = static_cast<Long>(ed::elemlist.size());
    std::size_t capacity = 16;
    while (capacity < 2 * static_cast<std::size_t>(n)) capacity *= 2;
    labels_.assign(capacity, 0);
    slots_.assign(capacity, 0);
    mask_ = capacity - 1;
    const Int* list = ed::elemlist.data();
    for (Long j = 0; j < n; ++j) {
      std::size_t at = home(list[j]);
      while (slots_[at] != 0 && labels_[at] != list[j]) at = (at + 1) & mask_;
      if (slots_[at] == 0) {   // the first slot of a label that is listed twice stays
        labels_[at] = list[j];
        slots_[at] = static_cast<Int>(j + 1);
      }
    }
    // Held, so that no later list can take its address while the index lives.
    list_ = ed::elemlist.block();
    list_->retain();
  }

  Int find(Int label) const {
    if (slots_.empty()) return 0;
    for (std::size_t at = home(label);; at = (at + 1) & mask_) {
      if (slots_[at] == 0) return 0;
      if (labels_[at] == label) return slots_[at];
    }
  }

  void release() {
    if (list_) list_->release();
    list_ = nullptr;
    std::vector<Int>().swap(labels_);
    std::vector<Int>().swap(slots_);
    mask_ = 0;
  }

 private:
  std::size_t home(Int label) const {
    const std::uint32_t h = static_cast<std::uint32_t>(label) * 2654435761u;
    return static_cast<std::size_t>(h ^ (h >> 16)) & mask_;
  }

  StorageBlock* list_ = nullptr;
  std::vector<Int> labels_, slots_;   // slot 0: an empty place
  std::size_t mask_ = 0;
};

LabelIndex index;

// The first slot of `label` in the list itself, 0 when it holds none.
Int scan(Int label) {
  const Long n = static_cast<Long>(ed::elemlist.size());
  const Int* list = ed::elemlist.data();
  for (Long j = 0; j < n; ++j)
    if (list[j] == label) return static_cast<Int>(j + 1);
  return 0;
}

}  // namespace

Int ElementSlotOfLabel(Int label) {
  if (!ed::elemlist.allocated() || ed::elemlist.size() == 0) {
    index.release();
    return 0;
  }
  if (!index.describes(ed::elemlist.block())) index.build();
  const Int slot = index.find(label);
  if (slot > 0 && ed::elemlist(slot) == label) return slot;
  // Not where the index has it: the list was written in place since.
  const Int listed = scan(label);
  if (listed > 0) index.build();
  return listed;
}

void ReleaseElementIndex() { index.release(); }

}  // namespace qw
