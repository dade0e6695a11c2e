#include "boxbeam/box_check.hpp"

#include <string>

#include "boxbeam/box_data.hpp"
#include "core/abort.hpp"

namespace qw::box {

namespace {

[[noreturn]] void fail(const std::string& what) {
  throw Abort("Box-beam section records are not usable: " + what + ".");
}

void need(const AllocatableBase& a, Int rows, const char* name, Int cols = 0) {
  if (rows <= 0 && cols <= 0) return;
  if (!a.allocated() || a.extent(0) < rows || (cols > 0 && a.extent(1) < cols))
    fail(std::string("table ") + name + " is smaller than the counts");
}

}  // namespace

void check_section_records() {
  namespace bd = boxdata;
  const Int kw = bd::wand::kw, ig = bd::gurt::ig, az = bd::zelle::az;
  if (kw < 1) fail("no walls defined (kw < 1)");
  if (ig < 0 || az < 0) fail("negative flange or cell count");
  if (static_cast<long long>(kw) != static_cast<long long>(ig) + az - 1)
    fail("the wall count must equal flanges + cells - 1");

  using namespace bd::wand;
  for (const auto* a : {&yk0, &zk0, &yklk, &zklk, &bk, &gk, &rhok}) need(*a, kw, "of walls");
  need(ig1, kw, "ig1");
  need(ig2, kw, "ig2");
  need(it, kw, "it");
  using namespace bd::kraft;
  for (const auto* a : {&nx0, &nxl2, &nxl, &tl, &tl2}) need(*a, kw, "of wall flows");
  need(t0, kw + 1, "t0");
  need(bd::epigam::epi, kw, "epi", 3);
  need(bd::epigam::gam, kw, "gam", 3);
  for (const auto* a : {&bd::gurt::yi, &bd::gurt::zi, &bd::gurt::bi, &bd::gurt::myi, &bd::epigam::epigu})
    need(*a, ig, "of flanges");
  need(bd::zelle::iak, az, "iak");

  for (Int k = 1; k <= kw; ++k)
    if (ig1(k) < 1 || ig1(k) > ig || ig2(k) < 1 || ig2(k) > ig)
      fail("wall " + std::to_string(k) + " joins a flange outside 1..ig");
  for (Int c = 1; c <= az; ++c) {
    const Int n = bd::zelle::iak(c);
    if (n < 0) fail("cell " + std::to_string(c) + " has a negative flange count");
    need(bd::zelle::ia, n, "ia", az);
    for (Int j = 1; j <= n; ++j)
      if (bd::zelle::ia(j, c) < 1 || bd::zelle::ia(j, c) > ig)
        fail("cell " + std::to_string(c) + " lists a flange outside 1..ig");
  }
}

}  // namespace qw::box
