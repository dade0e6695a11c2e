#include "io/material_card.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <unordered_map>
#include <vector>

#include "core/error_record.hpp"
#include "core/records/material.hpp"
#include "core/strings.hpp"
#include "core/text.hpp"
#include "io/card_files.hpp"
#include "io/card_notes.hpp"
#include "io/data_blocks.hpp"
#include "io/file_units.hpp"
#include "io/material_block.hpp"
#include "mechanics/lamina_constants.hpp"

namespace qw {
namespace {

Int block_size(Int unit) {
  static const Int two = 2;
  return getsizeofdata(&unit, "*+", &two, 2);
}

// Selector of a "+Failure" options text in the card's order; -1 for none.
enum FailureKind { kInitiation, kEvolution, kDegradation, kProperties };
constexpr std::string_view kFailureOptions[] = {"TYPE=INITIATION", "TYPE=EVOLUTION", "TYPE=DEGRADATION",
                                                "TYPE=PROPERTIES"};
int failure_kind(const KeywordLine& key) {
  if (key.options_blank()) return kInitiation;
  for (int kind = kInitiation; kind <= kProperties; ++kind)
    if (key.options_contain(kFailureOptions[kind])) return kind;
  return -1;
}

// Curing set (0-based) of a "+Curing" options text, and the option that
// names it (empty for blank options); -1 for none.
int curing_set(const KeywordLine& key, std::string_view* option = nullptr) {
  static constexpr std::pair<std::string_view, int> kSets[] = {
      {"TYPE=EXPONENTIAL", 4}, {"TYPE=RATE", 6}, {"TYPE=MASTER", 7}};
  if (key.options_blank()) return 4;
  for (const auto& [literal, set] : kSets) {
    if (!key.options_contain(literal)) continue;
    if (option != nullptr) *option = literal;
    return set;
  }
  return -1;
}

// Curing keywords without options, by set.
constexpr const char* kCuringKeywords[] = {"+GelPoint", "+Enthalpie", "+Expansion", "+Shrinkage", nullptr,
                                           "+Transition", nullptr, nullptr};

// Whether the keyword is one of the card's inside a block (whatever its options).
bool is_card_keyword(const KeywordLine& key) {
  static constexpr const char* keywords[] = {
      "+Elastic", "+Strength", "+Hygrothermal", "+Fracture", "+Failure", "+ModelID", "+Regularization", "+Table",
      "+Calibration", "+I10", "+Curing", "+GelPoint", "+Enthalpie", "+Expansion", "+Shrinkage", "+Transition"};
  return is_temperature(key) || keyword_among(key, keywords);
}

// Whether a "+Failure, TYPE=DEGRADATION" block of `count` values gives the
// twelve limits: all twelve, or six for both halves.
bool is_degradation_layout(Int count) { return count == 6 || count == 12; }

// The most values a block stores of the keywords that take up to so many.
constexpr Int kMostStrengths = 10, kMostPerPly = 5;

// Names of the strengths in their order, as a refusal names one.
constexpr const char* kStrengthNames[kMostStrengths] = {"Xt", "Yt", "Zt", "Xc", "Yc", "Zc", "S12", "S13", "S23",
                                                        "ILSS"};

// Pass one: the largest value count of every sized keyword; rewinds after.
CardSizes measure_card(Int unit) {
  CardSizes sizes;
  bool in_block = false;
  std::string line;
  auto raise = [&](Int& size, Int most = kIntFill) { size = std::max(size, std::min(block_size(unit), most)); };
  while (read_line(unit, line, 0) == LineRead::ok) {
    if (!is_keyword_line(line)) continue;
    const KeywordLine key(line);
    if (key.is("++Begin Material")) {
      in_block = true;
    } else if (key.is("++End Material")) {
      in_block = false;
    } else if (!in_block) {
      continue;
    } else if (key.is("+Elastic")) {
      raise(sizes.elastic);
    } else if (key.is("+Strength")) {
      raise(sizes.strength, kMostStrengths);
    } else if (key.is("+Hygrothermal")) {
      raise(sizes.hygrothermal, kMostPerPly);
    } else if (key.is("+Fracture")) {
      raise(sizes.fracture, kMostPerPly);
    } else if (key.is("+Failure") && failure_kind(key) == kProperties) {
      raise(sizes.properties, kMostPerPly);
    } else if (key.is("+Regularization") && key.options_contain("TYPE=VISCOUS")) {
      raise(sizes.regularization);
    } else if (key.is("+Curing") && (curing_set(key) == 6 || curing_set(key) == 7)) {
      raise(sizes.curing);
    } else if (key.is("+Calibration")) {
      bool ratio = false;
      const Int kind = calibration_kind(key.options, ratio);
      if (kind >= 0) raise(sizes.curves[kind]);
    }
  }
  rewind_unit(unit);
  return sizes;
}

void set_counts(const CardSizes& sizes) {
  using namespace materialdata;
  auto points = [&](CurveKind kind, Int per_point) { return std::max<Int>(1, sizes.curves[kind] / per_point); };
  ntempdata = std::max<Int>(1, ntempdata);
  nflowdata = points(kPlasticity, 3);
  nsecantdata = points(kSecant, 2);
  nalpha1data = points(kAlpha1, 2);
  nalpha2data = points(kAlpha2, 2);
  nalpha3data = points(kAlpha3, 2);
  nnormaldata = points(kNormal, 2);
  nsheardata = points(kShear, 2);
}

// The per-ply and global arrays as a set, when peprops does not exist.
void create_arrays(const CardSizes& sizes, Int nplies, Int nsec) {
  using namespace materialdata;
  if (peprops.allocated()) return;
  const Int n = std::max<Int>(nplies, 0), s = std::max<Int>(nsec, 0), t = ntempdata;
  const Int neq = std::max<Int>(1, sizes.curves[kEquivalentStress] / 2);
  pfflags.reallocate(5, n, s);
  peflags.reallocate(5, n, s);
  pelimits.reallocate(12, n, s);
  peprops.reallocate(sizes.elastic * t, n, s);
  psprops.reallocate(sizes.strength * t, n, s);
  phprops.reallocate(sizes.hygrothermal, n, s);
  pfprops.reallocate(sizes.fracture, n, s);
  pdprops.reallocate(sizes.properties, n, s);
  secantprops.reallocate(t, nsecantdata, 2);
  flowprops.reallocate(t, nflowdata, 3);
  alpha1props.reallocate(t, nalpha1data, 2);
  alpha2props.reallocate(t, nalpha2data, 2);
  alpha3props.reallocate(t, nalpha3data, 2);
  cuprops.reallocate(sizes.curing, kCuringSets, n, s);
  regularization.reallocate(sizes.regularization);
  equivalentstress.reallocate(neq, 2);
  normalprops.reallocate(t, nnormaldata, 2);
  shearprops.reallocate(t, nsheardata, 2);
  pfflags.fill(0);
  peflags.fill(0);
  pelimits.fill(-1.0);
  peprops.fill(0.0);
  psprops.fill(0.0);
  phprops.fill(0.0);
  pfprops.fill(0.0);
  pdprops.fill(kHuge);
  cuprops.fill(kHuge);
}

// Rows 1 to count of column (p, s) of a per-ply table, no more than `most`,
// within its extents.
template <class T>
void store_rows(const Allocatable<T, 3>& table, const std::vector<T>& values, const PlyPositions& positions,
                Int most = kIntFill) {
  for (const auto& [p, s] : positions) {
    if (p > table.extent(1) || s > table.extent(2)) continue;
    const auto rows = std::min<std::size_t>(values.size(), static_cast<std::size_t>(std::min(table.extent(0), most)));
    std::copy_n(values.begin(), rows, &table(1, p, s));
  }
}

// The first `most` values of a keyword that stores up to so many (the
// others were noted as the block was read).
template <class T>
void store_if(const BlockValues<T>& v, Int most, const Allocatable<T, 3>& table, const PlyPositions& positions) {
  if (v.given && v.count() >= 1) store_rows(table, v.values, positions, most);
}

// The block's values into the record, once the block is read. Returns
// whether the block's elastic constants (if it gives them) are sound.
bool store_block(const MaterialBlock& block, const MaterialPositions& where, Int nplies, Int nsec) {
  using namespace materialdata;
  if (block.idmodel.given && !block.idmodel.values.empty()) modelid = block.idmodel.values[0];
  const PlyPositions& positions = where.of(block.number);
  const bool sound = store_temperature_blocks(block, positions);
  store_if(block.hygrothermal, kMostPerPly, phprops, positions);
  store_if(block.fracture, kMostPerPly, pfprops, positions);
  store_if(block.damage, kMostPerPly, pdprops, positions);
  store_if(block.failure, kMostPerPly, pfflags, positions);
  store_if(block.evolution, kMostPerPly, peflags, positions);
  const auto& limits = block.degradation;
  if (limits.given && is_degradation_layout(limits.count())) {
    std::vector<Real> twelve = limits.values;
    if (limits.count() == 6) twelve.insert(twelve.end(), limits.values.begin(), limits.values.end());
    store_rows(pelimits, twelve, positions);
  }
  store_curing_sets(block, where, nplies, nsec);
  store_curves(block);
  return sound;
}

// The per-ply keywords a block gives, a bit each: what a later block of
// the same material replaces at its plies.
unsigned per_ply_keywords(const MaterialBlock& b) {
  const bool curing = std::all_of(b.curing.begin(), b.curing.end(), [](const auto& v) { return v.given; });
  const bool given[] = {b.elastic.given, b.strength.given, b.hygrothermal.given, b.fracture.given, b.failure.given,
                        b.evolution.given, b.degradation.given, b.damage.given, curing};
  unsigned mask = 0;
  for (std::size_t k = 0; k < std::size(given); ++k)
    if (given[k]) mask |= 1u << k;
  return mask;
}

class MaterialReader {
 public:
  MaterialReader(Int unit, const CardSizes& sizes, Int nplies, Int nsec)
      : unit_(unit), sizes_(sizes), nplies_(nplies), nsec_(nsec), where_(nplies, nsec) {}

