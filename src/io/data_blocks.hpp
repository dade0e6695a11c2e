// Data blocks of the card files: the free-format numbers that follow a
// keyword line up to the next line whose column 1 is "*", the next keyword
// line (is_keyword_line: indented or not), or the end of the file. The items
// of a line are those of data_line_items.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/native.hpp"

namespace qw {

// Reads the data block at the position of `unit` into `values` (sized to the
// block's number of items) and leaves the position on the line that ends the
// block. False after a line read error (recorded; `values` then empty).
// An item that does not read as a number of the type records an error and
// reads as 0.
// Such an item is recorded naming the file, the line and the keyword of the
// block (record_card_fault).
bool read_data_block(Int unit, std::vector<Real>& values);
bool read_data_block(Int unit, std::vector<Int>& values);
// The same, with the line (from 1) each value stands on in `lines`.
bool read_data_block(Int unit, std::vector<Real>& values, std::vector<std::size_t>& lines);

// Records a fault of a card: "<file> line <n>, <keyword>: " followed by
// `what`, the keyword taken from line keyword_line (none when that line holds
// none), cut to the record's length at its end, so the file and the line
// stay; the integer values are the line and `item`.
void record_card_fault(Int unit, std::size_t line, std::size_t keyword_line, std::string_view what, Int item = 0,
                       Int level = -2);
// The same for a file no longer open: `path` names it (its name without the
// directory goes into the message); line 0 leaves out " line <n>" and an
// empty keyword leaves out ", <keyword>".
void record_card_fault(std::string_view path, std::size_t line, std::string_view keyword, std::string_view what,
                       Int item = 0, Int level = -2);

// A value as a card fault shows it: at most six significant digits.
std::string message_number(Real value);

// Groups of four values per ply: xdds(1:2, j) = values 2 and 3 of group j.
void store_dds(const std::vector<Real>& values, Real* xdds, Int nplies);

// Native entries.
// Number of items of the block that ends at a line whose column 1 is one of
// the first ls characters of skeys, "+" standing for a keyword line; the
// position is unchanged.
Int getsizeofdata(const Int* fileid, const char* skeys, const Int* ls, TextLen skeys_len);
// The block's values into outdata(1..), at most n of them; outdata unchanged
// after a read error.
void real_getdatapoints(const Int* fileid, Real* outdata, const Int* n);
void int_getdatapoints(const Int* fileid, Int* outdata, const Int* n);
// Groups of four values per ply: xdds(1:2, j) = values 2 and 3 of group j.
void getddsfromfile(const Int* fileid, Real* xdds, const Int* nplies);
// The block as ndata rows of nrows values.
void getxydatapoints(const Int* fileid, Real* xydata, const Int* ndata, const Int* nrows);

}  // namespace qw
