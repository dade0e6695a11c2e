// The elements holding each node label: an index of elementdata::elemnodes
// built once per element registry, so that a routine handed a block of nodes
// (the displacement hook's motions and coordinates) costs what the block
// costs, not a search of every element for each node.
#pragma once

#include <span>
#include <vector>

#include "core/label_hash.hpp"
#include "core/native.hpp"
#include "core/storage_watch.hpp"

namespace qw {

// An element slot holding a node and the first of its local nodes (from 1)
// with the node's label.
struct NodeHolder {
  Int slot = 0, local = 0;
};

// Which element slots a routine searches for node labels when
// elementdata::elemindices is allocated: `coordinates`, the first n of its
// entries (n its entries other than -1) that are above 0; `motion`, every
// entry above 0. Without elemindices both search slots 1 to nelem.
enum class SlotRule { coordinates, motion };

// The slots searched under `rule`, in the order listed.
std::vector<Int> SearchedSlots(SlotRule rule);

class NodeHolders {
 public:
  // Every slot of elemnodes holding `label` (searched or not), in slot order,
  // each with the first local node of its whole column that has the label;
  // a caller searching local nodes 1 to n takes the holders with local <= n.
  std::span<const NodeHolder> of(Int label) const;
  // Whether `slot` is searched under `rule`.
  bool searched(Int slot, SlotRule rule) const;
  // The number of slots searched for coordinates and the largest of them.
  Int coordinate_slots() const;
  Int largest_coordinate_slot() const;

  // Brings the index up to date with the element record.
  void update();
  void clear();

 private:
  void build_holders();
  void build_searched();

  StorageWatch nodes_, indices_;
  LabelHash ids_;                    // node label -> its number (from 1)
  std::vector<Int> direct_;          // or the number of label direct_first_ + i at i
  Long direct_first_ = 0;
  std::vector<Long> first_;          // holders of number k: [first_[k-1], first_[k])
  std::vector<NodeHolder> holders_;
  // With elemindices: bit 1 searched for coordinates, bit 2 for motion, per slot of elemnodes.
  std::vector<unsigned char> searched_;
  Int coordinate_slots_ = 0, largest_coordinate_slot_ = 0;
};

// The index as the element record is now: rebuilt when elemnodes or
// elemindices was replaced, released or written in place by the host since
// it was built (a `StorageWatch` tells); nelem is read at every question.
// Requires elemnodes to be allocated. The reference is good until the next
// call of a routine of this header.
NodeHolders& CurrentNodeHolders();

// Releases the index (and the arrays it holds on to).
void ReleaseNodeHolders();

}  // namespace qw
