#include "elements/node_holders.hpp"

#include <algorithm>

#include "core/records/section.hpp"

namespace qw {

namespace {

namespace ed = elementdata;

constexpr unsigned char kCoordinates = 1, kMotion = 2;

unsigned char bit_of(SlotRule rule) { return rule == SlotRule::coordinates ? kCoordinates : kMotion; }

// Whether local node l of slot e repeats an earlier local node of the slot.
bool repeated(const View<Int, 2>& nodes, Int l, Int e) {
  for (Int m = 1; m < l; ++m)
    if (nodes(m, e) == nodes(l, e)) return true;
  return false;
}

NodeHolders holders;

}  // namespace

std::vector<Int> SearchedSlots(SlotRule rule) {
  std::vector<Int> slots;
  const auto& indices = ed::elemindices;
  if (!indices.allocated()) {
    for (Int e = 1; e <= ed::nelem; ++e) slots.push_back(e);
    return slots;
  }
  const Int* idx = indices.data();
  const auto total = static_cast<std::ptrdiff_t>(indices.size());
  const std::ptrdiff_t n =
      rule == SlotRule::coordinates ? std::count_if(idx, idx + total, [](Int e) { return e != -1; }) : total;
  for (std::ptrdiff_t k = 0; k < n; ++k)
    if (idx[k] > 0) slots.push_back(idx[k]);
  return slots;
}

std::span<const NodeHolder> NodeHolders::of(Int label) const {
  Int id = 0;
  if (direct_.empty()) {
    id = ids_.find(label);
  } else {
    const Long at = static_cast<Long>(label) - direct_first_;
    if (at >= 0 && at < static_cast<Long>(direct_.size())) id = direct_[static_cast<std::size_t>(at)];
  }
  if (id == 0) return {};
  return {holders_.data() + first_[id - 1], static_cast<std::size_t>(first_[id] - first_[id - 1])};
}

bool NodeHolders::searched(Int slot, SlotRule rule) const {
  if (!ed::elemindices.allocated()) return slot <= ed::nelem;
  return (searched_[static_cast<std::size_t>(slot)] & bit_of(rule)) != 0;
}

Int NodeHolders::coordinate_slots() const {
  return ed::elemindices.allocated() ? coordinate_slots_ : std::max<Int>(ed::nelem, 0);
}

Int NodeHolders::largest_coordinate_slot() const {
  return ed::elemindices.allocated() ? largest_coordinate_slot_ : ed::nelem;
}

void NodeHolders::update() {
  const bool nodes_held = nodes_.holds(ed::elemnodes);
  if (!nodes_held) build_holders();
  if (!nodes_held || !indices_.holds(ed::elemindices)) build_searched();
}

void NodeHolders::clear() {
  nodes_.clear();
  indices_.clear();
  ids_.clear();
  std::vector<Int>().swap(direct_);
  std::vector<Long>().swap(first_);
  std::vector<NodeHolder>().swap(holders_);
  std::vector<unsigned char>().swap(searched_);
  coordinate_slots_ = largest_coordinate_slot_ = 0;
}

// Two passes over the columns: the holders of each label counted, then placed
// in slot order. Only the first local node of a label in a column counts.
void NodeHolders::build_holders() {
  const auto nodes = ed::elemnodes.view();
  const Int nlocal = static_cast<Int>(nodes.extent(0)), nslots = static_cast<Int>(nodes.extent(1));
  const std::size_t entries = static_cast<std::size_t>(nlocal) * static_cast<std::size_t>(nslots);
  ids_.clear();
  std::vector<Int>().swap(direct_);
  // Labels within a range at most twice the entries (a solver numbers its
  // nodes from a start, instances from an offset) are numbered through a
  // table indexed by the label, which keeps neighbouring labels together in
  // memory; others through the hash.
  const Int* all = ed::elemnodes.data();
  if (entries > 0) {
    const auto [lo, hi] = std::minmax_element(all, all + entries);
    if (static_cast<Long>(*hi) - *lo < 2 * static_cast<Long>(entries) + 16) {
      direct_.assign(static_cast<std::size_t>(static_cast<Long>(*hi) - *lo + 1), 0);
      direct_first_ = *lo;
    }
  }
  Int numbered = 0;
  auto number_of = [&](Int label) {
    if (direct_.empty()) return ids_.add(label);
    Int& k = direct_[static_cast<std::size_t>(static_cast<Long>(label) - direct_first_)];
    if (k == 0) k = ++numbered;
    return k;
  };
  // The number of each column entry's label, 0 for a repeated local node.
  std::vector<Int> id(entries, 0);
  std::vector<Long> count;
  for (Int e = 1; e <= nslots; ++e)
    for (Int l = 1; l <= nlocal; ++l) {
      if (repeated(nodes, l, e)) continue;
      const Int k = number_of(nodes(l, e));
      if (static_cast<std::size_t>(k) > count.size()) count.push_back(0);
      ++count[static_cast<std::size_t>(k - 1)];
      id[static_cast<std::size_t>(e - 1) * static_cast<std::size_t>(nlocal) + static_cast<std::size_t>(l - 1)] = k;
    }
  first_.assign(count.size() + 1, 0);
  for (std::size_t k = 0; k < count.size(); ++k) first_[k + 1] = first_[k] + count[k];
  holders_.resize(static_cast<std::size_t>(first_.back()));
  std::copy(first_.begin(), first_.end() - 1, count.begin());  // the next free place of each label
  std::size_t at = 0;
  for (Int e = 1; e <= nslots; ++e)
    for (Int l = 1; l <= nlocal; ++l, ++at)
      if (id[at] != 0) holders_[static_cast<std::size_t>(count[static_cast<std::size_t>(id[at] - 1)]++)] = {e, l};
  nodes_.watch(ed::elemnodes);
}

void NodeHolders::build_searched() {
  const Int nslots = ed::elemnodes.extent(1);
  std::vector<unsigned char>().swap(searched_);
  coordinate_slots_ = largest_coordinate_slot_ = 0;
  if (ed::elemindices.allocated()) {
    searched_.assign(static_cast<std::size_t>(nslots) + 1, 0);
    for (SlotRule rule : {SlotRule::coordinates, SlotRule::motion})
      for (Int e : SearchedSlots(rule)) {
        if (e <= nslots) searched_[static_cast<std::size_t>(e)] |= bit_of(rule);
        if (rule == SlotRule::coordinates) {
          ++coordinate_slots_;
          largest_coordinate_slot_ = std::max(largest_coordinate_slot_, e);
        }
      }
  }
  indices_.watch(ed::elemindices);
}

NodeHolders& CurrentNodeHolders() {
  holders.update();
  return holders;
}

void ReleaseNodeHolders() { holders.clear(); }

}  // namespace qw