  void read(CardRead& read) {
    std::string line;
    while (read_line(unit_, line, 0) == LineRead::ok) {
      if (!is_keyword_line(line)) {
        if (in_block_) passed_.other_line(unit_, line, block_.number);
        continue;
      }
      passed_.keyword_line();
      const KeywordLine key(line);
      if (key.is("++Begin Material")) {
        // The block still open is dropped.
        if (in_block_)
          fault(line_number(unit_), "material " + std::to_string(block_.number) + " not closed.", block_.number);
        block_ = MaterialBlock{};
        in_block_ = true;
        begin_line_ = line_number(unit_);
        unknown_line_ = 0;
        // Without a number the block is the material of no ply.
        read_block_number(unit_, key, "material", block_.number);
        note_unused_options(unit_, key, {}, block_.number, 1);
      } else if (key.is("++End Material")) {
        note_unused_options(unit_, key, {}, block_.number);
        if (in_block_) end_block();
        const Int number = block_.number;
        block_ = MaterialBlock{};
        block_.number = number;
        in_block_ = false;
      } else if (in_block_) {
        if (is_card_keyword(key)) refuse_values_on_keyword_line(unit_, key, block_.number);
        if (read_keyword(key)) continue;
        passed_.keyword(unit_, line, is_card_keyword(key), block_.number);
        // A keyword line that is none of the card's.
        if (!is_card_keyword(key) && unknown_line_ == 0) unknown_line_ = line_number(unit_);
      } else {
        outside_.keyword_line(unit_, line, block_.number, read);
      }
    }
    // A block the card leaves open is not stored.
    if (in_block_) fault(begin_line_, "not closed by ++End Material.", block_.number);
  }

