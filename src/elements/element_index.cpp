#include "elements/element_index.hpp"

#include "core/allocatable.hpp"
#include "core/label_hash.hpp"
#include "core/records/section.hpp"

namespace qw {

namespace {

namespace ed = elementdata;

// The hash of the list's labels, held with the storage it was built from.
class LabelIndex {
 public:
  // Whether the index was built from this storage of the list.
  bool describes(const StorageBlock* list) const { return list_ != nullptr && list_ == list; }

  void build() {
    release();
    // The first slot of a label that is listed twice stays.
    hash_.build(ed::elemlist.data(), static_cast<Long>(ed::elemlist.size()));
    // Held, so that no later list can take its address while the index lives.
    list_ = ed::elemlist.block();
    list_->retain();
  }

  Int find(Int label) const { return hash_.find(label); }

  void release() {
    if (list_) list_->release();
    list_ = nullptr;
    hash_.clear();
  }

 private:
  StorageBlock* list_ = nullptr;
  LabelHash hash_;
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
