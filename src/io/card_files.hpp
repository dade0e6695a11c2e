// The common rules of the job's card files: opening a card (or its fallback
// file), keyword lines and their options, block numbers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/native.hpp"

namespace qw {

inline constexpr std::size_t kPathWidth = 256;

// Opens the file `path` on the first free unit; -1 when it does not open. A
// file that is no 8-bit text (a UTF-16 or UTF-32 byte-order mark, NUL
// bytes) is refused, naming it and its encoding (-2), and not opened
// (`refused`).
Int open_text_file(const std::string& path, bool& refused);

// Opens "<workspace>/<card>.qwl" (workspace without trailing blanks) on the
// first free unit, or else the fallback file `filepath`; -1 when neither opens,
// or when the one that opens is refused as no 8-bit text (open_text_file).
// A card name longer than a path text of 256 characters does not open.
Int open_card_file(const char* filepath, TextLen filepath_len, const char* workspace, TextLen workspace_len,
                   std::string_view card);

// The name of a card file without its directory, as messages about the card
// name it; at most kLabelWidth characters, its end kept.
inline constexpr std::size_t kLabelWidth = 32;
std::string file_label(std::string_view path);
// `path` when it has at most `width` characters, otherwise "..." and its last
// characters: a message cut to the record's length keeps the file's name.
std::string path_tail(std::string_view path, std::size_t width);

// "<workspace>/<card>.qwl" for the workspace without its trailing blanks.
std::string card_path(const char* workspace, TextLen workspace_len, std::string_view card);

// What a card reader met: the file it read (empty when none opened), the
// number of blocks it completed and the line of each one's opening keyword.
struct CardRead {
  std::string path;
  Int blocks = 0;
  std::vector<std::size_t> lines;
  // Read from the fallback file (the deck), the card's own file not opening.
  bool deck = false;
  // The first block without the keyword nothing stands in for ("+Orientation"
  // of a section, "+Position" of a damage site): its opening line (0: none)
  // and its number.
  std::size_t lacking_line = 0;
  Int lacking_number = 0;
  // The first line outside the blocks that opens or closes no block of any
  // card (a misspelt "++Begin Material"): its number (0: none) and keyword.
  std::size_t unknown_block_line = 0;
  std::string unknown_block_keyword;
  // The step card's cycle parameters, as stored: the line of their "+Cycle"
  // (0: none) and the line of each value, column after column.
  std::size_t values_line = 0;
  std::vector<std::size_t> value_lines;
};

// Whether a line is a keyword line of a card: its first characters other
// than blanks and tabs are "++", or "+" followed by a letter; blanks and tabs
// after the "+" or "++" read as none ("+ Strength" is "+Strength"). A line
// that starts with a signed value ("+1.5") is a value line.
bool is_keyword_line(std::string_view line);

// A line cut at its first comma, tabs read as blanks: the keyword without the
// blanks around it and after its leading "+" or "++", so that an indented
// keyword line ("  +Strength", "+ Strength") is the keyword it names, and
// with each run of blanks inside it read as one ("++Begin  Section"); and the
// options without their leading blanks and without the blanks around each
// "=" ("TYPE = ELEMENT" is "TYPE=ELEMENT", "MatID = 1" is "MatID=1"), and
// without the commas and blanks at its end ("TYPE=ELEMENT," is
// "TYPE=ELEMENT"). The line is taken whole, whatever its length.
struct KeywordLine {
  std::string keyword;
  std::string options;

  explicit KeywordLine(std::string_view line);
  // The keyword is the literal (letter case ignored).
  bool is(std::string_view literal) const;
  // The options text as a whole is the literal, by the same rule.
  bool options_are(std::string_view literal) const;
  // The literal occurs in the options text, letter case ignored.
  bool options_contain(std::string_view literal) const;
  bool options_blank() const { return options.empty(); }
  // The options text cut at its commas, each item without the blanks around it.
  std::vector<std::string_view> option_items() const;
  // The block number after the first `skip` characters of the options;
  // false, `number` left as it is, when that text does not read as an integer.
  bool read_block_number(std::size_t skip, Int& number) const;
};

// Whether two texts are the same, letter case (A to Z) ignored.
bool same_folded(std::string_view a, std::string_view b);
// Whether `part` occurs in `text`, letter case (A to Z) ignored.
bool contains_folded(std::string_view text, std::string_view part);

}  // namespace qw
