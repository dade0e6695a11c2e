#include "elements/element_index.hpp"

#include "core/label_hash.hpp"
#include "core/records/section.hpp"
#include "core/storage_watch.hpp"
#include "elements/node_holders.hpp"

namespace qw {

namespace {

namespace ed = elementdata;

// The hash of the list's labels, with the watch of the list it was built from.
class LabelIndex {
 public:
  // Whether the index answers for the list as it is now.
  bool current() { return list_.holds(ed::elemlist); }

  void build() {
    // The first slot of a label that is listed twice stays.
    hash_.build(ed::elemlist.data(), static_cast<Long>(ed::elemlist.size()));
    list_.watch(ed::elemlist);
  }

  Int find(Int label) const { return hash_.find(label); }

  void release() {
    list_.clear();
    hash_.clear();
  }

 private:
  StorageWatch list_;
  LabelHash hash_;
};

LabelIndex index;

}  // namespace

Int ElementSlotOfLabel(Int label) {
  if (!ed::elemlist.allocated() || ed::elemlist.size() == 0) {
    index.release();
    return 0;
  }
  if (!index.current()) index.build();
  return index.find(label);
}

void ReleaseElementIndex() {
  index.release();
  ReleaseNodeHolders();
}

}  // namespace qw
