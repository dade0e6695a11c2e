// Free-format reading of numbers from one line of text: values separated by
// blanks, tabs or commas; a slash ends the values of the line. Exponents may
// be written with E or D.
#pragma once

#include <string_view>
#include <vector>

#include "core/native.hpp"

namespace qw {

// The value fields of a line, in order.
std::vector<std::string_view> free_format_fields(std::string_view line);

// The items of a line of a card's data block, in order: values separated by
// blanks or tabs, or by one comma with blanks or tabs around it. A comma
// before the first item or after the last one separates nothing, so that a
// list may run on over lines with a comma at each line end; an item between
// two commas with nothing else is an empty text (a value missing). A slash
// ends the items of the line ("1.0, 2.0 / note" holds two).
std::vector<std::string_view> data_line_items(std::string_view line);
// The same into `items` (cleared first), which keeps its room from line to line.
void data_line_items(std::string_view line, std::vector<std::string_view>& items);
// The number of those items.
std::size_t count_data_line_items(std::string_view line);

// One field read as a real or a 32-bit integer; false when it does not read.
bool read_real(std::string_view field, Real& value);
bool read_int(std::string_view field, Int& value);

inline bool read_value(std::string_view field, Real& value) { return read_real(field, value); }
inline bool read_value(std::string_view field, Int& value) { return read_int(field, value); }

}  // namespace qw
