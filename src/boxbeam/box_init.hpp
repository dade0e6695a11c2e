// Sizing and initialisation of the box-beam records.
#pragma once

#include "core/native.hpp"

namespace qw {

// Sizes (first call, or a request larger than the tables hold), allocates and
// zeroes the box-beam records; an absent size counts as 100.
void Initialize(const Int* nw, const Int* ng, const Int* nz);

// Allocates every box-beam table that is not yet allocated; istat is always 0.
void AllocAll(Int* istat, const Int* maxw, const Int* maxg, const Int* maxz);
void AllocateWallData(Int* istat, const Int* maxw);
void AllocateCapData(Int* istat, const Int* maxg);
void AllocateCellData(Int* istat, const Int* maxz, const Int* maxg);
void AllocateForceData(Int* istat, const Int* maxw);
void AllocateEpigamData(Int* istat, const Int* maxw, const Int* maxg);

}  // namespace qw