  Int blocks() const { return blocks_; }

  // A card with material blocks that leaves a material of the plies without
  // "+Elastic" (no block of that number, or none that gives it) starts a job
  // whose points of those plies have no stiffness: say so for the first such
  // material, ply by ply and section by section.
  // A keyword line the card does not know in one of its blocks (a misspelt
  // "+Elastic") is named in place of the material.
  void note_material_without_elastic(Int level) const {
    const auto& ids = materialdata::matidlist;
    if (blocks_ == 0) return;
    for (Int s = 1; s <= std::min(nsec_, ids.extent(1)); ++s) {
      for (Int p = 1; p <= std::min(nplies_, ids.extent(0)); ++p) {
        const Int id = ids(p, s);
        if (id == kIntFill) continue;
        const auto found = seen_.find(id);
        if (found != seen_.end() && found->second.elastic) continue;
        const std::string card = file_label(unit_path(unit_)) + ": ";
        if (found == seen_.end()) {
          record_error(level, card + "no block for material " + std::to_string(id) + ".", {}, {id, 0});
        } else if (const Seen& seen = found->second; seen.unknown_line > 0) {
          const std::string keyword(rtrim(KeywordLine(line_at(unit_, seen.unknown_line)).keyword));
          record_card_fault(unit_, seen.unknown_line, 0,
                            "'" + keyword.substr(0, 16) + "' is not a keyword of this card.", id, level);
        } else {
          record_error(level, card + "material " + std::to_string(id) + " has no +Elastic.", {},
                       {id, static_cast<Int>(seen.line)});
        }
        return;
      }
    }
  }

