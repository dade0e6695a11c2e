/*
 * Checks the box-beam records in two stages before an analysis. check_section_records checks the
 * counts, that each table is large enough for them, and that each flange named by a wall or a cell
 * lies in 1..ig. check_section_values then checks that the numbers describe a section that can be
 * analysed. It reads entries by index and so depends on the first stage having passed. A failure
 * in the first stage goes through refuse_records, which only throws. A failure in the second goes
 * through refuse_section, which writes out the reports before it throws.
 */
#include "boxbeam/box_check.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

#include "boxbeam/box_circuit.hpp"
#include "boxbeam/box_data.hpp"
#include "boxbeam/box_report.hpp"
#include "core/abort.hpp"

namespace qw::box {

namespace {

// Requires at least `rows` rows, and at least `cols` columns when cols > 0. A count of 0 with no
// columns asks for nothing, so a table for an empty item list may be unallocated: with az = 0, iak
// need not exist.
void need(const AllocatableBase& a, Int rows, const char* name, Int cols = 0) {
  if (rows <= 0 && cols <= 0) return;
  if (!a.allocated() || a.extent(0) < rows || (cols > 0 && a.extent(1) < cols))
    refuse_records(std::string("table ") + name + " is smaller than the counts");
}

// A cell whose twice signed area is below this share of its squared
// perimeter encloses nothing but rounding (a circuit on one line).
constexpr Real kNoArea = 1e-12;

// Refuses a stiffness or mass that is not finite or is negative.
void need_physical(Real value, const std::string& item, const char* what) {
  // NaN fails isfinite, so NaN is refused here; a NaN would never satisfy the comparison with 0
  // below.
  if (!std::isfinite(value)) refuse_section(item + " has a non-finite " + what);
  if (value < 0.0) refuse_section(item + " has a negative " + what);
}

void check_loads() {
  using namespace boxdata::spanug;
  const Real loads[6] = {qqx, qqy, qqz, qmx, qmy, qmz};
  const char* names[6] = {"QX", "QY", "QZ", "MX", "MY", "MZ"};
  for (int j = 0; j < 6; ++j)
    if (!std::isfinite(loads[j])) refuse_section(std::string("the load ") + names[j] + " is not finite");
}

void check_flanges() {
  using namespace boxdata::gurt;
  for (Int i = 1; i <= ig; ++i) {
    const std::string item = "flange " + std::to_string(i);
    if (!std::isfinite(yi(i)) || !std::isfinite(zi(i))) refuse_section(item + " has a non-finite position");
    need_physical(bi(i), item, "axial stiffness (bi)");
    need_physical(myi(i), item, "mass per length (myi)");
  }
}

void check_walls() {
  using namespace boxdata::wand;
  for (Int k = 1; k <= kw; ++k) {
    const std::string item = "wall " + std::to_string(k);
    for (Real v : {yk0(k), zk0(k), yklk(k), zklk(k)})
      if (!std::isfinite(v)) refuse_section(item + " has a non-finite end point");
    need_physical(bk(k), item, "axial stiffness (bk)");
    need_physical(gk(k), item, "shear stiffness (gk)");
    need_physical(rhok(k), item, "mass per area (rhok)");
    const Real dy = yklk(k) - yk0(k), dz = zklk(k) - zk0(k);
    // The test is exact: only walls whose end points coincide are refused, and a very short wall
    // passes.
    if (dz * dz + dy * dy == 0.0)  // the length as the analysis takes it
      refuse_section(item + " has zero length: its end points coincide (flanges " + std::to_string(ig1(k)) +
                     " and " + std::to_string(ig2(k)) + ")");
  }
}

// With no stiffness below 0 the section has none only when every part has none.
void check_axial_stiffness() {
  using boxdata::gurt::bi, boxdata::wand::bk;
  // check_flanges and check_walls have already refused negatives, so any non-zero value found here
  // is positive and the section has stiffness.
  for (Int i = 1; i <= boxdata::gurt::ig; ++i)
    if (bi(i) != 0.0) return;
  for (Int k = 1; k <= boxdata::wand::kw; ++k)
    if (bk(k) != 0.0) return;
  refuse_section("no flange or wall has axial stiffness (every bi and bk is 0)");
}

// A cell's compatibility equation takes L/gk of each wall of its circuit and
// its torque twice the area it encloses: both must exist.
void check_cells() {
  using namespace boxdata::wand;
  using boxdata::zelle::ia, boxdata::zelle::iak;
  for (Int cl = 1; cl <= boxdata::zelle::az; ++cl) {
    const std::string cell = "cell " + std::to_string(cl);
    const Int n = iak(cl);
    // Fewer than three flanges cannot enclose an area, and this covers n = 0 from an empty
    // circuit.
    if (n < 3) refuse_section(cell + " has " + std::to_string(n) + " flanges; a cell needs at least 3");
    // Twice the signed area about the circuit's first flange, from the walls
    // as the analysis takes them; a missing wall is reported by the analysis.
    const Real y1 = boxdata::gurt::yi(ia(1, cl)), z1 = boxdata::gurt::zi(ia(1, cl));
    Real area2 = 0.0, perimeter = 0.0;
    bool complete = true;
    for (Int j = 1; j <= n; ++j) {
      // The circuit closes on itself: for n = 4 with flanges 1,2,3,4 the pairs taken are (1,2),
      // (2,3), (3,4) and (4,1).
      const Int wall = circuit_wall(ia(j, cl), ia(j == n ? 1 : j + 1, cl));
      if (wall == 0) {
        // The area of an incomplete circuit is meaningless, so the area test below is skipped for
        // it.
        complete = false;
        continue;
      }
      const Int k = std::abs(wall);
      if (gk(k) == 0.0)
        refuse_section("wall " + std::to_string(k) + " of " + cell +
                       (bk(k) == 0.0 ? " has no thickness (bk = gk = 0)" : " has no shear stiffness (gk = 0)"));
      const Real dy = yklk(k) - yk0(k), dz = zklk(k) - zk0(k);
      // Each wall adds the cross product of its direction with the vector from the first flange to
      // its start, negated when it runs against the circuit. For the unit square
      // (0,0),(1,0),(1,1),(0,1) the four walls add 0, 1, 1 and 0, giving area2 = 2, twice the
      // area.
      area2 += (wall > 0 ? 1.0 : -1.0) * (dz * (yk0(k) - y1) - dy * (zk0(k) - z1));
      perimeter += std::hypot(dy, dz);
    }
    // The bound scales with the square of the perimeter, so the test does not depend on units. A
    // perimeter of 4 gives a bound of 1.6e-11.
    if (complete && std::abs(area2) <= kNoArea * perimeter * perimeter) refuse_section(cell + " encloses no area");
  }
}

}  // namespace

void refuse_records(const std::string& what) {
  throw Abort("Box-beam section records are not usable: " + what + ".");
}

void need_flange(const std::string& item, Int flange) {
  const Int ig = boxdata::gurt::ig;
  if (flange >= 1 && flange <= ig) return;
  const std::string given = ig < 1    ? "no flange is given"
                            : ig == 1 ? "only flange 1 is given"
                                      : "only flanges 1 to " + std::to_string(ig) + " are given";
  refuse_records(item + " flange " + std::to_string(flange) + ", but " + given);
}

// Unlike refuse_records, this writes out the reports before throwing, so the report written so far
// reaches its file.
void refuse_section(const std::string& what) {
  flush_reports();
  throw Abort("Box-beam section cannot be analysed: " + what + ".");
}

// The order matters: check_axial_stiffness relies on check_flanges and check_walls having already
// refused negative stiffnesses.
void check_section_values() {
  check_loads();
  check_flanges();
  check_walls();
  check_axial_stiffness();
  check_cells();
}

void check_section_records() {
  namespace bd = boxdata;
  const Int kw = bd::wand::kw, ig = bd::gurt::ig, az = bd::zelle::az;
  if (kw < 1) refuse_records("no walls defined (kw < 1)");
  if (ig < 0 || az < 0) refuse_records("negative flange or cell count");
  // The sums are done in long long so that ig + az cannot overflow Int. A single closed cell of 4
  // flanges needs 4 walls; an open section of 3 flanges and no cells needs 2.
  if (static_cast<long long>(kw) != static_cast<long long>(ig) + az - 1)
    refuse_records("the wall count must equal flanges + cells - 1");

  using namespace bd::wand;
  for (const auto* a : {&yk0, &zk0, &yklk, &zklk, &bk, &gk, &rhok}) need(*a, kw, "of walls");
  need(ig1, kw, "ig1");
  need(ig2, kw, "ig2");
  need(it, kw, "it");
  using namespace bd::kraft;
  for (const auto* a : {&nx0, &nxl2, &nxl, &tl, &tl2}) need(*a, kw, "of wall flows");
  // t0 holds one flow per wall plus the twist rate at kw + 1, so it needs kw + 1 entries.
  need(t0, kw + 1, "t0");
  // Each wall has three strain values, so epi and gam need 3 columns.
  need(bd::epigam::epi, kw, "epi", 3);
  need(bd::epigam::gam, kw, "gam", 3);
  for (const auto* a : {&bd::gurt::yi, &bd::gurt::zi, &bd::gurt::bi, &bd::gurt::myi, &bd::epigam::epigu})
    need(*a, ig, "of flanges");
  need(bd::zelle::iak, az, "iak");

  for (Int k = 1; k <= kw; ++k)
    for (Int flange : {ig1(k), ig2(k)}) need_flange("wall " + std::to_string(k) + " joins", flange);
  for (Int c = 1; c <= az; ++c) {
    const Int n = bd::zelle::iak(c);
    // A negative count is refused before it is used as a required extent in need.
    if (n < 0) refuse_records("cell " + std::to_string(c) + " has a negative flange count");
    // This is checked cell by cell because the rows needed depend on iak(c); every cell's column
    // must hold its n entries.
    need(bd::zelle::ia, n, "ia", az);
    for (Int j = 1; j <= n; ++j) need_flange("cell " + std::to_string(c) + " lists", bd::zelle::ia(j, c));
  }
}

}  // namespace qw::box
