// One section's part of a per-ply table of the shared records, indexed
// (value, ply, section) or (ply, section), read where it lies: a row, ply or
// section that the table does not hold (or a table not allocated) reads as
// the fill value. Nothing is copied, so a reader sees every write to the
// table at once, the host's writes through an array it holds included, and
// its cost does not depend on how many sections or plies the table has.
#pragma once

#include <cstddef>

#include "core/allocatable.hpp"
#include "core/native.hpp"

namespace qw {

class SectionBlock {
 public:
  // Section `section` of table(value, ply, section).
  SectionBlock(const Allocatable<Real, 3>& table, Int section, Real fill) : fill_(fill) {
    if (!table.allocated() || section < 1 || section > table.extent(2)) return;
    rows_ = table.extent(0);
    plies_ = table.extent(1);
    stride_ = rows_;
    first_ = table.data() + static_cast<std::ptrdiff_t>(section - 1) * rows_ * plies_;
  }

  // Section `section` of table(ply, section): one row per ply.
  SectionBlock(const Allocatable<Real, 2>& table, Int section, Real fill) : fill_(fill) {
    if (!table.allocated() || section < 1 || section > table.extent(1)) return;
    rows_ = 1;
    plies_ = table.extent(0);
    stride_ = 1;
    first_ = table.data() + static_cast<std::ptrdiff_t>(section - 1) * plies_;
  }

  // A block of `rows` values per ply for `plies` plies lying at `first`, every value held.
  SectionBlock(const Real* first, Int rows, Int plies) : first_(first), stride_(rows), rows_(rows), plies_(plies) {}

  Real operator()(Int row, Int ply) const {
    return row >= 1 && row <= rows_ && ply >= 1 && ply <= plies_ ? first_[(ply - 1) * stride_ + (row - 1)] : fill_;
  }

  // Rows 1..n of ply `ply` into out(n).
  void column(Real* out, Int n, Int ply) const {
    for (Int i = 1; i <= n; ++i) out[i - 1] = (*this)(i, ply);
  }

  // Rows 1..n of plies 1..nplies into the column-major block out(n, nplies).
  void copy(Real* out, Int n, Int nplies) const {
    for (Int k = 1; k <= nplies; ++k) column(out + static_cast<std::ptrdiff_t>(k - 1) * n, n, k);
  }

  // The values the table holds for ply `ply`, in place, and how many there
  // are (none for a ply or section it does not hold).
  const Real* held(Int ply) const {
    return ply >= 1 && ply <= plies_ && first_ ? first_ + (ply - 1) * stride_ : nullptr;
  }
  Int rows_held(Int ply) const { return held(ply) ? rows_ : 0; }

 private:
  const Real* first_ = nullptr;
  Long stride_ = 0;
  Int rows_ = 0, plies_ = 0;
  Real fill_ = 0.0;
};

}  // namespace qw