 private:
  // A fault of the keyword (or block) on line `line`, naming the card and the line.
  void fault(std::size_t line, std::string_view what, Int item = 0) {
    record_card_fault(unit_, line, line, what, item);
  }
  void given_twice() { fault(line_number(unit_), "given twice; the first is kept."); }

  // The block, complete: stored, and what it tells of its material kept. A
  // block of a material an earlier block gave, that gives again what that
  // one gave, replaces it at the plies: noted, naming both blocks' lines.
  void end_block() {
    if (!store_block(block_, where_, nplies_, nsec_)) {
      const std::string what = "material " + std::to_string(block_.number);
      fault(block_.elastic.line, what + " not positive definite.", block_.number);
    }
    const unsigned given = per_ply_keywords(block_);
    Seen& seen = seen_[block_.number];
    if (block_.number != kIntFill && (seen.given & given) != 0)
      record_card_fault(unit_, begin_line_, begin_line_,
                        "replaces material " + std::to_string(block_.number) + " of line " +
                            std::to_string(seen.last_line) + ".",
                        block_.number, kNote);
    if (seen.line == 0) seen.line = begin_line_;
    if (seen.unknown_line == 0) seen.unknown_line = unknown_line_;
    seen.elastic = seen.elastic || block_.elastic.given;
    seen.given |= given;
    seen.last_line = begin_line_;
    ++blocks_;
  }

  // The options of the keyword line that its reader does not use are noted.
  void options_used(const KeywordLine& key, std::initializer_list<std::string_view> used = {}) const {
    note_unused_options(unit_, key, used, block_.number);
  }

  // A keyword that may stand once per block: its values, or a recorded
  // fault when the block already gave it (the first values are kept).
  // Returns whether it read the values.
  template <class T>
  bool read_once(BlockValues<T>& v) {
    if (v.given) {
      given_twice();
      return false;
    }
    v.given = true;
    v.line = line_number(unit_);
    read_data_block(unit_, v.values);
    note_value_count(unit_, v.line, v.count());
    return true;
  }

  // The values of a keyword that stores up to `most` of them: more are noted.
  template <class T>
  void read_most(BlockValues<T>& v, Int most) {
    if (read_once(v)) note_value_count(unit_, v.line, v.count(), most);
  }

