// How a native host fills a box-beam section and reads its results. The
// Python module offers only box_initialize and box_getxsection; the section
// itself (flanges, walls, cells, loads) and the results live in records that
// only native code reaches. The README quotes this example.
#include <gtest/gtest.h>

#include "boxbeam/box_data.hpp"
#include "boxbeam/box_input.hpp"
#include "boxbeam/box_main.hpp"

namespace {

using qw::Real;

TEST(BoxBeamExample, FillASectionAndReadItsResults) {
  // Size and zero the records (capacities 100 walls, flanges and cells).
  qw::Box_Initialize(nullptr, nullptr, nullptr);
  qw::box::set_reports(false, false, 7, "", "");  // no report files

  // A single-cell box 4 wide and 2 high: corner flanges (EA 3, mass 0.5),
  // walls with E t = 1.5, G t = 2 and mass 0.25 per area, one closed cell.
  const Real b = 4.0, h = 2.0, ea = 3.0, et = 1.5, gt = 2.0;
  qw::box::add_flange(0, 0, ea, 0.5);
  qw::box::add_flange(b, 0, ea, 0.5);
  qw::box::add_flange(b, h, ea, 0.5);
  qw::box::add_flange(0, h, ea, 0.5);
  for (int k = 1; k <= 4; ++k) qw::box::add_wall(k, k % 4 + 1, et, gt, 0.25);
  qw::box::add_cell({1, 2, 3, 4});
  // A torque of 7 about the beam axis.
  const Real torque = 7.0;
  qw::box::set_loads(0, 0, 0, torque, 0, 0);

  qw::Box_GetXSection();  // the entry behind boxbeamio.box_getxsection

  namespace quer = qw::boxdata::quer;
  namespace kraft = qw::boxdata::kraft;
  // Axial stiffness: flanges plus walls; centre of stiffness at the middle.
  EXPECT_NEAR(quer::bx, 4 * ea + et * 2 * (b + h), 1e-12);
  EXPECT_NEAR(quer::ys, b / 2, 1e-12);
  EXPECT_NEAR(quer::zs, h / 2, 1e-12);
  // Torsional stiffness and shear flow of a thin-walled closed cell:
  // GJ = (2 A)^2 / sum(L / G t) and q = T / (2 A) in every wall.
  const Real area2 = 2 * b * h;
  const Real gj = area2 * area2 / (2 * (b + h) / gt);
  EXPECT_NEAR(quer::dt, gj, 1e-12 * gj);
  for (int k = 1; k <= 4; ++k) EXPECT_NEAR(kraft::tl2(k), torque / area2, 1e-12) << "wall " << k;
  EXPECT_NEAR(kraft::t0(5), torque / gj, 1e-12);  // twist rate, after the wall entries
}

}  // namespace
