// What the job start checks of the deck and cards it read: cards the deck
// needs that are missing, empty or unreadable, and sections whose plies or
// matrices cannot carry a job. Each check records its fault naming the file
// (and the line and keyword where there is one); the first fault wins, and
// a refusal wins over the notes the job start holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/native.hpp"
#include "io/card_files.hpp"

namespace qw {

// What the job start read: the four cards (each the file its reader opened,
// or none), the card directory, whether the deck's user materials take
// their constants from the records, and the deck's steps (from 1) whose
// "*Step" line names the fatigue kind.
struct JobCards {
  CardRead step, section, material, damage;
  std::string outdir;
  bool deck_reads_records = false;
  std::vector<Int> fatigue_steps;
};

// Whether a deck line is a keyword line: its first character other than
// blanks and tabs is "*".
bool is_deck_keyword_line(std::string_view line);

// Whether the deck (open on `unit`, rewound after) declares a user material
// of one constant: its material points then take the elastic constants of
// their ply and section from the section and material records, which the
// section and material cards fill.
bool deck_reads_records(Int unit);

// A card that exists but does not open; a section card missing or without
// blocks when the deck reads the records or the damage card has sites (its
// descriptors are per ply); a material card without blocks when the deck
// reads the records (an error) or the sections name materials (a note).
void check_card_files(const JobCards& cards);

// A section block without "+Orientation" (no ply angles, no ply count) and a
// damage block without "+Position" (no site): the first of each is recorded
// naming the card, the block's line and its number.
void check_indispensable_keywords(const JobCards& cards);

// Every ply of the sections read has a finite, positive thickness.
void check_ply_thicknesses(const CardRead& sections);

// The step card's cycle parameters, when it gave some. A fatigue step (its
// fatigue flag, row 2, is 1, or its "*Step" line names the fatigue kind)
// whose column holds fewer than the 10 rows a fatigue law reads is recorded
// naming the card, the line of the step's values (of "+Cycle" when it has
// none), the step and the count: the points would run it as a static step.
// In the column of a step whose fatigue flag is 1: a period, calculation
// time, maximum number of cycles, smallest or largest jump or largest cycle
// number that is not positive, a negative permitted jump, or a smallest
// jump above the largest, is recorded naming the card, the value's line and
// its step. Another step's column is not read.
void check_cycle_parameters(const JobCards& cards);

// The steps the deck names fatigue steps whose points run them as static
// steps: the step card gave no cycle parameters (no "+Cycle", or no step
// card), or the step's column of them has a fatigue flag (row 2) other than
// 1. Noted (-1), naming the card and every such step, as many as the
// record's 80 characters hold ("StepCard.qwl: step 2 named QWL_FATIGUE has
// no +Cycle values; it runs static.", "StepCard.qwl: steps 1, 2 named
// QWL_FATIGUE have flag 0; they run static."); the first two steps are the
// record's integers (the second 0 for one step).
void check_named_fatigue_steps(const JobCards& cards);

// Whether the transverse-shear matrices of section s (sehmatrix, and the
// rows of sefmatrix its plies use) are finite.
bool section_matrices_finite(Int s);

// Section s whose matrices could not be built (`finite`: their values are
// finite all the same) or overflow (plies so thick): recorded naming the
// section card, the section and its line; a section of no block (the card
// gave none) names the missing card.
void record_section_matrices_fault(const JobCards& cards, Int s, bool finite);

}  // namespace qw
