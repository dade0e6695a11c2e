// What the card readers say about lines they pass over and values they do
// not store: notes (level -1) naming the card, the line and the keyword. The
// card's data are otherwise read as they stand.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/native.hpp"
#include "io/card_files.hpp"

namespace qw {

// Whether the keyword of `key` is one of `keywords` (options not looked at).
bool keyword_among(const KeywordLine& key, std::span<const char* const> keywords);

// The lines inside a block of the card that its reader did not take. A
// keyword line whose keyword is none of the card's `keywords` is noted as
// such ("'+Strenght' is not a keyword of this card."); one whose keyword is
// the card's was passed over for its options or its place, and is noted so,
// naming the options; its values go with it unsaid. A line of values that
// follows no keyword (a comment line ended the values of the keyword before
// it) is noted, the first of a run naming its line. Comment lines ("*" in
// column 1, or "**" after blanks) and blank lines say nothing. The second
// integer of each record is the number of the block (`block`).
class PassedOver {
 public:
  // A keyword line: the values after it are its own until the next line
  // that is no value line.
  void keyword_line() {
    covered_ = false;
    whole_line_ = 0;
  }
  // The keyword just read, on line `keyword_line`, is one whose values count
  // whole ("+Orientation": the plies; "+Cycle": the steps' columns): lines
  // of values after a comment line among them would change what the rest
  // means, so the first of them is refused (-2), naming its line and the
  // keyword, where another keyword's are noted.
  void values_count_whole(std::size_t keyword_line) { whole_line_ = keyword_line; }
  // A keyword line the reader passed over (`known`: its keyword is the card's).
  void keyword(Int unit, const std::string& line, bool known, Int block);
  // A line that is no keyword line.
  void other_line(Int unit, std::string_view line, Int block);

 private:
  bool covered_ = false;  // the value lines met belong to a keyword passed over, or were noted
  std::size_t whole_line_ = 0;  // the line of a keyword whose values count whole (0: none)
};

// The keyword lines a card meets outside its own blocks. The deck that stands
// in for a card may hold the blocks of every card: a line in another card's
// block (from its "++Begin" to its "++End") is that card's and passes
// without a word, as do the deck's own lines ("*"). A keyword line outside
// every block is read by no card, its values lost: it is noted, naming the
// card, the line and the keyword ("+ModelID: outside every block; not
// read."). Not so in the deck the step card's "+Update" and "+Cycle"
// without options, which the step card reads wherever they stand. A block
// line ("++") that opens or closes the block of no card (a misspelt
// "++Begin Damge", whose block would be lost unsaid) is noted as a keyword
// the card does not know, and the first is kept in `read`.
class OutsideBlocks {
 public:
  // A keyword line outside the card's blocks; returns whether it was a
  // block line of no card.
  bool keyword_line(Int unit, const std::string& line, Int block, CardRead& read);

 private:
  bool other_block_ = false;  // in a block of another card
};
// The text by which a note names the keyword of `key`.
std::string noted_keyword(const KeywordLine& key);

// A keyword that stores at most `kept` values was given `count`: none, or
// more than `kept`, of which the first `kept` are stored; the note names the
// card, the line and the count.
void note_value_count(Int unit, std::size_t keyword_line, Int count, Int kept = kIntFill);

// Values written on the keyword line after its comma ("+Strength, 1500.0,
// 40.0"), where the card reads options: refused, naming the card, the line
// and the keyword. Returns whether the line held values.
bool refuse_values_on_keyword_line(Int unit, const KeywordLine& key, Int block);

// The options of a keyword line that its reader does not use: the first item
// of the options text (the texts between its commas) that holds none of the
// `used` texts (letter case ignored) is noted, naming the card, the line, the
// keyword and the option. The first `labels` items are the label of a block
// line ("SecID=1"), used.
void note_unused_options(Int unit, const KeywordLine& key, std::initializer_list<std::string_view> used, Int block,
                         std::size_t labels = 0);

// The number of the block whose opening line ("++Begin Section, SecID=1")
// was last read from `unit`, read after the six characters of its label: a
// line without one is refused ("no section number.", `kind` naming the
// block), `number` left as it is. Returns whether the number was read.
bool read_block_number(Int unit, const KeywordLine& key, std::string_view kind, Int& number);

// The opening lines of a card's blocks by their numbers: a second block of
// one number is refused, naming both lines ("section 1 also on line 2.").
class BlockNumbers {
 public:
  // Block `number`, a `kind` ("section", "site"), opened on the line last
  // read from `unit`; false, and refused, when an earlier block had it.
  bool first(Int unit, Int number, std::string_view kind);

 private:
  std::unordered_map<Int, std::size_t> lines_;
};

// The keywords one block gave, by slot (a keyword, with the options that make
// it another, such as a damage kind): one given again in the block is noted
// naming both lines; the last is what the block keeps.
class GivenKeywords {
 public:
  // Slot `slot` given on the line last read from `unit`; true, and noted,
  // when the block gave it before.
  bool give(Int unit, Long slot, Int block);
  void clear() { lines_.clear(); }

 private:
  std::vector<std::pair<Long, std::size_t>> lines_;  // (slot, line)
};

}  // namespace qw
