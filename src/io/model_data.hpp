// The solver's printed model data: its element and node definition tables
// into the element and nodal records.
#pragma once

#include "core/native.hpp"

namespace qw {

// Reads the element table of the file `filepath` (trailing blanks removed)
// to size and fill elementdata and nodaldata, then its node table into the
// nodal coordinates of every element. A file already open is read on from
// its position. Nothing changes when the file does not open, has no element
// table, counts no element, or its element table runs to the end of the file.
void getabqdatafromfile(const char* filepath, TextLen filepath_len);

}  // namespace qw