  // Strengths are 0 (not given) or positive: another value is refused,
  // naming its line.
  void read_strengths(BlockValues<Real>& v) {
    if (v.given) {
      given_twice();
      return;
    }
    v.given = true;
    v.line = line_number(unit_);
    std::vector<std::size_t> lines;
    read_data_block(unit_, v.values, lines);
    note_value_count(unit_, v.line, v.count(), kMostStrengths);
    for (std::size_t j = 0; j < std::min<std::size_t>(v.values.size(), kMostStrengths); ++j) {
      const Real x = v.values[j];
      if (std::isfinite(x) && x >= 0.0) continue;
      record_card_fault(unit_, lines[j], v.line,
                        std::string(kStrengthNames[j]) + " " + message_number(x) + "; strengths are 0 or positive.",
                        static_cast<Int>(j + 1));
      return;
    }
  }

  // The block's keyword on its line; false for a line the card passes over.
  bool read_keyword(const KeywordLine& key) {
    auto& b = block_;
    if (key.is("+Elastic")) {
      options_used(key);
      // Other counts would be dropped at the block's end without a word.
      if (read_once(b.elastic) && !is_elastic_layout(b.elastic.count()))
        fault(b.elastic.line, std::to_string(b.elastic.count()) + " values; 2, 5 or 9 expected.",
              b.elastic.count());
    } else if (key.is("+Strength")) {
      options_used(key);
      read_strengths(b.strength);
    } else if (key.is("+Hygrothermal")) {
      options_used(key);
      read_most(b.hygrothermal, kMostPerPly);
    } else if (key.is("+Fracture")) {
      options_used(key);
      read_most(b.fracture, kMostPerPly);
    } else if (key.is("+Failure")) {
      const int kind = failure_kind(key);
      if (kind < 0) return false;
      options_used(key, {kFailureOptions[kind]});
      switch (kind) {
        case kInitiation: read_most(b.failure, kMostPerPly); break;
        case kEvolution: read_most(b.evolution, kMostPerPly); break;
        case kDegradation:
          // Other counts would be dropped at the block's end without a word.
          if (read_once(b.degradation) && !is_degradation_layout(b.degradation.count()))
            fault(b.degradation.line, std::to_string(b.degradation.count()) + " degradation limits; 6 or 12 expected.",
                  b.degradation.count());
          break;
        default: read_most(b.damage, kMostPerPly); break;
      }
    } else if (key.is("+ModelID")) {
      options_used(key);
      read_most(b.idmodel, 1);
    } else if (key.is("+Regularization") && key.options_contain("TYPE=VISCOUS")) {
      options_used(key, {"TYPE=VISCOUS"});
      read_regularization();
    } else if (key.is("+Table") && key.options_contain("TYPE=TEMPERATURE")) {
      options_used(key, {"TYPE=TEMPERATURE"});
      b.factors.given = true;  // a later table replaces an earlier one
      b.factors.line = line_number(unit_);
      read_data_block(unit_, b.factors.values);
      note_value_count(unit_, b.factors.line, b.factors.count());
    } else if (key.is("+Calibration")) {
      bool ratio = false;
      std::string_view option;
      const Int kind = calibration_kind(key.options, ratio, &option);
      if (ratio) {
        options_used(key, {option});
        read_single(materialdata::r_crit);
      } else if (kind == kEquivalentStress) {
        options_used(key, {option});
        if (b.curves[kind].given) {
          given_twice();
        } else {
          read_curve_line(unit_, b, kind, key.options, sizes_);
        }
      } else if (kind < 0 || !read_curve_line(unit_, b, kind, key.options, sizes_)) {
        return false;
      } else {
        options_used(key, {option, "T="});
      }
    } else if (key.is("+I10")) {
      options_used(key);
      read_single(materialdata::i10);
    } else if (key.is("+Curing")) {
      std::string_view option;
      const int set = curing_set(key, &option);
      if (set < 0) return false;
      options_used(key, {option});
      read_once(b.curing[set]);
    } else if (is_temperature(key)) {
      options_used(key);
      read_once(b.temps);
    } else {
      for (int set = 0; set < kCuringSets; ++set) {
        if (kCuringKeywords[set] != nullptr && key.is(kCuringKeywords[set])) {
          options_used(key);
          read_once(b.curing[set]);
          return true;
        }
      }
      return false;
    }
    return true;
  }

