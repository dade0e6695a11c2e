// The material card: per-ply property tables of every material of the job,
// the merged temperature list, calibration curves and curing data sets
// (materialdata).
#pragma once

#include "core/native.hpp"
#include "io/card_files.hpp"

namespace qw {

// getmaterialdatafromfile, telling which file it read and how many material
// blocks it stored; a material of the plies left without "+Elastic" is
// recorded at level `missing_elastic`.
CardRead read_material_card(const char* filepath, const char* workspace, Int nplies, Int nsec, Int missing_elastic,
                            TextLen filepath_len, TextLen workspace_len);

// Reads "<workspace>/MaterialCard.qwl", or the fallback file `filepath` when
// the card does not open; nothing changes when neither opens. Per-ply values
// go to every position of nplies x nsec whose matidlist entry is the block's
// material number. A keyword given twice in one block (other than those that
// may repeat) records an error and the first one is kept; so does a block
// opened inside another, whose unfinished block is dropped, and a block left
// open at the end of the file, which is not stored. A block without a
// material number is recorded and is the material of no ply; values written
// on a keyword line are recorded. An "+Elastic" block of other than 2, 5
// or 9 values is recorded and dropped; constants that give no finite,
// positive definite 3D stiffness (at any temperature of the block) are
// recorded, naming the material and the line of its "+Elastic". A card with
// material blocks that gives no "+Elastic" for a material of the plies
// records a note naming the card and the material, or the first keyword
// line of that material's blocks that is no keyword of the card. A strength
// below 0 is recorded naming its line. A keyword that stores up to so many
// values ("+Strength" 10; "+Hygrothermal", "+Fracture" and the "+Failure"
// lists 5; "+ModelID" 1) stores the first of more and notes the count; a
// keyword of no values, a keyword line, option or curve kind inside a block
// that the card does not know or use, values no keyword reads, and a block
// that gives again what an earlier block of its material gave (it replaces
// it) are noted. Notes wait for the end of the card.
void getmaterialdatafromfile(const char* filepath, const char* workspace, const Int* nplies, const Int* nsec,
                             TextLen filepath_len, TextLen workspace_len);

}  // namespace qw
