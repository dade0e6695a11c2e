// Host entries of the box-beam analysis.
#pragma once

#include "core/native.hpp"

namespace qw {

// Sizes and zeroes the box-beam records (absent sizes count as 100).
void Box_Initialize(const Int* nw, const Int* ng, const Int* nz);

// Analyses the section held by the box-beam records.
void Box_GetXSection();

}  // namespace qw
