#include "io/model_data.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/allocation.hpp"
#include "core/error_record.hpp"
#include "core/records/section.hpp"
#include "core/strings.hpp"
#include "core/text.hpp"
#include "core/text_convert.hpp"
#include "elements/element_index.hpp"
#include "elements/element_registry.hpp"
#include "io/card_files.hpp"
#include "io/element_extents.hpp"
#include "io/file_units.hpp"
#include "io/free_format.hpp"

namespace qw {
namespace {

constexpr std::size_t kTypeWidth = 8;
// The printed model data are read as lines of 256 characters.
constexpr std::size_t kLineWidth = 256;
constexpr std::string_view kElementHeading = "E L E M E N T   D E F I N I T I O N S";
constexpr std::string_view kNodeHeading = "N O D E   D E F I N I T I O N S";

bool holds_heading(const std::string& line, std::string_view heading) {
  static const Int ignore_case = 0;
  return tally(line.data(), heading.data(), &ignore_case, line.size(), heading.size()) > 0;
}

// A table line cut at the first blank after its leading blanks: the label
// (when it reads as an integer) and the rest, left-aligned.
struct TableLine {
  bool labelled = false;
  Int label = 0;
  std::string rest;

  explicit TableLine(const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return;
    const std::size_t blank = std::min(line.find(' ', first), line.size());
    const std::string word = line.substr(first, blank - first);
    Int status = 1;
    str2int(word.data(), &label, &status, word.size());
    labelled = status == kTextOk;
    const std::size_t from = line.find_first_not_of(' ', blank);
    if (from != std::string::npos) rest = line.substr(from);
  }
  bool positive() const { return labelled && label > 0; }
  // The type name: the first eight characters of the rest, blank-padded.
  std::string type_name() const {
    std::string name = rest.substr(0, std::min(rest.size(), kTypeWidth));
    name.resize(kTypeWidth, ' ');
    return name;
  }
  Int items() const { return countitems(rest.data(), rest.size()); }
};

// Reads lines until `heading` has been seen; false at the end of the file.
bool skip_to_heading(Int unit, std::string_view heading) {
  std::string line;
  while (read_line(unit, line, kLineWidth) == LineRead::ok) {
    if (holds_heading(line, heading)) return true;
  }
  return false;
}

struct Extents {
  Int elements = 0, nodes = 0, dof = 0;
};

// Counting pass over the element table; false when the table does not end
// before the end of the file.
bool count_elements(Int unit, Extents& counts) {
  if (!skip_to_heading(unit, kElementHeading)) return false;
  bool started = false;
  std::string line;
  while (read_line(unit, line, kLineWidth) == LineRead::ok) {
    const TableLine row(line);
    if (row.positive()) {
      started = true;
      const std::string name = row.type_name();
      getelementdataextents(name.data(), &counts.elements, &counts.nodes, &counts.dof, name.size());
    } else if (!row.labelled && started) {
      return true;
    }
  }
  return false;
}

void create_and_clear_tables(const Extents& counts) {
  using namespace elementdata;
  nelem = std::max<Int>(counts.elements, 1);
  nodaldata::nnodes = std::max<Int>(counts.nodes, 1);
  nodaldata::ndof = std::max<Int>(counts.dof, 1);
  Int status = 0;
  allocateelementdata(&status, &nodaldata::nnodes, &nelem);
  allocatenodaldata(&status, &nodaldata::ndof, &nodaldata::nnodes, &nelem);
  elemkind.fill(0);
  elemnodes.fill(0);
  ReleaseElementIndex();  // the tables may be those of an earlier model, cleared in place
  sectiondata::nsectionpoints.fill(0);
  nodaldata::nodesmotion.fill(0.0);
  nodaldata::nodalcoords.fill(0.0);
}

// The node labels of a shell element line: the rest without its type name
// and property reference.
std::vector<Int> node_labels(const std::string& rest) {
  std::size_t pos = 0;
  for (int word = 0; word < 2 && pos < rest.size(); ++word) {
    pos = rest.find_first_not_of(' ', pos);
    if (pos == std::string::npos) return {};
    pos = std::min(rest.find(' ', pos), rest.size());
  }
  std::vector<Int> labels;
  for (std::string_view field : free_format_fields(std::string_view(rest).substr(pos))) {
    Int n = 0;
    read_int(field, n);
    labels.push_back(n);
  }
  return labels;
}

bool is_shell_kind(Int kind) { return kind >= kKindS4 && kind <= kKindSTRI; }

// Registration pass: the counted elements in table order.
void register_elements(Int unit) {
  if (!skip_to_heading(unit, kElementHeading)) return;
  Int registered = 0;
  std::string line;
  while (registered < elementdata::nelem && read_line(unit, line, kLineWidth) == LineRead::ok) {
    const TableLine row(line);
    if (!row.positive()) continue;
    const std::string name = row.type_name();
    const bool counted = name[0] == 'S' || (name[0] == 'C' && name.compare(1, 2, "IN") != 0);
    if (!counted) continue;
    std::vector<Int> nodes;
    if (is_shell_kind(getabqelementkind(name.data(), name.size()))) nodes = node_labels(row.rest);
    const Int count = static_cast<Int>(nodes.size());
    const Int before = registered;
    getabqelementconnectivity(&registered, nodes.data(), &row.label, name.data(), &count, name.size());
    if (registered == before) return;  // the registry refused the element (recorded)
  }
}

// The node table as read: labels in ascending order with their x, y, z.
// Its size follows the file, whatever the labels (any 32-bit label).
struct NodeTable {
  std::vector<Int> labels;
  std::vector<Real> coords;   // (3, labels) column-major
};

// Node pass: a label given again right after itself replaces its row.
NodeTable read_nodes(Int unit) {
  NodeTable nodes;
  if (!skip_to_heading(unit, kNodeHeading)) return nodes;
  Int largest = 0;
  bool started = false;
  std::string line;
  while (read_line(unit, line, kLineWidth) == LineRead::ok) {
    const TableLine row(line);
    if (!row.labelled) {
      if (started) break;
      continue;
    }
    if (row.label <= 0 || row.items() < 3) continue;
    if (row.label < largest) break;
    started = true;
    largest = row.label;
    std::array<Real, 3> xyz{0.0, 0.0, 0.0};
    const auto fields = free_format_fields(row.rest);
    for (std::size_t k = 0; k < std::min<std::size_t>(3, fields.size()); ++k) read_real(fields[k], xyz[k]);
    if (nodes.labels.empty() || nodes.labels.back() != row.label) {
      nodes.labels.push_back(row.label);
      nodes.coords.insert(nodes.coords.end(), xyz.begin(), xyz.end());
    } else {
      std::copy(xyz.begin(), xyz.end(), nodes.coords.end() - 3);
    }
  }
  return nodes;
}

// A node that an element names and the node table does not give keeps the
// coordinates 0: noted, naming the file, the element and the node (the
// first such node in table order; the record keeps one).
void note_node_not_given(const std::string& path, const NodeNotGiven& missing) {
  if (missing.slot == 0) return;
  const auto& list = elementdata::elemlist;
  const Int element = missing.slot <= list.extent(0) ? list(missing.slot) : 0;
  const Int node = elementdata::elemnodes(missing.local, missing.slot);
  record_error(kNote, file_label(path) + ":",
               " node " + std::to_string(node) + " of element " + std::to_string(element) +
                   " is not in the node table.",
               {element, node});
}

}  // namespace

void getabqdatafromfile(const char* filepath, TextLen filepath_len) {
  const std::string name(rtrim(text(filepath, filepath_len)));
  Int unit = getunitnumber(name.data(), name.size());
  if (unit < 0) unit = open_on_free_unit(name);
  if (unit < 0) return;
  const UnitCloser closer(unit);

  Extents counts;
  if (!count_elements(unit, counts) || counts.elements == 0) return;
  create_and_clear_tables(counts);
  rewind_unit(unit);
  register_elements(unit);
  rewind_unit(unit);
  const NodeTable nodes = read_nodes(unit);
  // Every node of the table reaches every element that holds it, in one
  // block: the registry finds the labels through a hash of the block.
  const Int ncoord = 3, nblock = static_cast<Int>(nodes.labels.size());
  note_node_not_given(name, CopyNodalCoordinates(nodes.coords.data(), nodes.labels.data(), ncoord, nblock));
}

}  // namespace qw
