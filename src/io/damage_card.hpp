// The damage card: damage sites with their position, the extent of the
// damaged zone per damage kind and ply, and optional polygon outlines
// (damagedata, and the delamination buckling lists of bukdata).
#pragma once

#include "core/native.hpp"
#include "io/card_files.hpp"

namespace qw {

// getdamagedatafromfile, telling which file it read, how many damage blocks
// it completed and the first of them (of a site in range) without "+Position".
CardRead read_damage_card(const char* filepath, const char* workspace, Int nplies, Int nsec, TextLen filepath_len,
                          TextLen workspace_len);

// Reads "<workspace>/DamageCard.qwl", or the fallback file `filepath` when
// the card does not open; nothing changes when neither opens. Arrays are
// created on first use for nplies plies and nsec sections; sites, layers and
// values that lie outside the arrays as they exist are passed over. A block
// left open (at the end of the file, or by the next "++Begin Damage") is
// recorded; so is a block without a site number, or with the number of an
// earlier block, values written on a keyword line, and an "+Abstraction"
// block whose group j names another ply (interface) than j by its first
// value (0 names none), or that holds more groups than plies (interfaces):
// such a block is not stored. A "+Position" of fewer than three values (no
// centre) is recorded; one without its fourth value, the angle, stores 0
// there. A keyword line, an option, or an "+Abstraction" or "+Table" kind,
// that the card does not know or use inside a block is noted, and so are
// values no keyword reads, a keyword given twice in a block (the last is
// kept, whole), a keyword of no values and values after the last whole
// group of four (notes wait for the end of the card).
void getdamagedatafromfile(const char* filepath, const char* workspace, const Int* nplies, const Int* nsec,
                           TextLen filepath_len, TextLen workspace_len);

}  // namespace qw
