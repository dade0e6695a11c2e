#include "io/step_card.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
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

  // Reads a block into the list; a list pending in the block keeps its
  // length. Values past the `most` the switch uses are noted.
  void read(Int unit, Int most) {
    const std::size_t keyword_line = line_number(unit);
    std::vector<Int> block;
    if (!read_data_block(unit, block)) return;
    count = static_cast<Int>(block.size());
    note_values_not_stored(unit, keyword_line, count, most);
    if (!pending) values.assign(block.size(), 0);
    std::copy_n(block.begin(), std::min(block.size(), values.size()), values.begin());
    // A block without values leaves the switch alone.
    pending = !values.empty();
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
  if (!read_data_block(unit, block) || block.empty()) return;
  note_values_not_stored(unit, keyword_line, static_cast<Int>(block.size()), 1);
  slot = block[0];
}

// The keywords of the card inside a block (whatever their options).
constexpr const char* kStepKeywords[] = {"+Debug", "+Verbose", "+Update", "+Cycle"};

// Cycle parameters of every solver step, m per step, step 1 first: column j of
// the table is step j, its rows those of core/records/cycle_parameters.hpp.
void read_cycle_parameters(Int unit, Int nsteps) {
  std::vector<Real> values;
  if (!read_data_block(unit, values)) return;
  if (nsteps < 1) return;  // no step to give parameters to
  const Int m = static_cast<Int>(values.size()) / nsteps;
  auto& props = shokriehdata::cycleprops;
  // A later block replaces the parameters of an earlier one.
  if (!props.allocated() || props.extent(0) != m || props.extent(1) != nsteps) props.reallocate(m, nsteps);
  const auto used = std::min(values.size(), static_cast<std::size_t>(m) * static_cast<std::size_t>(nsteps));
  std::copy_n(values.begin(), used, props.data());  // column after column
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
// step takes the whole block, column after column. The list length sizes the
// lists; one longer than the block's values, which must fill at least one
// list, is refused (nothing created, the block passed over).
void read_cycle_lists(Int unit, Int nsteps) {
  const auto& props = shokriehdata::cycleprops;
  if (!props.allocated() || props.extent(0) < cycle_row::kMaxCycles) return;  // no list lengths to go by
  auto& cycles = shokriehdata::cycles;
  if (!cycles.allocated()) {
    static const Int two = 2;
    const std::size_t keyword_line = line_number(unit);
    const Int given = getsizeofdata(&unit, "*+", &two, 2);
    const Real length = cycle_list_length();
    if (length > given) {
      const std::string what = "list length " + message_number(length) + " exceeds the " +
                               std::to_string(given) + " values.";
      record_card_fault(unit, keyword_line, keyword_line, what, given);
      return;
    }
    cycles.allocate(static_cast<Int>(length), std::max<Int>(nsteps, 0));
  }
  const Int rows = cycles.extent(0), columns = cycles.extent(1);
  for (Int j = 1; j <= std::min(nsteps, props.extent(1)); ++j) {
    if (!(props(cycle_row::kJumpAlgorithm, j) >= 3.0)) continue;
    std::vector<Real> values;
    if (!read_data_block(unit, values)) continue;
    if (j > columns || rows < 1) continue;
    const std::size_t room = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns - j + 1);
    std::copy_n(values.begin(), std::min(values.size(), room), &cycles(1, j));
  }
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

  debugdata::fdebug = 0;
  debugdata::nupdate = 1;
  debugdata::edebug = 0;
  debugdata::ndebug = 0;
  debugdata::verbose = 0;
  debugdata::unitid = -3;

  bool in_block = false;
  std::size_t begin_line = 0;
  PendingSwitches pending;
  // The open block's switches take effect, as its "++End Step" makes them.
  auto complete = [&] {
    in_block = false;
    pending.apply();
    pending = PendingSwitches{};
    read.lines.push_back(begin_line);
    ++read.blocks;
  };
  std::string line;
  while (read_line(unit, line, kCardLineWidth) == LineRead::ok) {
    const KeywordLine key(line);
    if (key.is("++Begin Step")) {
      if (in_block) {
        record_card_fault(unit, line_number(unit), line_number(unit), "step block not closed by ++End Step.");
        complete();
      }
      in_block = true;  // the block number is not used
      begin_line = line_number(unit);
    } else if (key.is("+Debug") && in_block && key.options_are("TYPE=ELEMENT")) {
      read_one(unit, pending.edebug);
    } else if (key.is("+Debug") && in_block && key.options_are("TYPE=NODAL")) {
      read_one(unit, pending.ndebug);
    } else if (key.is("+Debug") && in_block && key.options_are("TYPE=FILE")) {
      read_one(unit, pending.fdebug);
    } else if (key.is("+Verbose") && in_block) {
      pending.verbose.read(unit, 2);
    } else if (key.is("+Update") && (key.options_blank() || (in_block && key.options_are("TYPE=INC")))) {
      pending.update.read(unit, 1);
    } else if (key.is("+Cycle") && (key.options_blank() || (in_block && key.options_contain("TYPE=GENERAL")))) {
      read_cycle_parameters(unit, nsteps);
    } else if (key.is("+Cycle") && in_block && key.options_are("TYPE=INDIVIDUAL")) {
      read_cycle_lists(unit, nsteps);
    } else if (key.is("+Cycle") && in_block && key.options_are("TYPE=DIRECT")) {
      auto& cycles = shokriehdata::cycles;
      if (cycles.allocate(1, std::max<Int>(nsteps, 0))) cycles.fill(1.0);
      read_cycle_parameters(unit, nsteps);
    } else if (key.is("++End Step")) {
      complete();
    } else if (in_block) {
      note_passed_over(unit, line, kStepKeywords, 0);
    } else {
      note_unknown_block_line(unit, line, 0, read);
    }
  }
  // Values pending in a block that was not closed are dropped.
  if (in_block) record_card_fault(unit, begin_line, begin_line, "not closed by ++End Step.");
  return read;
}

void getstepdatafromfile(const char* filepath, const char* workspace, const Int* nsteps, TextLen filepath_len,
                         TextLen workspace_len) {
  read_step_card(filepath, workspace, *nsteps, filepath_len, workspace_len);
}

}  // namespace qw
