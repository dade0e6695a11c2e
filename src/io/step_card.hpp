// The step card: diagnostics switches (debugdata) and the cycle parameters
// and cycle lists of fatigue steps (shokriehdata).
#pragma once

#include "core/native.hpp"
#include "io/card_files.hpp"

namespace qw {

// getstepdatafromfile, telling which file it read and how many step blocks
// it completed.
CardRead read_step_card(const char* filepath, const char* workspace, Int nsteps, TextLen filepath_len,
                        TextLen workspace_len);

// Reads "<workspace>/StepCard.qwl", or the fallback file `filepath` when the
// card does not open; nothing changes when neither opens. A step block left
// open at the end of the file, values written on a keyword line, cycle
// parameters that are no whole number per step ("StepCard.qwl line 6,
// +Cycle: 19 values for 2 steps, not a whole number per step.", the count
// the second integer; none stored), and a cycle list length (the largest
// maximum number of cycles of the steps' parameters) beyond the values of
// its "+Cycle" block, are recorded. A keyword line or option inside a block
// that the card does not know or use, values no keyword reads, a keyword
// given twice in a block (the last is kept), a keyword of no values, and
// more values than "+Debug" (1), "+Verbose" (2), "+Update" (1) or the cycle
// lists use, are noted (notes wait for the end of the card).
void getstepdatafromfile(const char* filepath, const char* workspace, const Int* nsteps, TextLen filepath_len,
                         TextLen workspace_len);

}  // namespace qw
