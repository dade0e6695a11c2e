// The section card: sections, their plies (material, orientation, thickness),
// transverse stress method flags and compressive strength (sectiondata and
// materialdata.matidlist).
#pragma once

#include "core/native.hpp"
#include "io/card_files.hpp"

namespace qw {

// getsectiondatafromfile, telling which file it read and how many section
// blocks it completed.
CardRead read_section_card(const char* filepath, const char* workspace, TextLen filepath_len,
                           TextLen workspace_len);

// Reads "<workspace>/SectionCard.qwl", or the fallback file `filepath` when
// the card does not open; nothing changes when neither opens. A section
// block left open at the end of the file is recorded (its section is not
// completed).
void getsectiondatafromfile(const char* filepath, const char* workspace, TextLen filepath_len,
                            TextLen workspace_len);

}  // namespace qw
