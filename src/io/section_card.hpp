// The section card: sections, their plies (material, orientation, thickness),
// transverse stress method flags and compressive strength (sectiondata and
// materialdata.matidlist).
#pragma once

#include "core/native.hpp"
#include "io/card_files.hpp"

namespace qw {

// getsectiondatafromfile, telling which file it read and how many section
// blocks it completed; a section whose plies have no material is recorded
// at level `missing_material`.
CardRead read_section_card(const char* filepath, const char* workspace, Int missing_material, TextLen filepath_len,
                           TextLen workspace_len);

// Reads "<workspace>/SectionCard.qwl", or the fallback file `filepath` when
// the card does not open; nothing changes when neither opens. A section
// block left open at the end of the file is recorded (its section is not
// completed), and so is one left open by the next "++Begin Section" (its
// section is completed there); an "++End Section" that closes no block
// completes none. A block without a section number, or with the number of
// an earlier block, an "+Orientation" of no values, and a "+Material" or
// "+Thickness" list of another length than 1 or the block's "+Orientation"
// count are recorded naming their line, and so are values written on a
// keyword line. A section whose plies have no material is noted, naming
// the first keyword line of its block that is none of the card's. Every
// keyword line of a block the card does not know, every option a keyword
// does not use, values no keyword reads (after a comment line), a keyword
// given twice in a block (the last is kept), a keyword of no values, more
// than two "+Extension" flags (the first two are stored) and more than one
// "+Strength" value are noted; a negative "+Strength" is recorded. The
// first block without "+Orientation" is told in the result.
void getsectiondatafromfile(const char* filepath, const char* workspace, TextLen filepath_len,
                            TextLen workspace_len);

}  // namespace qw
