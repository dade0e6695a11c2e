#include "elements/element_registry.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/error_record.hpp"
#include "core/label_hash.hpp"
#include "core/records/section.hpp"
#include "elements/element_index.hpp"
#include "elements/node_holders.hpp"

namespace qw {

namespace {

bool begins_with(std::string_view name, std::string_view prefix) {
  return name.substr(0, prefix.size()) == prefix;
}

// Whether the coordinate and element tables cover the searched slots up to
// `largest`; records the error when they do not.
bool coordinate_tables_fit(Int ncoord, Int largest) {
  using elementdata::elemnodes;
  using nodaldata::nodalcoords;
  const Int nnodes = nodaldata::nnodes;
  const Int nslots = std::min(elemnodes.extent(1), nodalcoords.extent(2));
  if (ncoord > nodalcoords.extent(0) || nnodes > elemnodes.extent(0) || nnodes > nodalcoords.extent(1) ||
      largest > nslots) {
    record_error(kError, "Nodal coordinates do not fit the element tables.");
    return false;
  }
  return true;
}

}  // namespace

Int getabqelementkind(const char* elemtype, TextLen elemtype_len) {
  const std::string_view name(elemtype, elemtype_len);
  if (!begins_with(name, "S") && !begins_with(name, "C")) return kKindUnsupported;
  // The first prefix that holds decides: the longer names come before their stems.
  static constexpr struct { std::string_view prefix; Int kind; } kRules[] = {
      {"C3D", kKindC3D},   {"SC8", kKindSC8},   {"SC6", kKindSC6}, {"STRI", kKindSTRI},
      {"S3", kKindS3},     {"S9R5", kKindS9R5}, {"S8R5", kKindS8R5}, {"S8R", kKindS8R},
      {"S4R5", kKindS4R5}, {"S4R", kKindS4R},   {"S4", kKindS4},
  };
  for (const auto& rule : kRules) {
    if (begins_with(name, rule.prefix)) return rule.kind;
  }
  return kKindOther;
}

void getabqelementconnectivity(Int* iele, const Int* connectivity, const Int* elemid,
                               const char* elemtype, const Int* nconnect, TextLen elemtype_len) {
  using namespace elementdata;
  if (!elemlist.allocated() || !elemkind.allocated() || !elemnodes.allocated()) return;
  const std::string_view name(elemtype, elemtype_len);
  const bool infinite = name.find("IN") == 1;
  if (!begins_with(name, "S") && !(begins_with(name, "C") && !infinite)) return;

  const Long slot = static_cast<Long>(*iele) + 1;
  const Long nslots = std::min({elemlist.extent(0), elemkind.extent(0), elemnodes.extent(1)});
  if (slot < 1 || slot > nslots) {
    record_error(kError, "Element slot outside the element tables.");
    return;
  }
  const Int ncopy = std::max<Int>(*nconnect, 0);
  if (ncopy > elemnodes.extent(0)) {
    record_error(kError, "More node labels than node slots.");
    return;
  }
  *iele = static_cast<Int>(slot);
  elemlist(*iele) = *elemid;
  ReleaseElementIndex();   // the label lookup builds its index anew
  elemkind(*iele) = getabqelementkind(elemtype, elemtype_len);
  for (Int l = 1; l <= ncopy; ++l) elemnodes(l, *iele) = connectivity[l - 1];
}

NodeNotGiven CopyNodalCoordinates(const Real* coordnp, const Int* nodeid, Int ncoord, Int nblock) {
  using elementdata::elemnodes;
  using nodaldata::nodalcoords;
  const std::vector<Int> slots = SearchedSlots(SlotRule::coordinates);
  if (slots.empty() || nblock < 0 || !elemnodes.allocated() || !nodalcoords.allocated()) return {};
  if (!coordinate_tables_fit(ncoord, *std::max_element(slots.begin(), slots.end()))) return {};

  const Int nnodes = nodaldata::nnodes;
  const Int nc = std::max<Int>(ncoord, 0);
  // The block's row of each label, built once: a node given twice has the
  // coordinates of its last row, as copying the rows in turn leaves them.
  LabelHash rows;
  rows.build(nodeid, nblock, true);
  NodeNotGiven missing;
  for (Int e : slots) {
    for (Int l = 1; l <= nnodes; ++l) {
      const Int label = elemnodes(l, e);
      // Only the first local node of a label gets its coordinates.
      bool repeated = false;
      for (Int m = 1; m < l && !repeated; ++m) repeated = elemnodes(m, e) == label;
      if (repeated) continue;
      const Int j = rows.find(label);
      if (j == 0) {
        if (label != 0 && missing.slot == 0) missing = {e, l};
        continue;
      }
      const Real* xyz = coordnp + static_cast<std::ptrdiff_t>(j - 1) * nc;
      for (Int k = 1; k <= nc; ++k) nodalcoords(k, l, e) = xyz[k - 1];
    }
  }
  return missing;
}

// The block's rows in turn, each into the elements holding its label: the
// time is that of the block and its nodes' elements, whatever the model.
void GetNodalCoordinates(const Real* coordnp, const Int* nodeid, const Int* ncoord, const Int* nblock) {
  using elementdata::elemnodes;
  using nodaldata::nodalcoords;
  if (*nblock <= 0 || !elemnodes.allocated() || !nodalcoords.allocated()) return;
  const NodeHolders& index = CurrentNodeHolders();
  if (index.coordinate_slots() <= 0 || !coordinate_tables_fit(*ncoord, index.largest_coordinate_slot())) return;
  const Int nnodes = nodaldata::nnodes;
  const Int nc = std::max<Int>(*ncoord, 0);
  for (Int j = 1; j <= *nblock; ++j) {
    const Real* xyz = coordnp + static_cast<std::ptrdiff_t>(j - 1) * nc;
    for (const NodeHolder& h : index.of(nodeid[j - 1])) {
      if (h.local > nnodes || !index.searched(h.slot, SlotRule::coordinates)) continue;
      for (Int k = 1; k <= nc; ++k) nodalcoords(k, h.local, h.slot) = xyz[k - 1];
    }
  }
}

}  // namespace qw
