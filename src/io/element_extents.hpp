// Element type names of the solver's printed model data: which elements count
// and how many nodes and degrees of freedom per node they bring.
#pragma once

#include "core/native.hpp"

namespace qw {

// For a counted type name ("S...", or "C..." but not "CIN...") raises iele by
// one and inodes and idof to the type's node and degree-of-freedom counts
// when those are larger; any other name changes nothing.
void getelementdataextents(const char* elemtype, Int* iele, Int* inodes, Int* idof, TextLen elemtype_len);

}  // namespace qw
