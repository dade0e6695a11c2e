/*
 * Initialize sizes the process-wide box-beam tables for the wall, flange and cell capacities
 * requested. First it releases each table that is too small for the request. It then records in
 * kept_tables the tables still allocated. AllocAll allocates the rest. The counts, loads and
 * results are then reset, and only the kept tables are zeroed over the requested extent. The
 * Allocate functions set istat to 0 and call allocate on each of their tables.
 */
#include "boxbeam/box_init.hpp"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <new>
#include <vector>

#include "boxbeam/box_data.hpp"

namespace qw {

namespace bd = boxdata;

namespace {

// The tables are never resized by the allocators; a request larger than the
// first initialisation would leave the zeroing and the host writing past them,
// so such a table is released here and allocated anew at the larger size.
template <class T, int R>
void drop_if_smaller(Allocatable<T, R>& a, Int rows, Int cols = 1) {
  if (!a.allocated()) return;
  // A rank-1 table has no columns to compare, so both counts are 1.
  const Int want_cols = R == 2 ? cols : 1;
  const Int have_cols = R == 2 ? a.extent(1) : 1;
  // A negative request counts as 0 and never releases a table. A table of 100 rows is released for
  // 150 walls and kept for 50.
  if (a.extent(0) < std::max<Int>(rows, 0) || have_cols < std::max<Int>(want_cols, 0)) a.release();
}

// Extent of t0: twice the wall capacity, which must stay a 32-bit extent.
Int flow_table_size(Int maxw) {
  // For example, maxw = 100 gives an extent of 200. The doubling is done in Long so that a request
  // past the Int range throws bad_alloc and does not wrap.
  const Long n = 2 * static_cast<Long>(std::max<Int>(maxw, 0));
  if (n > std::numeric_limits<Int>::max()) throw std::bad_alloc();
  return static_cast<Int>(n);
}

// Tables that were allocated before this initialisation: only these need
// zeroing, a fresh table is zero already (and stays untouched when large).
std::vector<const AllocatableBase*> kept_tables;

bool was_kept(const AllocatableBase& a) {
  // Tables are matched by address, so a lookup finds only the object itself.
  return std::find(kept_tables.begin(), kept_tables.end(), &a) != kept_tables.end();
}

template <class T>
void zero_first(const Allocatable<T, 1>& a, Long n) {
  if (!was_kept(a)) return;
  // Only the requested entries are zeroed, capped at the extent: a kept table of 200 rows with
  // maxw = 50 has only rows 1 to 50 cleared.
  const Long last = std::min<Long>(n, a.extent(0));
  for (Long k = 1; k <= last; ++k) a(k) = T{};
}

template <class T>
void zero_first(const Allocatable<T, 2>& a, Long rows, Long cols) {
  if (!was_kept(a)) return;
  const Long last_row = std::min<Long>(rows, a.extent(0)), last_col = std::min<Long>(cols, a.extent(1));
  for (Long j = 1; j <= last_col; ++j)
    for (Long i = 1; i <= last_row; ++i) a(i, j) = T{};
}

}  // namespace

void AllocateWallData(Int* istat, const Int* maxw) {
  *istat = 0;
  using namespace bd::wand;
  for (auto* a : {&ig1, &ig2, &it}) a->allocate(*maxw);
  for (auto* a : {&yk0, &zk0, &yklk, &zklk, &bk, &gk, &rhok, &e, &th}) a->allocate(*maxw);
}

void AllocateCapData(Int* istat, const Int* maxg) {
  *istat = 0;
  using namespace bd::gurt;
  for (auto* a : {&yi, &bi, &zi, &myi}) a->allocate(*maxg);
}

void AllocateCellData(Int* istat, const Int* maxz, const Int* maxg) {
  *istat = 0;
  bd::zelle::iak.allocate(*maxz);
  bd::zelle::ia.allocate(*maxg, *maxz);
}

void AllocateForceData(Int* istat, const Int* maxw) {
  *istat = 0;
  using namespace bd::kraft;
  nx0.allocate(*maxw);
  nxl2.allocate(*maxw);
  nxl.allocate(*maxw);
  t0.allocate(flow_table_size(*maxw));
  tl.allocate(*maxw);
  tl2.allocate(*maxw);
}

void AllocateEpigamData(Int* istat, const Int* maxw, const Int* maxg) {
  *istat = 0;
  bd::epigam::epi.allocate(*maxw, 3);
  bd::epigam::gam.allocate(*maxw, 3);
  bd::epigam::epigu.allocate(*maxg);
}

void AllocAll(Int* istat, const Int* maxw, const Int* maxg, const Int* maxz) {
  *istat = 0;
  AllocateWallData(istat, maxw);
  AllocateCapData(istat, maxg);
  AllocateCellData(istat, maxz, maxg);
  AllocateForceData(istat, maxw);
  AllocateEpigamData(istat, maxw, maxg);
}

void Initialize(const Int* nw, const Int* ng, const Int* nz) {
  // Absent sizes count as 100, as the header states.
  const Int maxw = opt(nw, 100);
  const Int maxg = opt(ng, 100);
  const Int maxz = opt(nz, 100);

  {
    using namespace bd::wand;
    for (auto* a : {&ig1, &ig2, &it}) drop_if_smaller(*a, maxw);
    for (auto* a : {&yk0, &zk0, &yklk, &zklk, &bk, &gk, &rhok, &e, &th}) drop_if_smaller(*a, maxw);
    for (auto* a : {&bd::kraft::nx0, &bd::kraft::nxl2, &bd::kraft::nxl, &bd::kraft::tl, &bd::kraft::tl2})
      drop_if_smaller(*a, maxw);
    drop_if_smaller(bd::kraft::t0, flow_table_size(maxw));
    drop_if_smaller(bd::epigam::epi, maxw, 3);
    drop_if_smaller(bd::epigam::gam, maxw, 3);
    for (auto* a : {&bd::gurt::yi, &bd::gurt::bi, &bd::gurt::zi, &bd::gurt::myi, &bd::epigam::epigu})
      drop_if_smaller(*a, maxg);
    drop_if_smaller(bd::zelle::iak, maxz);
    drop_if_smaller(bd::zelle::ia, maxg, maxz);
  }

  // The list is built after the drops, so a released table counts as fresh and is not zeroed.
  kept_tables.clear();
  {
    namespace w = bd::wand;
    namespace f = bd::kraft;
    const std::initializer_list<const AllocatableBase*> tables = {
        &w::ig1, &w::ig2, &w::it, &w::yk0, &w::zk0, &w::yklk, &w::zklk, &w::bk, &w::gk, &w::rhok, &w::th,
        &f::nx0, &f::nxl2, &f::nxl, &f::t0, &f::tl, &f::tl2, &bd::epigam::epi, &bd::epigam::gam,
        &bd::epigam::epigu, &bd::gurt::yi, &bd::gurt::zi, &bd::gurt::bi, &bd::gurt::myi, &bd::zelle::iak,
        &bd::zelle::ia};
    for (const AllocatableBase* a : tables)
      if (a->allocated()) kept_tables.push_back(a);
  }

  Int istat = 0;
  // AllocAll runs after kept_tables is filled, so the tables it allocates now are not in the list.
  AllocAll(&istat, &maxw, &maxg, &maxz);

  bd::restr::maxgu = maxg;
  bd::restr::maxwa = maxw;
  bd::restr::maxze = maxz;

  // With the counts at 0, add_flange, add_wall and add_cell number their first items 1.
  bd::gurt::ig = 0;
  bd::wand::kw = 0;
  bd::zelle::az = 0;

  {
    using namespace bd::quer;
    ys = zs = yt = zt = ymst = zmst = ymstac = zmstac = 0.0;
    bx = alpha = dyyste = dzzste = dyy = dzy = dzz = dt = m = 0.0;
    iyys = izzs = izys = itt = mxrest = 0.0;
  }
  {
    using namespace bd::spanug;
    qqx = qqy = qqz = qmx = qmy = qmz = 0.0;
  }

  // The zeroing uses the requested capacities and not the old extents, so a larger kept table
  // keeps its old contents beyond them.
  zero_first(bd::zelle::iak, maxz);
  {
    using namespace bd::wand;
    for (auto* a : {&yk0, &zk0, &yklk, &zklk, &bk, &gk, &rhok, &th}) zero_first(*a, maxw);
    for (auto* a : {&ig1, &ig2, &it}) zero_first(*a, maxw);
    using namespace bd::kraft;
    for (auto* a : {&nx0, &nxl2, &nxl, &tl2, &tl}) zero_first(*a, maxw);
    zero_first(t0, flow_table_size(maxw));
    zero_first(bd::epigam::epi, maxw, 3);
    zero_first(bd::epigam::gam, maxw, 3);
  }
  for (auto* a : {&bd::gurt::yi, &bd::gurt::zi, &bd::gurt::bi, &bd::gurt::myi, &bd::epigam::epigu})
    zero_first(*a, maxg);
  // ia is zeroed over maxg rows, one row per flange, and maxz columns, one column per cell.
  zero_first(bd::zelle::ia, maxg, maxz);
  // The list is cleared so that it does not carry into the next call.
  kept_tables.clear();
}

}  // namespace qw
