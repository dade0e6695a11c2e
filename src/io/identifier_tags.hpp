// Identifier tags in solver material names: underscore, kind letter, "@",
// integer, "@" ("_l@3@" names ply 3).
#pragma once

#include "core/native.hpp"

namespace qw {

// The integer of the last tag of kind xind (d, i, l, m or s, any case) in the
// first ls characters of s, or notfound (absent: -1).
Int getxidfromstring(const char* s, const Int* ls, const char* xind, const Int* notfound, TextLen s_len,
                     TextLen xind_len);

}  // namespace qw
