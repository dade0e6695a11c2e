#include "io/damage_card.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error_record.hpp"
#include "core/records/impact.hpp"
#include "core/text.hpp"
#include "core/text_convert.hpp"
#include "io/block_columns.hpp"
#include "io/card_files.hpp"
#include "io/card_notes.hpp"
#include "io/data_blocks.hpp"
#include "io/file_units.hpp"

namespace qw {
namespace {

constexpr Int kDelamination = 4;

// Kind words by kind index (1 general ... 6 user).
constexpr std::array<std::string_view, 6> kKindWords = {"General", "Fiber", "Matrix", "Delamination", "Core", "User"};

// The descriptor array of a kind index.
Allocatable<Real, 3>& descriptors(Int kind) {
  using namespace damagedata;
  static Allocatable<Real, 3>* const arrays[] = {&generaldds, &fiberdds, &matrixdds, &delamdds, &coredds, &userdds};
  return *arrays[kind - 1];
}

// The kind named in an "+Abstraction" options text (case as written), tested
// in the order general, fibre, matrix, core, delamination, user; 0 for none.
Int abstraction_kind(const std::string& options) {
  static constexpr Int order[] = {1, 2, 3, 5, 4, 6};
  for (Int kind : order) {
    if (options.find(kKindWords[kind - 1]) != std::string::npos) return kind;
  }
  return 0;
}

// The kind index whose word begins at the sixth character of a "+Table"
// kind option (after a label such as "TYPE="); 0 for none.
Int table_kind(std::string_view option) {
  if (option.size() < 5) return 0;
  const std::string_view word = option.substr(5);
  for (Int kind = 1; kind <= 6; ++kind) {
    if (word.substr(0, kKindWords[kind - 1].size()) == kKindWords[kind - 1]) return kind;
  }
  return 0;
}

// Layer and kind of a "+Table" options text: two options separated by a comma,
// the layer option first when it holds "LayID" or "Layer". Layer 0 when its
// number does not read.
struct TableOptions {
  Int layer = 0;
  Int kind = 0;

  explicit TableOptions(const std::string& options) {
    const std::size_t comma = std::min(options.find(','), options.size());
    const std::string first = options.substr(0, comma);
    std::string second = comma < options.size() ? options.substr(comma + 1) : std::string();
    second.erase(0, std::min(second.find_first_not_of(' '), second.size()));
    const bool layer_first =
        first.find("LayID") != std::string::npos || first.find("Layer") != std::string::npos;
    const std::string& layer_option = layer_first ? first : second;
    kind = table_kind(rtrim(layer_first ? second : first));
    if (layer_option.size() > 6) {
      const std::string number(rtrim(std::string_view(layer_option).substr(6)));
      Int status = 1, value = 0;
      str2int(number.data(), &value, &status, number.size());
      if (status == kTextOk) layer = value;
    }
  }
};

// The keywords of the card inside a block (whatever their options), and the
// slots of what a block gives (GivenKeywords): the position, a kind of zones
// by its index, an outline by its layer and kind after kTableSlots.
constexpr const char* kDamageKeywords[] = {"+Position", "+Abstraction", "+Table"};
constexpr Long kPositionSlot = 0, kTableSlots = 100;

bool in_range(Int k, Int extent) { return k >= 1 && k <= extent; }

struct Sizes {
  Int positions = 4;  // values per "+Position" block
  Int outline = 1;    // values per "+Table" block
};

// Counting pass, by the rules the reading pass follows: the sites (every
// "++Begin Damage") and the longest position and outline blocks; the file is
// rewound after.
Sizes count_blocks(Int unit) {
  static const Int two = 2;
  Int sites = 0;
  Sizes sizes;
  bool in_block = false;
  std::string line;
  while (read_line(unit, line, 0) == LineRead::ok) {
    if (!is_keyword_line(line)) continue;
    const KeywordLine key(line);
    if (key.is("++Begin Damage")) {
      in_block = true;
      ++sites;
    } else if (key.is("+Position") && in_block) {
      sizes.positions = std::max(sizes.positions, getsizeofdata(&unit, "*+", &two, 2));
    } else if (key.is("+Table") && in_block) {
      sizes.outline = std::max(sizes.outline, getsizeofdata(&unit, "*+", &two, 2));
    } else if (key.is("++End Damage")) {
      in_block = false;
    }
  }
  damagedata::ndmg = sites;
  rewind_unit(unit);
  return sizes;
}

class DamageReader {
 public:
  DamageReader(Int unit, Int nplies, Int nsec, Sizes sizes)
      : unit_(unit), nplies_(std::max<Int>(nplies, 0)), nsec_(std::max<Int>(nsec, 0)), sizes_(sizes) {}

