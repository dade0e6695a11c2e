// Box-beam records that name a flange never given: a wall added between
// flanges that do not exist is refused when it is added, a cell whose circuit
// lists one when the section is analysed; both messages name the wall or
// cell, the flange, and the flanges there are.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "boxbeam/box_data.hpp"
#include "boxbeam/box_input.hpp"
#include "boxbeam/box_main.hpp"
#include "core/abort.hpp"

namespace {

namespace bd = qw::boxdata;
using qw::Int;
using qw::Real;
using qw::box::add_cell;
using qw::box::add_flange;
using qw::box::add_wall;

const std::string kNotUsable = "Box-beam section records are not usable: ";

void fresh_records() {
  qw::Box_Initialize(nullptr, nullptr, nullptr);
  qw::box::set_reports(false, false, 7, "", "");
}

// The corners of a 200 x 100 box, counter-clockwise from the origin.
void flanges(int count) {
  const Real y[4] = {0, 200, 200, 0}, z[4] = {0, 0, 100, 100};
  for (int i = 0; i < count; ++i) add_flange(y[i], z[i], 3.0, 0.5);
}

// The message of the Abort that `action` throws ("" when it throws none).
std::string refusal(const std::function<void()>& action) {
  try {
    action();
  } catch (const qw::Abort& e) {
    return e.what();
  }
  return "";
}

struct WallCase {
  const char* name;
  int flanges;  // flanges given before the wall
  Int g1, g2;
  const char* message;  // after "Box-beam section records are not usable: "
};
void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

const WallCase kWalls[] = {
    {"SecondFlangeBeyondTheLast", 4, 4, 7, "wall 4 joins flange 7, but only flanges 1 to 4 are given."},
    {"FirstFlangeBeyondTheLast", 4, 5, 1, "wall 4 joins flange 5, but only flanges 1 to 4 are given."},
    {"FlangeZero", 4, 0, 1, "wall 4 joins flange 0, but only flanges 1 to 4 are given."},
    {"NegativeFlange", 4, 2, -3, "wall 4 joins flange -3, but only flanges 1 to 4 are given."},
    {"OneFlangeGiven", 1, 1, 2, "wall 1 joins flange 2, but only flange 1 is given."},
    {"NoFlangeGiven", 0, 1, 2, "wall 1 joins flange 1, but no flange is given."},
};

class BoxWallToAMissingFlange : public ::testing::TestWithParam<WallCase> {};

// The wall is not added: the walls before it stay as they were.
TEST_P(BoxWallToAMissingFlange, IsRefusedNamingWallFlangeAndTheFlangesGiven) {
  const WallCase& c = GetParam();
  fresh_records();
  flanges(c.flanges);
  const Int before = c.flanges == 4 ? 3 : 0;
  for (Int k = 1; k <= before; ++k) add_wall(k, k + 1, 1.5, 2.0, 0.25);
  EXPECT_EQ(refusal([&] { add_wall(c.g1, c.g2, 1.5, 2.0, 0.25); }), kNotUsable + c.message);
  EXPECT_EQ(bd::wand::kw, before);
  EXPECT_EQ(bd::wand::ig1(before + 1), 0);
  EXPECT_EQ(bd::wand::ig2(before + 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Walls, BoxWallToAMissingFlange, ::testing::ValuesIn(kWalls),
                         [](const auto& info) { return std::string(info.param.name); });

// A host that fills the wall tables itself meets the same message when the
// section is analysed.
TEST(BoxRecordsNamingAMissingFlange, AWallWrittenIntoTheTablesIsRefusedByTheAnalysis) {
  fresh_records();
  flanges(4);
  for (Int k = 1; k <= 4; ++k) add_wall(k, k % 4 + 1, 1.5, 2.0, 0.25);
  add_cell({1, 2, 3, 4});
  bd::wand::ig2(2) = 9;
  bd::quer::dt = 42.0;
  EXPECT_EQ(refusal(qw::Box_GetXSection), kNotUsable + "wall 2 joins flange 9, but only flanges 1 to 4 are given.");
  EXPECT_EQ(bd::quer::dt, 42.0);
}

// A cell may list its flanges before they are added; its circuit is checked
// when the section is analysed, before anything is computed.
TEST(BoxRecordsNamingAMissingFlange, ACellListingAFlangeNeverGivenIsRefusedByTheAnalysis) {
  fresh_records();
  flanges(4);
  for (Int k = 1; k <= 4; ++k) add_wall(k, k % 4 + 1, 1.5, 2.0, 0.25);
  add_cell({1, 2, 3, 7});
  bd::quer::dt = bd::quer::bx = 42.0;
  EXPECT_EQ(refusal(qw::Box_GetXSection), kNotUsable + "cell 1 lists flange 7, but only flanges 1 to 4 are given.");
  EXPECT_EQ(bd::quer::dt, 42.0);
  EXPECT_EQ(bd::quer::bx, 42.0);

  // The same box with the circuit's typo mended is analysed.
  bd::zelle::ia(4, 1) = 4;
  EXPECT_EQ(refusal(qw::Box_GetXSection), "");
  EXPECT_GT(bd::quer::dt, 0.0);
}

}  // namespace
