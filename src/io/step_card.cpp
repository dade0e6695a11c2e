#include "io/step_card.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/error_record.hpp"
#include "core/records/cycle_parameters.hpp"
#include "core/records/impact.hpp"
#include "core/records/job.hpp"
#include "io/card_files.hpp"
#include "io/card_notes.hpp"
#include "io/data_blocks.hpp"
#include "io/file_units.hpp"

namespace qw {
namespace {

// A list of values a step block gives, held until the block closes.
struct PendingList {
  std::vector<Int> values;
  Int count = 0;  // values of the list's last block
  bool pending = false;

  // Reads a block into the list, in place of a list pending from before in
  // the block. None, or values past the `most` the switch uses, are noted.
  void read(Int unit, Int most) {
    const std::size_t keyword_line = line_number(unit);
    std::vector<Int> block;
    if (!read_data_block(unit, block)) return;
    count = static_cast<Int>(block.size());
    note_value_count(unit, keyword_line, count, most);
    // A block without values leaves the switch alone.
    if (block.empty()) return;
    values = std::move(block);
    pending = true;
  }
  void clear() { *this = PendingList{}; }
};

struct PendingSwitches {
  std::optional<Int> edebug, ndebug, fdebug;
  PendingList verbose, update;

  void apply() {
    if (update.pending) debugdata::nupdate = update.values[0];
    if (edebug) debugdata::edebug = *edebug;
    if (ndebug) debugdata::ndebug = *ndebug;
    if (fdebug) debugdata::fdebug = *fdebug;
    if (verbose.pending) {
      debugdata::verbose = verbose.values[0];
      debugdata::unitid = (verbose.count > 1 && verbose.values.size() > 1) ? verbose.values[1] : -3;
    }
  }
};

// One integer of a "+Debug" block; a block without values sets nothing,
// one with more is noted.
void read_one(Int unit, std::optional<Int>& slot) {
  const std::size_t keyword_line = line_number(unit);
  std::vector<Int> block;
  if (!read_data_block(unit, block)) return;
  note_value_count(unit, keyword_line, static_cast<Int>(block.size()), 1);
  if (!block.empty()) slot = block[0];
}

// The keywords of the card inside a block (whatever their options), and the
// slots of what a block gives (GivenKeywords): the three debug switches, the
// verbose and update lists, the cycle parameters (general or direct) and the
// cycle lists.
constexpr const char* kStepKeywords[] = {"+Debug", "+Verbose", "+Update", "+Cycle"};
enum StepSlot : Long { kElementSlot, kNodalSlot, kFileSlot, kVerboseSlot, kUpdateSlot, kParametersSlot, kListsSlot };

// Cycle parameters of every solver step, m per step, step 1 first: column j of
// the table is step j, its rows those of core/records/cycle_parameters.hpp.
// The lines of the keyword and of every value go to `read`; a block of no
// values is noted. A count that is no whole number per step is refused,
// nothing stored: a value forgotten or doubled in one step's column, or a
// step added to the deck, would re-lay every column after it by a row.
void read_cycle_parameters(Int unit, Int nsteps, CardRead& read) {
  const std::size_t keyword_line = line_number(unit);
  std::vector<Real> values;
  std::vector<std::size_t> lines;
  if (!read_data_block(unit, values, lines)) return;
  const auto count = static_cast<Int>(values.size());
  note_value_count(unit, keyword_line, count);
  if (nsteps < 1) return;  // no step to give parameters to
  const Int m = count / nsteps;
  if (count % nsteps != 0) {
    record_card_fault(unit, keyword_line, keyword_line,
                      std::to_string(count) + " values for " + std::to_string(nsteps) +
                          " steps, not a whole number per step.",
                      count);
    return;
  }
  auto& props = shokriehdata::cycleprops;
  // A later block replaces the parameters of an earlier one.
  if (!props.allocated() || props.extent(0) != m || props.extent(1) != nsteps) props.reallocate(m, nsteps);
  std::copy(values.begin(), values.end(), props.data());  // column after column
  read.values_line = keyword_line;
  read.value_lines = std::move(lines);
}

// The largest maximum number of cycles of the steps, rounded: the length of a
// cycle list (a value that is not a number is passed over; 0 when none is left).
Real cycle_list_length() {
  const auto& props = shokriehdata::cycleprops;
  Real k = 0.0;
  bool any = false;
  for (Int j = 1; j <= props.extent(1); ++j) {
    const Real v = props(cycle_row::kMaxCycles, j);
    if (std::isnan(v)) continue;  // no list length
    const Real r = std::round(v);  // halves away from zero
    k = any ? std::max(k, r) : r;
    any = true;
  }
  return std::max(k, 0.0);
}

// Cycle lists of the steps whose jump algorithm is 3 or more: the first such
// step takes the whole block, column after column (more values than the
// lists hold from there are noted). The list length sizes the lists; one
// longer than the block's values, which must fill at least one list, is
// refused (nothing created, the block passed over). Returns whether the
// block was read: not without cycle parameters that give list lengths, nor
// without a step to take it.
bool read_cycle_lists(Int unit, Int nsteps) {
  const auto& props = shokriehdata::cycleprops;
  if (!props.allocated() || props.extent(0) < cycle_row::kMaxCycles) return false;  // no list lengths to go by
  const std::size_t keyword_line = line_number(unit);
  auto& cycles = shokriehdata::cycles;
  if (!cycles.allocated()) {
    static const Int two = 2;
    const Int given = getsizeofdata(&unit, "*+", &two, 2);
    const Real length = cycle_list_length();
    if (length > given) {
      const std::string what = "list length " + message_number(length) + " exceeds the " +
                               std::to_string(given) + " values.";
      record_card_fault(unit, keyword_line, keyword_line, what, given);
      return false;
    }
    cycles.allocate(static_cast<Int>(length), std::max<Int>(nsteps, 0));
  }
  Int first = 1;
  while (first <= std::min(nsteps, props.extent(1)) && !(props(cycle_row::kJumpAlgorithm, first) >= 3.0)) ++first;
  if (first > std::min(nsteps, props.extent(1))) return false;
  std::vector<Real> values;
  if (!read_data_block(unit, values)) return true;
  const Int rows = cycles.extent(0), columns = cycles.extent(1);
  const std::size_t room = first > columns || rows < 1 ? 0
                                                       : static_cast<std::size_t>(rows) *
                                                             static_cast<std::size_t>(columns - first + 1);
  if (room > 0) std::copy_n(values.begin(), std::min(values.size(), room), &cycles(1, first));
  note_value_count(unit, keyword_line, static_cast<Int>(values.size()),
                   static_cast<Int>(std::min<std::size_t>(room, kIntFill)));
  return true;
}

}  // namespace

CardRead read_step_card(const char* filepath, const char* workspace, Int nsteps, TextLen filepath_len,
                        TextLen workspace_len) {
  const Int unit = open_card_file(filepath, filepath_len, workspace, workspace_len, "StepCard");
  if (unit < 0) return {};
  const UnitCloser closer(unit);
  // Its notes wait for the end of the card: a refusal after one shows.
  const NoteHold notes;
  CardRead read{unit_path(unit), 0, {}};
  read.deck = read.path != card_path(workspace, workspace_len, "StepCard");

  debugdata::fdebug = 0;
  debugdata::nupdate = 1;
  debugdata::edebug = 0;
  debugdata::ndebug = 0;
  debugdata::verbose = 0;
  debugdata::unitid = -3;

  bool in_block = false;
  std::size_t begin_line = 0;
  // A "+Update" outside the blocks waits for the next "++End Step": its line
  // while it waits (0: none).
  std::size_t held_update = 0;
  PendingSwitches pending;
  PassedOver passed;
  OutsideBlocks outside;
  GivenKeywords given;
  // The open block's switches take effect, as its "++End Step" makes them.
  auto complete = [&] {
    in_block = false;
    held_update = 0;
    pending.apply();
    pending = PendingSwitches{};
    given.clear();
    read.lines.push_back(begin_line);
    ++read.blocks;
  };
  std::string line;
  while (read_line(unit, line, 0) == LineRead::ok) {
    if (!is_keyword_line(line)) {
      if (in_block) passed.other_line(unit, line, 0);
      continue;
    }
    passed.keyword_line();
    const KeywordLine key(line);
    const bool card_keyword = keyword_among(key, kStepKeywords);
    if (in_block && card_keyword) refuse_values_on_keyword_line(unit, key, 0);
    if (key.is("++Begin Step")) {
      if (in_block) {
        record_card_fault(unit, line_number(unit), line_number(unit), "step block not closed by ++End Step.");
        complete();
      }
      in_block = true;  // the block number is not used
      begin_line = line_number(unit);
      given.clear();
      note_unused_options(unit, key, {}, 0, 1);
    } else if (key.is("+Debug") && in_block && key.options_are("TYPE=ELEMENT")) {
      given.give(unit, kElementSlot, 0);
      read_one(unit, pending.edebug);
    } else if (key.is("+Debug") && in_block && key.options_are("TYPE=NODAL")) {
      given.give(unit, kNodalSlot, 0);
      read_one(unit, pending.ndebug);
    } else if (key.is("+Debug") && in_block && key.options_are("TYPE=FILE")) {
      given.give(unit, kFileSlot, 0);
      read_one(unit, pending.fdebug);
    } else if (key.is("+Verbose") && in_block) {
      note_unused_options(unit, key, {}, 0);
      given.give(unit, kVerboseSlot, 0);
      pending.verbose.read(unit, 2);
    } else if (key.is("+Update") && (key.options_blank() || (in_block && key.options_are("TYPE=INC")))) {
      if (!in_block) held_update = line_number(unit);
      given.give(unit, kUpdateSlot, 0);
      pending.update.read(unit, 1);
    } else if (key.is("+Cycle") && (key.options_blank() || (in_block && key.options_contain("TYPE=GENERAL")))) {
      note_unused_options(unit, key, {"TYPE=GENERAL"}, 0);
      if (in_block) given.give(unit, kParametersSlot, 0);
      // Values cut off by a comment line would shift every step's column.
      passed.values_count_whole(line_number(unit));
      read_cycle_parameters(unit, nsteps, read);
    } else if (key.is("+Cycle") && in_block && key.options_are("TYPE=INDIVIDUAL")) {
      given.give(unit, kListsSlot, 0);
      const std::size_t at = line_number(unit);
      if (read_cycle_lists(unit, nsteps)) {
        passed.values_count_whole(at);
      } else {
        passed.keyword(unit, line, true, 0);
      }
    } else if (key.is("+Cycle") && in_block && key.options_are("TYPE=DIRECT")) {
      given.give(unit, kParametersSlot, 0);
      auto& cycles = shokriehdata::cycles;
      if (cycles.allocate(1, std::max<Int>(nsteps, 0))) cycles.fill(1.0);
      passed.values_count_whole(line_number(unit));
      read_cycle_parameters(unit, nsteps, read);
    } else if (key.is("++End Step")) {
      note_unused_options(unit, key, {}, 0);
      complete();
    } else if (in_block) {
      passed.keyword(unit, line, card_keyword, 0);
    } else {
      outside.keyword_line(unit, line, 0, read);
    }
  }
  // Values pending in a block that was not closed are dropped.
  if (in_block) record_card_fault(unit, begin_line, begin_line, "not closed by ++End Step.");
  // So is a "+Update" that no block end followed.
  if (!in_block && held_update > 0 && pending.update.pending)
    record_card_fault(unit, held_update, held_update, "no ++End Step after it; not read.", 0, kNote);
  return read;
}

void getstepdatafromfile(const char* filepath, const char* workspace, const Int* nsteps, TextLen filepath_len,
                         TextLen workspace_len) {
  read_step_card(filepath, workspace, *nsteps, filepath_len, workspace_len);
}

}  // namespace qw