  // Reads the card into `read`: the number of blocks it completed, and the
  // first of them without "+Position".
  void read(CardRead& read) {
    std::size_t begin_line = 0;
    bool position_given = false;
    // A site in range whose block gives no position: nothing stands in for it.
    auto lacks_position = [&] {
      if (position_given || !in_range(site_, sites()) || read.lacking_line > 0) return;
      read.lacking_line = begin_line;
      read.lacking_number = site_;
    };
    std::string line;
    while (read_line(unit_, line, 0) == LineRead::ok) {
      if (!is_keyword_line(line)) {
        if (in_block_) passed_.other_line(unit_, line, site_);
        continue;
      }
      passed_.keyword_line();
      const KeywordLine key(line);
      if (in_block_ && keyword_among(key, kDamageKeywords)) refuse_values_on_keyword_line(unit_, key, site_);
      if (key.is("++Begin Damage")) {
        if (in_block_) {
          record_card_fault(unit_, line_number(unit_), line_number(unit_),
                            "site " + std::to_string(site_) + " not closed by ++End Damage.", site_);
          lacks_position();
        }
        in_block_ = true;
        position_given = false;
        begin_line = line_number(unit_);
        given_.clear();
        open(key);
        note_unused_options(unit_, key, {}, site_, 1);
      } else if (key.is("+Position") && in_block_) {
        note_unused_options(unit_, key, {}, site_);
        position_given = true;
        read_position(given_.give(unit_, kPositionSlot, site_));
      } else if (key.is("+Abstraction") && in_block_) {
        const Int kind = abstraction_kind(key.options);
        // No kind, or delaminations in a laminate of one ply: nothing to read into.
        if (kind == 0 || (kind == kDelamination && nplies_ < 2)) {
          passed_.keyword(unit_, line, true, site_);
        } else {
          note_unused_options(unit_, key, {kKindWords[static_cast<std::size_t>(kind - 1)]}, site_);
          read_abstraction(kind, given_.give(unit_, kind, site_));
        }
      } else if (key.is("+Table") && in_block_) {
        const TableOptions options(key.options);
        if (options.kind == 0 || options.layer == 0) {
          passed_.keyword(unit_, line, true, site_);
        } else {
          note_unused_options(unit_, key, {}, site_, 2);
        }
        const Long slot = kTableSlots + static_cast<Long>(options.layer) * 8 + options.kind;
        read_outline(options, options.kind != 0 && options.layer != 0 && given_.give(unit_, slot, site_));
      } else if (key.is("++End Damage")) {
        note_unused_options(unit_, key, {}, site_);
        if (in_block_) lacks_position();
        in_block_ = false;
        ++read.blocks;
      } else if (in_block_) {
        passed_.keyword(unit_, line, keyword_among(key, kDamageKeywords), site_);
      } else {
        outside_.keyword_line(unit_, line, site_, read);
      }
    }
    if (in_block_) record_card_fault(unit_, begin_line, begin_line, "not closed by ++End Damage.", site_);
  }

 private:
  Int sites() const { return std::max<Int>(damagedata::ndmg, 0); }

