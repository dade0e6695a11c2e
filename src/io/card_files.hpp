// The common rules of the job's card files: opening a card (or its fallback
// file), keyword lines and their options, block numbers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/native.hpp"

namespace qw {

inline constexpr std::size_t kCardLineWidth = 80;
inline constexpr std::size_t kPathWidth = 256;

// Opens "<workspace>/<card>.qwl" (workspace without trailing blanks) on the
// first free unit, or else the fallback file `filepath`; -1 when neither opens.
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
  // The first block without the keyword nothing stands in for ("+Orientation"
  // of a section, "+Position" of a damage site): its opening line (0: none)
  // and its number.
  std::size_t lacking_line = 0;
  Int lacking_number = 0;
  // The first line outside the blocks that opens or closes no block of any
  // card (a misspelt "++Begin Material"): its number (0: none) and keyword.
  std::size_t unknown_block_line = 0;
  std::string unknown_block_keyword;
};

// Whether a line is a keyword line of a card: its first characters other
// than blanks and tabs are "++", or "+" followed by a letter. A line that
// starts with a signed value ("+1.5") is a value line.
bool is_keyword_line(std::string_view line);

// A line cut at its first comma, tabs read as blanks: the keyword without its
// leading blanks, so that an indented keyword line is the keyword it names,
// and with each run of blanks inside it read as one ("++Begin  Section"),
// and the options without their leading blanks and without the blanks
// around each "=" ("TYPE = ELEMENT" is "TYPE=ELEMENT", "MatID = 1" is
// "MatID=1"), and without the commas and blanks at its end ("TYPE=ELEMENT,"
// is "TYPE=ELEMENT").
struct KeywordLine {
  std::string keyword;
  std::string options;

  explicit KeywordLine(const std::string& line);
  // The keyword is the literal (trailing blanks and letter case ignored).
  bool is(std::string_view literal) const;
  // The options text as a whole is the literal, by the same rule.
  bool options_are(std::string_view literal) const;
  // The literal occurs in the options text, letter case ignored.
  bool options_contain(std::string_view literal) const;
  bool options_blank() const;
  // The block number after the first `skip` characters of the options; a
  // text that does not read as an integer leaves `number` as it is.
  void read_block_number(std::size_t skip, Int& number) const;
};

}  // namespace qw
