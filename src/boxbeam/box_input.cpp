/*
 * Appends flanges, walls and cells to the box-beam tables and sets the loads and report options.
 * Each add checks for room and for its inputs, writes the entry, and only then raises the count. A
 * refused item therefore leaves the count unchanged.
 */
#include "boxbeam/box_input.hpp"

#include <algorithm>
#include <cstring>

#include "boxbeam/box_check.hpp"
#include "boxbeam/box_data.hpp"
#include "core/abort.hpp"

namespace qw::box {

namespace bd = boxdata;

namespace {

void need_room(const AllocatableBase& table, Int index, const char* what) {
  // Room is judged by a single table (yi, yk0 or iak); the others in its group are allocated at
  // the same capacity by Initialize.
  if (!table.allocated() || index > table.extent(0))
    throw Abort(std::string("Box-beam tables are full: no room for ") + what + ".");
}

void set_text(char* field, std::size_t length, const std::string& value) {
  // The field is blank-filled and fixed-length, with no terminating zero; a value longer than the
  // field is cut at its length.
  std::memset(field, ' ', length);
  std::memcpy(field, value.data(), std::min(length, value.size()));
}

}  // namespace

Int add_flange(Real y, Real z, Real b, Real mu) {
  const Int i = bd::gurt::ig + 1;
  need_room(bd::gurt::yi, i, "another flange");
  bd::gurt::yi(i) = y;
  bd::gurt::zi(i) = z;
  bd::gurt::bi(i) = b;
  bd::gurt::myi(i) = mu;
  bd::gurt::ig = i;
  return i;
}

Int add_wall(Int g1, Int g2, Real bk, Real gk, Real rho, Int type) {
  using namespace bd::wand;
  const Int k = kw + 1;
  need_room(yk0, k, "another wall");
  // Both flanges must already exist, because the wall copies their positions now. A flange changed
  // later does not move the wall.
  for (Int flange : {g1, g2}) need_flange("wall " + std::to_string(k) + " joins", flange);
  ig1(k) = g1;
  ig2(k) = g2;
  it(k) = type;
  yk0(k) = bd::gurt::yi(g1);
  zk0(k) = bd::gurt::zi(g1);
  yklk(k) = bd::gurt::yi(g2);
  zklk(k) = bd::gurt::zi(g2);
  bd::wand::bk(k) = bk;
  bd::wand::gk(k) = gk;
  rhok(k) = rho;
  kw = k;
  return k;
}

Int add_cell(std::initializer_list<Int> flanges) {
  const Int c = bd::zelle::az + 1;
  need_room(bd::zelle::iak, c, "another cell");
  // The listed flanges are not checked against ig here; check_section_records does that before an
  // analysis.
  if (static_cast<Int>(flanges.size()) > bd::zelle::ia.extent(0))
    throw Abort("Box-beam tables are full: no room for the cell's flanges.");
  Int j = 0;
  for (Int f : flanges) bd::zelle::ia(++j, c) = f;
  bd::zelle::iak(c) = j;
  bd::zelle::az = c;
  return c;
}

void set_loads(Real qx, Real qy, Real qz, Real mx, Real my, Real mz) {
  using namespace bd::spanug;
  qqx = qx;
  qqy = qy;
  qqz = qz;
  qmx = mx;
  qmy = my;
  qmz = mz;
}

void set_reports(bool druck, bool exdru, Int klog, const std::string& section_file,
                 const std::string& trace_file) {
  bd::steuer::druck = druck ? 1 : 0;
  bd::steuer::exdru = exdru ? 1 : 0;
  bd::steuer::klog = klog;
  set_text(bd::path::csinfopath, sizeof bd::path::csinfopath, section_file);
  set_text(bd::path::vbinfopath, sizeof bd::path::vbinfopath, trace_file);
}

}  // namespace qw::box