  // Sites are the columns 1..ndmg of the damage arrays: a block numbered
  // otherwise stores nothing, and the job would run without it. Refused,
  // naming the block's line ("... line 27, ++Begin Damage: site 5 outside 1
  // to 3."), the line and the site in the record's integers.
  void refuse_site_out_of_range() const {
    const std::size_t at = line_number(unit_);
    record_card_fault(unit_, at, at, "site " + std::to_string(site_) + " outside 1 to " + std::to_string(sites()) + ".",
                      site_);
  }

  // The site of the block opened on the line just read: a block without a
  // site number, or with the number of an earlier block, is recorded, and so
  // is a site outside the arrays; none of them is written.
  void open(const KeywordLine& key) {
    if (!read_block_number(unit_, key, "site", site_)) {
      site_ = 0;
    } else if (!in_range(site_, sites())) {
      refuse_site_out_of_range();
    } else {
      numbers_.first(unit_, site_, "site");
    }
  }

  // The site's position; one given again in the block replaces the earlier
  // whole (`again`).
  void read_position(bool again) {
    auto& plane = damagedata::dmgplane;
    if (!plane.allocated()) {
      plane.allocate(sizes_.positions, sites());
      plane.fill(-kHuge);
    }
    const bool fits = in_range(site_, plane.extent(1)) && plane.extent(0) > 0;
    if (fits && again) std::fill_n(&plane(1, site_), plane.extent(0), -kHuge);
    const std::size_t keyword_line = line_number(unit_);
    const Int given =
        read_block_into<Real>(unit_, fits ? &plane(1, site_) : nullptr, static_cast<std::size_t>(plane.extent(0)));
    // No centre without x, y and z; the angle, fourth, is 0 when not given.
    constexpr Int kAngleRow = 4;
    if (fits && given < 3)
      record_card_fault(unit_, keyword_line, keyword_line, std::to_string(given) + " values; x, y and z expected.",
                        given);
    if (fits && given < kAngleRow && plane.extent(0) >= kAngleRow) plane(kAngleRow, site_) = 0.0;
    // The damage routines turn the zones by the last value given: say which
    // one that is when it is not the fourth.
    const Int stored = std::min(given, plane.extent(0));
    if (fits && stored > kAngleRow)
      record_card_fault(unit_, keyword_line, keyword_line,
                        std::to_string(given) + " values; the last, " + message_number(plane(stored, site_)) +
                            ", is the angle.",
                        given, kNote);
  }

  // The zones of one kind of the site; a kind given again in the block
  // replaces the earlier whole (`again`).
  void read_abstraction(Int kind, bool again) {
    auto& dds = descriptors(kind);
    if (!dds.allocated()) {
      const Int columns = kind == kDelamination ? nplies_ - 1 : nplies_;
      dds.allocate(3, columns, sites());
      dds.fill(0.0);
      if (kind == kDelamination) create_buckling_lists(columns);
    }
    if (dds.extent(0) != 3 || !in_range(site_, dds.extent(2)) || dds.extent(1) < 1) return;
    const Int columns = dds.extent(1);
    const std::size_t keyword_line = line_number(unit_);
    std::vector<Real> values;
    std::vector<std::size_t> lines;
    if (!read_data_block(unit_, values, lines)) return;
    const auto count = static_cast<Int>(values.size());
    note_value_count(unit_, keyword_line, count);
    // Values after the last whole group of four belong to no ply.
    if (count % 4 != 0)
      record_card_fault(unit_, keyword_line, keyword_line,
                        std::to_string(count) + " values: " + std::to_string(count / 4) + " groups and " +
                            std::to_string(count % 4) + " left over.",
                        count, kNote);
    if (!groups_in_place(values, lines, keyword_line, kind, columns)) return;
    if (again) std::fill_n(&dds(1, 1, site_), 3 * columns, 0.0);
    store_dds(values, &dds(1, 1, site_), columns);
  }

