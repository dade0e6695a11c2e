// The Gauss-point coordinate report: one fixed-column line per call appended
// to a text file, under a header line written when the file is created.
#pragma once

#include "core/native.hpp"

namespace qw {

// Appends element noel, point npt and coordinates coord(1:3) to the file
// `filepath` (trailing blanks removed), creating it with its header when it
// does not exist; writes nothing when the file cannot be opened or created.
void getgausspointreport(const char* filepath, const Real* coord, const Int* noel, const Int* npt,
                         TextLen filepath_len);

}  // namespace qw
