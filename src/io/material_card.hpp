// The material card: per-ply property tables of every material of the job,
// the merged temperature list, calibration curves and curing data sets
// (materialdata).
#pragma once

#include "core/native.hpp"

namespace qw {

// Reads "<workspace>/MaterialCard.qwl", or the fallback file `filepath` when
// the card does not open; nothing changes when neither opens. Per-ply values
// go to every position of nplies x nsec whose matidlist entry is the block's
// material number. A keyword given twice in one block (other than those that
// may repeat) records an error and the first one is kept; so does a block
// opened inside another, whose unfinished block is dropped.
void getmaterialdatafromfile(const char* filepath, const char* workspace, const Int* nplies, const Int* nsec,
                             TextLen filepath_len, TextLen workspace_len);

}  // namespace qw