  // Group j of a block stands for ply j (interface j of a delamination): a
  // first value other than 0 that names another one, or more groups than
  // there are, is recorded naming the line, and the block is not stored.
  bool groups_in_place(const std::vector<Real>& values, const std::vector<std::size_t>& lines,
                       std::size_t keyword_line, Int kind, Int columns) const {
    const bool interfaces = kind == kDelamination;
    const std::string what = interfaces ? "interface" : "ply";
    const auto groups = static_cast<Int>(values.size() / 4);
    if (groups > columns) {
      const std::string all = columns == 1 ? what : interfaces ? "interfaces" : "plies";
      record_card_fault(unit_, keyword_line, keyword_line,
                        std::to_string(groups) + " groups for " + std::to_string(columns) + " " + all + ".", groups);
      return false;
    }
    for (Int j = 1; j <= groups; ++j) {
      const auto first = static_cast<std::size_t>(4 * (j - 1));
      const Real named = values[first];
      if (named == 0.0 || named == static_cast<Real>(j)) continue;
      record_card_fault(unit_, lines[first], keyword_line,
                        "group " + std::to_string(j) + " names " + what + " " + message_number(named) + ".", j);
      return false;
    }
    return true;
  }

  void create_buckling_lists(Int interfaces) {
    bukdata::bukintdatalist.reallocate(4, interfaces, sites(), nsec_);
    bukdata::bukintdatalist.fill(0);
    bukdata::bukrealdatalist.reallocate(12, interfaces, sites(), nsec_);
    bukdata::bukrealdatalist.fill(0.0);
  }

  // The outline of one layer and kind of the site; one given again in the
  // block replaces the earlier whole (`again`).
  void read_outline(const TableOptions& options, bool again) {
    auto& points = damagedata::dmgpoints;
    if (!points.allocated()) {
      points.allocate(sizes_.outline, nplies_, 6, sites());
      points.fill(kHuge);
    }
    const bool fits = in_range(options.layer, points.extent(1)) && in_range(options.kind, points.extent(2)) &&
                      in_range(site_, points.extent(3)) && points.extent(0) > 0;
    if (fits && again) std::fill_n(&points(1, options.layer, options.kind, site_), points.extent(0), kHuge);
    const std::size_t keyword_line = line_number(unit_);
    const Int given = read_block_into<Real>(unit_, fits ? &points(1, options.layer, options.kind, site_) : nullptr,
                                            static_cast<std::size_t>(points.extent(0)));
    note_value_count(unit_, keyword_line, given);
  }

  Int unit_;
  Int nplies_, nsec_;
  Sizes sizes_;
  bool in_block_ = false;
  Int site_ = 0;
  PassedOver passed_;
  OutsideBlocks outside_;
  GivenKeywords given_;
  BlockNumbers numbers_;
};

}  // namespace

CardRead read_damage_card(const char* filepath, const char* workspace, Int nplies, Int nsec, TextLen filepath_len,
                          TextLen workspace_len) {
  const Int unit = open_card_file(filepath, filepath_len, workspace, workspace_len, "DamageCard");
  if (unit < 0) return {};
  const UnitCloser closer(unit);
  // Its notes wait for the end of the card: a refusal after one shows.
  const NoteHold notes;
  CardRead read{unit_path(unit), 0, {}};
  read.deck = read.path != card_path(workspace, workspace_len, "DamageCard");
  const Sizes sizes = count_blocks(unit);
  DamageReader(unit, nplies, nsec, sizes).read(read);
  return read;
}

void getdamagedatafromfile(const char* filepath, const char* workspace, const Int* nplies, const Int* nsec,
                           TextLen filepath_len, TextLen workspace_len) {
  read_damage_card(filepath, workspace, *nplies, *nsec, filepath_len, workspace_len);
}

}  // namespace qw
