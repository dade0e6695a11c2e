#include "io/section_card.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/error_record.hpp"
#include "core/records/material.hpp"
#include "core/records/section.hpp"
#include "core/strings.hpp"
#include "core/text.hpp"
#include "io/card_files.hpp"
#include "io/card_notes.hpp"
#include "io/data_blocks.hpp"
#include "io/file_units.hpp"
#include "mechanics/laminate_geometry.hpp"

namespace qw {
namespace {

// Sections and largest ply count of the card, by the rules the reading
// pass follows: every "++Begin Section" is a section, every "+Orientation"
// inside a block (whatever its options) gives its section's ply count. The
// file is rewound after.
void count_sections(Int unit) {
  static const Int two = 2;
  Int sections = 0;
  bool in_block = false;
  std::string line;
  while (read_line(unit, line, 0) == LineRead::ok) {
    if (!is_keyword_line(line)) continue;
    const KeywordLine key(line);
    if (key.is("++Begin Section")) {
      in_block = true;
      ++sections;
    } else if (key.is("++End Section")) {
      in_block = false;
    } else if (in_block && key.is("+Orientation")) {
      sectiondata::nplies = std::max(sectiondata::nplies, getsizeofdata(&unit, "*+", &two, 2));
    }
  }
  sectiondata::nsec = std::max(sectiondata::nsec, sections);
  rewind_unit(unit);
}

bool tables_exist() {
  using namespace sectiondata;
  return plyorientation.allocated() && xcstrength.allocated() && secidlist.allocated() &&
         materialdata::matidlist.allocated() && plythickness.allocated() && plyzcoord.allocated() &&
         seflags.allocated() && sehmatrix.allocated() && sefmatrix.allocated();
}

// The section tables with the counts found; tables left from an earlier
// reading are written into as they are, unless some of them are missing.
void create_tables() {
  using namespace sectiondata;
  if (tables_exist()) return;
  const Int s = nsec, n = nplies;
  xcstrength.reallocate(s);
  secidlist.reallocate(s);
  materialdata::matidlist.reallocate(n, s);
  materialdata::matidlist.fill(static_cast<Long>(n) * s == 1 ? 1 : kIntFill);
  plyorientation.reallocate(n, s);
  plythickness.reallocate(n, s);
  plyzcoord.reallocate(2 * n + 1, s);
  seflags.reallocate(2, s);
  sehmatrix.reallocate(2, 2, s);
  sefmatrix.reallocate(2 * n + 1, 4, s);
}

// Values of a block into column k of a table, from row 1, as many as the
// column holds, or `most` when that is fewer (the others noted); a block of
// no values is noted. A keyword given again in the block (`again`) first
// empties the column (`empty`), so that nothing of the earlier one stays.
template <class T>
Int read_column(Int unit, const Allocatable<T, 2>& table, Int k, bool again, T empty, Int most = kIntFill) {
  const std::size_t keyword_line = line_number(unit);
  std::vector<T> values;
  if (!read_data_block(unit, values)) return 0;
  const auto count = static_cast<Int>(values.size());
  note_value_count(unit, keyword_line, count, most);
  if (k >= 1 && k <= table.extent(1)) {
    if (again) std::fill_n(&table(1, k), table.extent(0), empty);
    const auto rows = static_cast<std::size_t>(std::min(table.extent(0), most));
    std::copy_n(values.begin(), std::min(values.size(), rows), &table(1, k));
  }
  return count;
}

// The section's compressive strength, the first value of the block (more
// are noted; none is noted too, and leaves 0, as a block without
// "+Strength" has). It divides the section's buckling stress: a negative
// one is refused, naming its line.
Real read_strength(Int unit, Int number) {
  const std::size_t keyword_line = line_number(unit);
  std::vector<Real> values;
  std::vector<std::size_t> lines;
  if (!read_data_block(unit, values, lines)) return 0.0;
  note_value_count(unit, keyword_line, static_cast<Int>(values.size()), 1);
  if (values.empty()) return 0.0;
  const Real value = values[0];
  if (value < 0.0)
    record_card_fault(unit, lines[0], keyword_line,
                      "section " + std::to_string(number) + " strength " + message_number(value) + " negative.",
                      number);
  return value;
}

// One value for all plies of a section: row 1 copied to rows 2..plies.
template <class T>
void copy_first_row(const Allocatable<T, 2>& table, Int k, Int plies) {
  if (k < 1 || k > table.extent(1) || table.extent(0) < 1) return;
  for (Int i = 2; i <= std::min(plies, table.extent(0)); ++i) table(i, k) = table(1, k);
}

// A section block without "+Material" values whose first ply has no material
// either: the job would run on plies without elastic constants, so say so
// at `level`, naming the first keyword line of the block that is none of
// the card's (a misspelt "+Material") where there is one.
void note_section_without_material(Int unit, Int number, Int k, bool material_given, std::size_t unknown_line,
                                   Int level) {
  const auto& matidlist = materialdata::matidlist;
  if (material_given || k < 1 || k > matidlist.extent(1) || matidlist.extent(0) < 1) return;
  if (matidlist(1, k) != kIntFill) return;
  if (unknown_line > 0) {
    const std::string keyword(rtrim(KeywordLine(line_at(unit, unknown_line)).keyword));
    record_card_fault(unit, unknown_line, 0, "'" + keyword.substr(0, 16) + "' is not a keyword of this card.", number,
                      level);
    return;
  }
  record_error(level, file_label(unit_path(unit)) + ": section " + std::to_string(number) +
               " has plies but no material.", {}, {number, k});
}

// The keywords of the card inside a block (whatever their options), and
// their slots (GivenKeywords).
constexpr const char* kSectionKeywords[] = {"+Material", "+Orientation", "+Thickness", "+Extension", "+Strength"};
enum SectionSlot : Long { kMaterialSlot, kOrientationSlot, kThicknessSlot, kExtensionSlot, kStrengthSlot };

// A per-ply list of a section block: the line of its keyword and its count
// (line 0: the block gave none).
struct PlyList {
  std::size_t line = 0;
  Int count = 0;
};

// The per-ply lists of a block hold one value (for every ply) or one per
// ply of its "+Orientation"; any other length, none included, is recorded
// naming its line.
void check_ply_lists(Int unit, const PlyList& orientation, std::initializer_list<PlyList> lists) {
  if (orientation.line == 0) return;
  const Int plies = orientation.count;
  for (const PlyList& list : lists) {
    if (list.line == 0 || list.count == 1 || list.count == plies) continue;
    record_card_fault(unit, list.line, list.line,
                      std::to_string(list.count) + " values for " + std::to_string(plies) + " plies; 1 or " +
                          std::to_string(plies) + " expected.",
                      list.count);
  }
}

// The section blocks of the card into `read`: how many were completed and
// the line each one opened on. A block the card leaves open is recorded:
// at the end of the file its section is not completed; a "++Begin Section"
// inside it completes it before the next one opens. A block without a
// section number, or with the number of an earlier block, is recorded.
void read_sections(Int unit, CardRead& read, Int missing_material) {
  using namespace sectiondata;
  auto& matidlist = materialdata::matidlist;
  Int k = 1, number = 0, cm = 0, co = 0, ct = 0;
  bool in_block = false, material_given = false;
  std::size_t begin_line = 0, unknown_line = 0;
  PlyList material, orientation, thickness;
  PassedOver passed;
  OutsideBlocks outside;
  GivenKeywords given;
  BlockNumbers numbers;
  // The open block's section, as its "++End Section" completes it.
  auto complete = [&] {
    in_block = false;
    if (k <= secidlist.extent(0)) secidlist(k) = number;
    if (cm == 1) copy_first_row(matidlist, k, co);
    if (ct == 1 && co >= 1) copy_first_row(plythickness, k, co);
    check_ply_lists(unit, orientation, {material, thickness});
    note_section_without_material(unit, number, k, material_given, unknown_line, missing_material);
    // Nothing stands in for the ply angles: a job refuses the block.
    if (orientation.line == 0 && read.lacking_line == 0) {
      read.lacking_line = begin_line;
      read.lacking_number = number;
    }
    material_given = false;
    unknown_line = 0;
    read.lines.push_back(begin_line);
    material = orientation = thickness = PlyList{};
    given.clear();
    ++k;
  };
  std::string line;
  while (read_line(unit, line, 0) == LineRead::ok) {
    if (!is_keyword_line(line)) {
      if (in_block) passed.other_line(unit, line, number);
      continue;
    }
    passed.keyword_line();
    const KeywordLine key(line);
    if (in_block && keyword_among(key, kSectionKeywords)) refuse_values_on_keyword_line(unit, key, number);
    if (key.is("++Begin Section")) {
      if (in_block) {
        record_card_fault(unit, line_number(unit), line_number(unit),
                          "section " + std::to_string(number) + " not closed by ++End Section.", number);
        complete();
      }
      in_block = true;
      material_given = false;
      unknown_line = 0;
      begin_line = line_number(unit);
      // The block's number: none, or one an earlier block has, is refused.
      if (read_block_number(unit, key, "section", number)) {
        numbers.first(unit, number, "section");
      } else {
        number = 0;
      }
      note_unused_options(unit, key, {}, number, 1);
    } else if (key.is("+Material") && in_block) {
      note_unused_options(unit, key, {}, number);
      material.line = line_number(unit);
      cm = material.count = read_column(unit, matidlist, k, given.give(unit, kMaterialSlot, number), kIntFill);
      material_given = cm > 0;
    } else if (key.is("+Orientation") && in_block) {
      note_unused_options(unit, key, {}, number);
      orientation.line = line_number(unit);
      co = orientation.count =
          read_column(unit, plyorientation, k, given.give(unit, kOrientationSlot, number), 0.0);
      // Angles cut off by a comment line would leave the section fewer plies.
      passed.values_count_whole(orientation.line);
      // No angle, no ply: nothing stands in for them.
      if (co == 0)
        record_card_fault(unit, orientation.line, orientation.line, "0 values; one angle per ply expected.", 0);
    } else if (key.is("+Thickness") && in_block) {
      note_unused_options(unit, key, {}, number);
      thickness.line = line_number(unit);
      ct = thickness.count = read_column(unit, plythickness, k, given.give(unit, kThicknessSlot, number), 0.0);
    } else if (key.is("+Extension") && in_block) {
      note_unused_options(unit, key, {}, number);
      read_column(unit, seflags, k, given.give(unit, kExtensionSlot, number), 0, 2);
    } else if (key.is("+Strength") && in_block && key.options_are("TYPE=INSITU")) {
      // passed over: no value is read
    } else if (key.is("+Strength") && in_block) {
      note_unused_options(unit, key, {}, number);
      given.give(unit, kStrengthSlot, number);
      const Real strength = read_strength(unit, number);
      if (k <= xcstrength.extent(0)) xcstrength(k) = strength;
    } else if (key.is("++End Section")) {
      note_unused_options(unit, key, {}, number);
      // One that closes no block (its "++Begin" misspelt) completes no section.
      if (in_block) complete();
    } else if (in_block) {
      const bool known = keyword_among(key, kSectionKeywords);
      passed.keyword(unit, line, known, number);
      if (unknown_line == 0 && !known) unknown_line = line_number(unit);
    } else if (outside.keyword_line(unit, line, number, read) && unknown_line == 0) {
      // A misspelt "++Begin Section": the "++End Section" after it completes
      // a section that is named by this line.
      unknown_line = line_number(unit);
    }
  }
  read.blocks = k - 1;
  if (in_block) record_card_fault(unit, begin_line, begin_line, "not closed by ++End Section.", number);
}

// Section-point coordinates of every section, when the tables agree in shape.
void compute_zcoords() {
  using namespace sectiondata;
  const auto& matidlist = materialdata::matidlist;
  const Int n = matidlist.extent(0), s = matidlist.extent(1);
  if (plythickness.extent(0) != n || plythickness.extent(1) != s || plyzcoord.extent(0) != 2 * n + 1 ||
      plyzcoord.extent(1) != s) {
    return;
  }
  // A ply thickness that is negative or not a number leaves the coordinates
  // zero, unrecorded here: the job start refuses such a card naming the
  // section and its line.
  const ErrorWatch quiet(false);
  GetSectionZCoord(plyzcoord.data(), matidlist.data(), plythickness.data(), &n, &s, nullptr);
}

}  // namespace

CardRead read_section_card(const char* filepath, const char* workspace, Int missing_material, TextLen filepath_len,
                           TextLen workspace_len) {
  const Int unit = open_card_file(filepath, filepath_len, workspace, workspace_len, "SectionCard");
  if (unit < 0) return {};
  const UnitCloser closer(unit);
  // Its notes wait for the end of the card: a refusal after one shows.
  const NoteHold notes;
  CardRead read{unit_path(unit), 0, {}};
  read.deck = read.path != card_path(workspace, workspace_len, "SectionCard");
  count_sections(unit);
  create_tables();
  read_sections(unit, read, missing_material);
  compute_zcoords();
  return read;
}

void getsectiondatafromfile(const char* filepath, const char* workspace, TextLen filepath_len,
                            TextLen workspace_len) {
  read_section_card(filepath, workspace, kNote, filepath_len, workspace_len);
}

}  // namespace qw
