// The step card: diagnostics switches (debugdata) and the cycle parameters
// and cycle lists of fatigue steps (shokriehdata).
#pragma once

#include "core/native.hpp"

namespace qw {

// Reads "<workspace>/StepCard.qwl", or the fallback file `filepath` when the
// card does not open; nothing changes when neither opens.
void getstepdatafromfile(const char* filepath, const char* workspace, const Int* nsteps, TextLen filepath_len,
                         TextLen workspace_len);

}  // namespace qw
