/*
 * Checks a job's card files and the tables read from them, writing each fault as an error or note
 * with record_error or record_card_fault. deck_reads_records tells from the input deck whether
 * some "*User Material" asks for constants=1, and check_card_files uses that flag, through
 * JobCards, to decide which cards are required. The other checks read the shared section, material
 * and cycle tables (sectiondata, materialdata, shokriehdata). Those tables must be filled before
 * the checks run. Most checks record only their first fault and then return, so one bad value
 * never floods the message file.
 */
#include "solver/job_control_checks.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error_record.hpp"
#include "core/records/cycle_parameters.hpp"
#include "core/records/impact.hpp"
#include "core/records/material.hpp"
#include "core/records/section.hpp"
#include "core/strings.hpp"
#include "io/data_blocks.hpp"
#include "io/file_units.hpp"
#include "mechanics/laminate_sections.hpp"

namespace qw {

namespace {

// "<what><path>", the path giving way at its front so the record's 80
// characters keep the file's name.
void record_path(Int level, const std::string& what, const std::string& path) {
  // The room left for the path is the message length less the prefix, so a long path loses its
  // leading directories and keeps the file name.
  record_error(level, what + path_tail(path, kMessageLength - what.size()));
}

// Whether some ply of the sections read names a material.
bool plies_name_a_material() {
  const auto& ids = materialdata::matidlist;
  if (!ids.allocated()) return false;
  // Bounded by the table's own extents as well as nplies and nsec, so a table smaller than those
  // counts is never read past its end.
  const Int np = std::min(sectiondata::nplies, ids.extent(0)), ns = std::min(sectiondata::nsec, ids.extent(1));
  for (Int s = 1; s <= ns; ++s)
    for (Int p = 1; p <= np; ++p)
      if (ids(p, s) != kIntFill) return true;
  return false;
}

// A card the job needs that gave no block: the card file opened and holds
// none, or it did not open and its fallback, the deck, had none either.
void record_missing_card(Int level, const std::string& card, const CardRead& read, std::string_view kind,
                         std::string_view consequence) {
  // A path equal to the card means the card file itself was opened, so a block line with an
  // unknown keyword can be named by its line number.
  if (read.path == card && read.unknown_block_line > 0) {
    // Named by the line that was meant to open a block (a misspelt "++Begin").
    record_card_fault(card, read.unknown_block_line, {},
                      "'" + read.unknown_block_keyword + "' is not a keyword of this card.", 0, level);
    return;
  }
  if (read.path == card) {
    record_error(level, file_label(card) + ": no " + std::string(kind) + " block; " + std::string(consequence));
    return;
  }
  // Otherwise the reader fell back to the deck, and the card file is named as absent.
  record_path(level, "No " + std::string(kind) + " card ", card);
}

// The sections a card completed, within the section tables.
Int sections_read(const CardRead& sections) {
  using namespace sectiondata;
  const auto& ids = materialdata::matidlist;
  if (!plythickness.allocated() || !secidlist.allocated() || !ids.allocated()) return 0;
  // Also bounded by the number of recorded block lines, so sections.lines[s - 1] exists for every
  // s up to the result; a negative count is clamped to 0 below.
  const Int n = std::min({sections.blocks, nsec, static_cast<Int>(sections.lines.size()), ids.extent(1),
                          plythickness.extent(1), secidlist.extent(0)});
  return std::max<Int>(n, 0);
}

// Plies of section s: those its material list names, up to the first gap.
Int plies_of(Int s) {
  const auto& ids = materialdata::matidlist;
  const Int rows = std::min(ids.extent(0), sectiondata::plythickness.extent(0));
  if (rows < 1 || s < 1 || s > ids.extent(1)) return 0;
  return section_ply_count(&ids(1, s), rows, 1, kIntFill);
}

void record_section_fault(const CardRead& sections, Int s, const std::string& what) {
  // s must not exceed sections_read(sections), or the index into sections.lines runs past its end;
  // both callers keep to that bound.
  const Int number = sectiondata::secidlist(s);
  record_card_fault(sections.path, sections.lines[static_cast<std::size_t>(s - 1)], "++Begin Section",
                    "section " + std::to_string(number) + " " + what, number);
}

}  // namespace

bool is_deck_keyword_line(std::string_view line) {
  // A line of only blanks and tabs, or an empty line, is not a keyword line.
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == '*';
}

bool deck_reads_records(Int unit) {
  bool reads = false;
  std::string line;
  // Stops at the first matching option or at the end of the file.
  while (!reads && read_line(unit, line, 0) == LineRead::ok) {
    if (!is_deck_keyword_line(line)) continue;
    const KeywordLine key(line);
    if (!key.is("*User Material")) continue;
    // Options "name=value" separated by commas; blanks and letter case do not count.
    std::string options;
    std::copy_if(key.options.begin(), key.options.end(), std::back_inserter(options),
                 [](char c) { return c != ' ' && c != '\t'; });
    std::size_t start = 0;
    // Each comma-separated field is compared in turn; "name=x,constants=1" gives the fields
    // "name=x" (comma at 6) and then "constants=1" (start 7, ending at the string's end). Empty
    // options run once, on an empty field.
    while (start <= options.size() && !reads) {
      const std::size_t comma = std::min(options.find(',', start), options.size());
      reads = match(options.data() + start, "constants=1", comma - start, 11) != 0;
      start = comma + 1;
    }
  }
  // Rewound so the next reader of the unit starts again at the first line.
  rewind_unit(unit);
  return reads;
}

void check_card_files(const JobCards& cards) {
  const char* outdir = cards.outdir.data();
  const TextLen outdir_len = cards.outdir.size();
  const std::pair<const char*, const CardRead*> all[] = {
      {"StepCard", &cards.step}, {"SectionCard", &cards.section},
      {"MaterialCard", &cards.material}, {"DamageCard", &cards.damage}};
  for (const auto& [name, read] : all) {
    // A card file is expected in the output directory under its fixed name.
    const std::string card = card_path(outdir, outdir_len, name);
    std::error_code ec;
    // A card the user wrote that cannot be read: its reader took the deck instead.
    if (read->path != card && std::filesystem::exists(card, ec)) record_path(kError, "Cannot read card ", card);
  }
  const std::string section_card = card_path(outdir, outdir_len, "SectionCard");
  // Sections are needed when the deck's user material reads records or a damage card gave sites.
  if ((cards.deck_reads_records || cards.damage.blocks > 0) && cards.section.blocks == 0)
    record_missing_card(kError, section_card, cards.section, "section", "the job has no plies.");
  const bool plies_need_materials = cards.section.blocks > 0 && plies_name_a_material();
  // This is an error when the deck needs the records, but only a note when plies merely name
  // materials.
  if (cards.material.blocks == 0 && (cards.deck_reads_records || plies_need_materials)) {
    record_missing_card(cards.deck_reads_records ? kError : kNote, card_path(outdir, outdir_len, "MaterialCard"),
                        cards.material, "material", "the plies have no elastic constants.");
  }
}

void check_indispensable_keywords(const JobCards& cards) {
  // A positive line number marks a block that lacks the keyword it must have, and that block's
  // number is reported.
  if (cards.section.lacking_line > 0) {
    const Int number = cards.section.lacking_number;
    record_card_fault(cards.section.path, cards.section.lacking_line, "++Begin Section",
                      "section " + std::to_string(number) + " has no +Orientation.", number);
  }
  if (cards.damage.lacking_line > 0) {
    const Int number = cards.damage.lacking_number;
    record_card_fault(cards.damage.path, cards.damage.lacking_line, "++Begin Damage",
                      "site " + std::to_string(number) + " has no +Position.", number);
  }
}

void check_ply_thicknesses(const CardRead& sections) {
  const auto& thickness = sectiondata::plythickness;
  // NaN, zero and negative thicknesses all fail the test, and only the first failing ply of the
  // first failing section is recorded.
  for (Int s = 1; s <= sections_read(sections); ++s) {
    for (Int p = 1; p <= plies_of(s); ++p) {
      const Real t = thickness(p, s);
      if (std::isfinite(t) && t > 0.0) continue;
      record_section_fault(sections, s, "ply " + std::to_string(p) + " thickness " + message_number(t) + ".");
      return;
    }
  }
}

namespace {

// What a row of a fatigue step's cycle parameters means, and the values it
// takes: a positive one, or (the permitted jump) one not negative.
struct CycleRow {
  Int row;
  const char* name;
  bool zero_allowed;
};
// Rows are checked in this order, and only the first failing row of a step is reported.
constexpr CycleRow kCycleRows[] = {
    {cycle_row::kPeriod, "period", false},           {cycle_row::kCalculationTime, "calculation time", false},
    {cycle_row::kMaxCycles, "max. cycles", false},   {cycle_row::kSmallestJump, "smallest jump", false},
    {cycle_row::kLargestJump, "largest jump", false}, {cycle_row::kPermittedJump, "permitted jump", true},
    {cycle_row::kLargestCycle, "largest cycle", false}};

}  // namespace

void check_cycle_parameters(const JobCards& cards) {
  namespace sh = shokriehdata;
  const CardRead& step = cards.step;
  const auto& props = sh::cycleprops;
  if (!props.allocated() || step.values_line == 0) return;
  const Int rows = props.extent(0);
  // A fatigue step whose column is short: no fatigue law finds it.
  for (Int j = 1; j <= props.extent(1) && rows < cycle_row::kRows; ++j) {
    const bool flagged = rows >= cycle_row::kFatigueStep && props(cycle_row::kFatigueStep, j) == 1.0;
    const auto& named_steps = cards.fatigue_steps;
    const bool named = std::find(named_steps.begin(), named_steps.end(), j) != named_steps.end();
    if (!flagged && !named) continue;
    // Values are stored column by column, so with 3 rows the first value of step 2 is entry 3 of
    // value_lines; without it, the line of the values keyword is used.
    const std::size_t first = static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(rows);
    const std::size_t line = rows > 0 && first < step.value_lines.size() ? step.value_lines[first] : step.values_line;
    record_card_fault(step.path, line, "+Cycle",
                      "step " + std::to_string(j) + " is a fatigue step; " + std::to_string(rows) +
                          (rows == 1 ? " row" : " rows") + ", " + std::to_string(cycle_row::kRows) + " expected.",
                      rows);
    return;
  }
  // Without a flag row no step is marked as fatigue, so nothing is left to check.
  if (rows < cycle_row::kFatigueStep) return;
  // The line a value of the table stands on, and its place on that line.
  auto fault = [&](Int row, Int j, const std::string& what) {
    const std::size_t k = static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(rows) +
                          static_cast<std::size_t>(row - 1);
    const std::size_t line = k < step.value_lines.size() ? step.value_lines[k] : step.values_line;
    Int place = 1;
    // The place counts the entries up to k that share its line; with entries 4, 5 and 6 on one
    // line, k = 6 gives place 3.
    for (std::size_t i = k; i > 0 && i - 1 < step.value_lines.size() && step.value_lines[i - 1] == line; --i) ++place;
    record_card_fault(step.path, line, "+Cycle", "step " + std::to_string(j) + " " + what, place);
  };
  for (Int j = 1; j <= props.extent(1); ++j) {
    if (props(cycle_row::kFatigueStep, j) != 1.0) continue;  // no fatigue step: its column is not read
    for (const CycleRow& r : kCycleRows) {
      // The loop stops at the first listed row beyond the column's length.
      if (r.row > rows) break;
      const Real v = props(r.row, j);
      if (v > 0.0 || (r.zero_allowed && v == 0.0)) continue;
      const std::string what = r.zero_allowed ? " negative." : " not positive.";
      fault(r.row, j, std::string(r.name) + " " + message_number(v) + what);
      return;
    }
    // This cross-check runs only after every single value has passed.
    if (rows >= cycle_row::kLargestJump && props(cycle_row::kSmallestJump, j) > props(cycle_row::kLargestJump, j)) {
      fault(cycle_row::kSmallestJump, j,
            "smallest jump " + message_number(props(cycle_row::kSmallestJump, j)) + " above largest " +
                message_number(props(cycle_row::kLargestJump, j)) + ".");
      return;
    }
  }
}

namespace {

// "step 1", or "steps 1, 2" naming as many steps as `room` characters hold
// (at least one), the rest left as ", ...".
std::string step_list(const std::vector<Int>& steps, std::size_t room) {
  // Callers must pass a non-empty list, since front() is read.
  std::string list = (steps.size() == 1 ? "step " : "steps ") + std::to_string(steps.front());
  std::size_t named = 1;
  for (; named < steps.size(); ++named) {
    const std::string longer = list + ", " + std::to_string(steps[named]);
    // Five characters are kept for ", ..." while steps remain. With room 20 and steps 3, 14, 15:
    // "steps 3, 14" (11 + 5 = 16) fits, then "steps 3, 14, 15" (15 + 0) fits, so all three are
    // named.
    if (longer.size() + (named + 1 < steps.size() ? 5 : 0) > room) break;  // 5: ", ..."
    list = longer;
  }
  return named < steps.size() ? list + ", ..." : list;
}

}  // namespace

void check_named_fatigue_steps(const JobCards& cards) {
  const auto& props = shokriehdata::cycleprops;
  std::vector<Int> steps;
  std::vector<Real> flags;
  // Without cycle parameters every named step is reported. With them, only steps inside the table
  // whose flag is not 1 are reported, and those flags are kept for the wording.
  for (const Int j : cards.fatigue_steps) {
    if (!props.allocated()) {
      steps.push_back(j);
    } else if (props.extent(0) >= cycle_row::kFatigueStep && j <= props.extent(1) &&
               props(cycle_row::kFatigueStep, j) != 1.0) {
      steps.push_back(j);
      flags.push_back(props(cycle_row::kFatigueStep, j));
    }
  }
  if (steps.empty()) return;
  const bool one = steps.size() == 1;
  std::string cause;
  if (!props.allocated()) {
    cause = one ? "has no +Cycle values;" : "have no +Cycle;";
  } else {
    // When every flag is the same, its value is quoted; otherwise the message only says no flag is
    // 1.
    const bool alike = std::all_of(flags.begin(), flags.end(), [&](Real f) { return f == flags.front(); });
    const std::string flag = message_number(flags.front());
    cause = one ? "has fatigue flag " + flag + ";" : alike ? "have flag " + flag + ";" : "have no flag 1;";
  }
  // The card that gave the parameters, or the one that would give them.
  const std::string card = file_label(props.allocated() && !cards.step.path.empty()
                                          ? cards.step.path
                                          : card_path(cards.outdir.data(), cards.outdir.size(), "StepCard"));
  const std::string head = card + ": ", tail = " named QWL_FATIGUE " + cause;
  const std::string advice = one ? " it runs static." : " they run static.";
  const std::size_t used = head.size() + tail.size() + advice.size();
  // When the fixed text already fills the message, room is 0 and step_list still names the first
  // step.
  const std::string list = step_list(steps, used < kMessageLength ? kMessageLength - used : 0);
  // The first two reported steps, or the first and 0 for a single step, go with the record as its
  // numbers.
  record_error(kNote, head + list + tail, advice, {steps[0], one ? 0 : steps[1]});
}

bool section_matrices_finite(Int s) {
  using namespace sectiondata;
  const auto finite = [](Real v) { return std::isfinite(v); };
  // A section outside either matrix table is reported as finite, since there is nothing to check.
  if (s < 1 || s > sehmatrix.extent(2) || s > sefmatrix.extent(2)) return true;
  const Real* h = &sehmatrix(1, 1, s);
  if (!std::all_of(h, h + 4, finite)) return false;
  // Only the rows the plies use are checked, 2 plies + 1 per column: a 3-ply section checks 7 rows
  // in each of the 4 columns.
  const Int rows = std::min(2 * plies_of(s) + 1, sefmatrix.extent(0));
  for (Int c = 1; c <= 4; ++c) {
    const Real* f = &sefmatrix(1, c, s);
    if (!std::all_of(f, f + rows, finite)) return false;
  }
  return true;
}

namespace {

// The first ply of section s whose elastic constants are all 0 (its
// material gave none); 0 when every ply has some.
Int ply_without_constants(Int s) {
  const auto& pe = materialdata::peprops;
  // A ply is judged by its 9 elastic constants, and tables holding fewer than 9 are not judged at
  // all.
  if (!pe.allocated() || pe.extent(0) < 9 || s > pe.extent(2)) return 0;
  for (Int p = 1; p <= std::min(plies_of(s), pe.extent(1)); ++p) {
    const Real* c = &pe(1, p, s);
    if (std::all_of(c, c + 9, [](Real v) { return v == 0.0; })) return p;
  }
  return 0;
}

}  // namespace

void record_section_matrices_fault(const JobCards& cards, Int s, bool finite) {
  // A section the card completed is reported on its own line; a ply without constants takes
  // priority over the finite flag when choosing the wording.
  if (s <= sections_read(cards.section)) {
    // Named by their cause where a ply has no constants.
    const Int p = ply_without_constants(s);
    record_section_fault(cards.section, s,
                         p > 0 ? "ply " + std::to_string(p) + " has no +Elastic."
                         : finite ? "matrices not formed." : "matrices overflow.");
    return;
  }
  const std::string card = card_path(cards.outdir.data(), cards.outdir.size(), "SectionCard");
  // A section beyond what the card gave means the section card itself is what is missing.
  record_missing_card(kError, card, cards.section, "section", "the job has no plies.");
}

}  // namespace qw
