// The section card: sections, their plies (material, orientation, thickness),
// transverse stress method flags and compressive strength (sectiondata and
// materialdata.matidlist).
#pragma once

#include "core/native.hpp"

namespace qw {

// Reads "<workspace>/SectionCard.qwl", or the fallback file `filepath` when
// the card does not open; nothing changes when neither opens.
void getsectiondatafromfile(const char* filepath, const char* workspace, TextLen filepath_len,
                            TextLen workspace_len);

}  // namespace qw
