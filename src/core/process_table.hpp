// The arrival table of the participants (jobdata::processid).
//
// Nothing here waits or locks: a call marks its participant and reports
// whether the set is complete.
#pragma once

#include "core/native.hpp"

namespace qw {

// Marks participant `procid` (1..maxid) as arrived and returns true when it was
// the last one to arrive. Creates the table with maxid unmarked slots when it
// is absent or has another number of slots. `wflag` is accepted and ignored.
Logical ProcessLock(const Int* procid, const Int* maxid, const Int* wflag);

// Clears every mark; ierror = 0.
void ProcessUnLock(Int* ierror);

}  // namespace qw