  void read_regularization() {
    const std::size_t keyword_line = line_number(unit_);
    std::vector<Real> values;
    if (!read_data_block(unit_, values)) return;
    note_value_count(unit_, keyword_line, static_cast<Int>(values.size()));
    auto& r = materialdata::regularization;
    const auto n = std::min<std::size_t>(values.size(), r.allocated() ? r.size() : 0);
    std::copy_n(values.begin(), n, r.data());
  }

  // One global value, created with one entry on first use; the first value
  // of the block counts (more are noted).
  void read_single(Allocatable<Real, 1>& target) {
    const std::size_t keyword_line = line_number(unit_);
    std::vector<Real> values;
    if (!read_data_block(unit_, values)) return;
    note_value_count(unit_, keyword_line, static_cast<Int>(values.size()), 1);
    if (values.empty()) return;
    if (!target.allocated()) target.allocate(1);
    if (target.extent(0) >= 1) target(1) = values[0];
  }

  Int unit_;
  const CardSizes& sizes_;
  Int nplies_, nsec_;
  MaterialPositions where_;
  bool in_block_ = false;
  // Per material number: its first block's line, whether a block gave
  // "+Elastic", and the first line of its blocks whose keyword the card
  // does not know (0: none).
  // The per-ply keywords its blocks gave (per_ply_keywords) and the line of
  // its last block.
  struct Seen {
    std::size_t line = 0;
    bool elastic = false;
    std::size_t unknown_line = 0;
    unsigned given = 0;
    std::size_t last_line = 0;
  };
  std::unordered_map<Int, Seen> seen_;
  std::size_t begin_line_ = 0;
  std::size_t unknown_line_ = 0;   // of the open block
  Int blocks_ = 0;
  MaterialBlock block_;
  PassedOver passed_;
  OutsideBlocks outside_;
};

}  // namespace

bool is_temperature(const KeywordLine& key) {
  const std::string head = key.keyword.substr(0, std::min<std::size_t>(key.keyword.size(), 12));
  return match(head.data(), "+Temperature", head.size(), 12);
}

MaterialPositions::MaterialPositions(Int nplies, Int nsec) {
  const auto& ids = materialdata::matidlist;
  if (!ids.allocated()) return;
  const Int* first = ids.data();
  none_ = std::all_of(first, first + ids.size(), [](Int id) { return id == kIntFill; });
  for (Int s = 1; s <= std::min(nsec, ids.extent(1)); ++s) {
    for (Int p = 1; p <= std::min(nplies, ids.extent(0)); ++p) {
      if (ids(p, s) != kIntFill) positions_[ids(p, s)].push_back({p, s});
    }
  }
}

const PlyPositions& MaterialPositions::of(Int number) const {
  static const PlyPositions nowhere;
  const auto found = positions_.find(number);
  return found == positions_.end() ? nowhere : found->second;
}

CardRead read_material_card(const char* filepath, const char* workspace, Int nplies, Int nsec, Int missing_elastic,
                            TextLen filepath_len, TextLen workspace_len) {
  const Int unit = open_card_file(filepath, filepath_len, workspace, workspace_len, "MaterialCard");
  if (unit < 0) return {};
  const UnitCloser closer(unit);
  // Its notes wait for the end of the card: a refusal after one shows.
  const NoteHold notes;
  CardRead read{unit_path(unit), 0, {}};
  read.deck = read.path != card_path(workspace, workspace_len, "MaterialCard");
  const CardSizes sizes = measure_card(unit);
  merge_card_temperatures(unit);
  set_counts(sizes);
  create_arrays(sizes, nplies, nsec);
  if (!materialdata::matidlist.allocated()) return read;
  MaterialReader reader(unit, sizes, nplies, nsec);
  reader.read(read);
  reader.note_material_without_elastic(missing_elastic);
  read.blocks = reader.blocks();
  return read;
}

void getmaterialdatafromfile(const char* filepath, const char* workspace, const Int* nplies, const Int* nsec,
                             TextLen filepath_len, TextLen workspace_len) {
  read_material_card(filepath, workspace, *nplies, *nsec, kNote, filepath_len, workspace_len);
}

}  // namespace qw
