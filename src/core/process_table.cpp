#include "core/process_table.hpp"

#include <algorithm>
#include <cstddef>

#include "core/records/job.hpp"

namespace qw {

namespace {

constexpr Int kArrived = -1;

// Slot i holds i: nobody has arrived. Counted from 0 so that a table of the
// largest 32-bit number of slots ends the loop.
void clear_marks() {
  auto& table = jobdata::processid;
  Int* const slots = table.data();
  for (std::size_t i = 0, n = table.size(); i < n; ++i) slots[i] = static_cast<Int>(i + 1);
}

}  // namespace

Logical ProcessLock(const Int* procid, const Int* maxid, const Int* wflag) {
  auto& table = jobdata::processid;
  const Int slots = std::max<Int>(*maxid, 0);
  if (!table.allocated() || table.extent(0) != slots) {
    table.reallocate(slots);
    clear_marks();
  }

  // Only 1..maxid are participants: the arrival mark -1 is a value of the
  // table too, and must not count as somebody arriving again.
  const Int id = *procid;
  if (id < 1 || id > slots) return 0;
  Int* const first = table.data();
  Int* const last = first + slots;
  Int* const slot = std::find(first, last, id);
  if (slot == last) return 0;  // already arrived
  *slot = kArrived;
  return std::all_of(first, last, [](Int v) { return v == kArrived; }) ? 1 : 0;
}

void ProcessUnLock(Int* ierror) {
  if (jobdata::processid.allocated()) clear_marks();
  *ierror = 0;
}

}  // namespace qw
