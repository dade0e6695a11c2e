// What the card readers say about lines they pass over and values they do
// not store: notes (level -1) naming the card, the line and the keyword. The
// card's data are otherwise read as they stand.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/native.hpp"
#include "io/card_files.hpp"

namespace qw {

// Whether the keyword of `key` is one of `keywords` (options not looked at).
bool keyword_among(const KeywordLine& key, std::span<const char* const> keywords);

// A line inside a block of the card that its reader did not take: a keyword
// line whose keyword is none of the card's `keywords` is noted as such
// ("'+Strenght' is not a keyword of this card."); one whose keyword is the
// card's was passed over for its options or its place, and is noted so,
// naming the options. The second integer of the record is the number of the
// block (`block`). Lines that are no keyword lines ("+1.5") say nothing.
void note_passed_over(Int unit, const std::string& line, std::span<const char* const> keywords, Int block);
// The same for a keyword line whose keyword the reader knows by a rule of
// its own (`known`).
void note_passed_over_as(Int unit, const std::string& line, bool known, Int block);

// Outside the blocks lines are passed over without a word (the deck that
// stands in for a card holds its own keywords), except a block line ("++")
// that opens or closes the block of no card: a misspelt "++Begin Damge"
// would lose its block unsaid. Such a line is noted as a keyword the card
// does not know, and the first is kept in `read`; returns whether it was.
bool note_unknown_block_line(Int unit, const std::string& line, Int block, CardRead& read);
// The text by which a note names the keyword of `key`.
std::string noted_keyword(const KeywordLine& key);

// A keyword that stores at most `kept` values was given `count`: the first
// `kept` are stored, and the note names the card, the line and the count.
void note_values_not_stored(Int unit, std::size_t keyword_line, Int count, Int kept);

}  // namespace qw
