// Sizing and initialisation of the box-beam records.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "boxbeam/box_data.hpp"
#include "boxbeam/box_init.hpp"
#include "boxbeam/box_input.hpp"

namespace {

namespace bd = qw::boxdata;
using qw::Int;

// Back to the load state of the tables: nothing allocated.
void release_all() {
  using namespace bd;
  // Releases every table that Initialize sizes, so a test can start from tables that are not
  // allocated.
  for (qw::AllocatableBase* a :
       std::initializer_list<qw::AllocatableBase*>{&gurt::yi, &gurt::bi, &gurt::zi, &gurt::myi, &wand::ig1, &wand::ig2,
                                                   &wand::it, &wand::yk0, &wand::zk0, &wand::yklk, &wand::zklk, &wand::bk,
                                                   &wand::gk, &wand::rhok, &wand::e, &wand::th, &zelle::iak, &zelle::ia,
                                                   &kraft::nx0, &kraft::nxl2, &kraft::nxl, &kraft::t0, &kraft::tl,
                                                   &kraft::tl2, &epigam::epi, &epigam::gam, &epigam::epigu})
    a->release();
}

TEST(BoxInitialize, AbsentSizesGiveCapacitiesOf100AndZeroResults) {
  release_all();
  qw::Initialize(nullptr, nullptr, nullptr);
  qw::box::set_reports(true, true, 9, "a.txt", "b.txt");
  qw::box::add_flange(1, 2, 3, 4);
  bd::quer::dt = 5.0;
  bd::quer::mxrest = 5.0;
  bd::spanug::qqz = 6.0;
  // t0 has two entries per wall, so 200 is its last entry at the default of 100 walls; ia is 100
  // by 100.
  bd::kraft::t0(200) = 1.0;
  bd::zelle::ia(100, 100) = 3;

  // A call with no sizes sets the capacities back to 100 and zeroes the section, the results and
  // the tables, but leaves the settings that set_reports wrote.
  qw::Initialize(nullptr, nullptr, nullptr);
  EXPECT_EQ(bd::restr::maxgu, 100);
  EXPECT_EQ(bd::restr::maxwa, 100);
  EXPECT_EQ(bd::restr::maxze, 100);
  EXPECT_EQ(bd::wand::bk.extent(0), 100);
  EXPECT_EQ(bd::kraft::t0.extent(0), 200);
  EXPECT_EQ(bd::zelle::ia.extent(0), 100);
  EXPECT_EQ(bd::zelle::ia.extent(1), 100);
  EXPECT_EQ(bd::epigam::epi.extent(1), 3);
  EXPECT_EQ(bd::gurt::ig, 0);
  EXPECT_EQ(bd::gurt::yi(1), 0.0);
  EXPECT_EQ(bd::quer::dt, 0.0);
  EXPECT_EQ(bd::quer::mxrest, 0.0);
  EXPECT_EQ(bd::spanug::qqz, 0.0);
  EXPECT_EQ(bd::kraft::t0(200), 0.0);
  EXPECT_EQ(bd::zelle::ia(100, 100), 0);
  // The report control is the host's and is kept.
  EXPECT_EQ(bd::steuer::klog, 9);
  EXPECT_EQ(bd::steuer::druck, 1);
  EXPECT_EQ(bd::steuer::exdru, 1);
  // The path is stored padded with blanks, so its first six characters are the name followed by a
  // blank.
  EXPECT_EQ(std::strncmp(bd::path::csinfopath, "a.txt ", 6), 0);
}

TEST(BoxInitialize, LargerRequestGrowsTheTablesSmallerKeepsThem) {
  const Int small = 5, big = 150, cells = 2;
  // maxwa takes the request even when the tables are larger than it.
  qw::Initialize(&small, &small, &cells);  // tables may already be larger: they are kept
  const Int kept = bd::wand::bk.extent(0);
  EXPECT_GE(kept, small);
  EXPECT_EQ(bd::restr::maxwa, small);

  qw::Initialize(&big, &big, &big);
  EXPECT_GE(bd::wand::bk.extent(0), big);
  // t0 needs two entries per wall, so it grows to at least 2 x 150.
  EXPECT_GE(bd::kraft::t0.extent(0), 2 * big);
  EXPECT_GE(bd::epigam::epi.extent(0), big);
  EXPECT_GE(bd::zelle::ia.extent(0), big);
  EXPECT_GE(bd::zelle::ia.extent(1), big);
  bd::zelle::ia(big, big) = 1;
  bd::wand::gk(big) = 2.0;
  // Repeating the same request keeps the table sizes but zeroes what was written since, down to
  // the last index.
  qw::Initialize(&big, &big, &big);
  EXPECT_EQ(bd::zelle::ia(big, big), 0);
  EXPECT_EQ(bd::wand::gk(big), 0.0);
  EXPECT_EQ(bd::restr::maxze, big);
}

TEST(BoxInitialize, NegativeSizesGiveEmptyTables) {
  const Int none = -3;
  // Released first, so the call below has to allocate the table itself.
  bd::wand::bk.release();
  // Only the wall count is negative: maxwa keeps -3 as given, and the table is still allocated
  // with an extent that is not negative.
  qw::Initialize(&none, nullptr, nullptr);
  EXPECT_TRUE(bd::wand::bk.allocated());
  EXPECT_GE(bd::wand::bk.extent(0), 0);
  EXPECT_EQ(bd::restr::maxwa, -3);
  qw::Initialize(nullptr, nullptr, nullptr);
  EXPECT_EQ(bd::wand::bk.extent(0), 100);
}

// Unlike Initialize, AllocAll leaves tables that are already allocated as they are, values
// included, and sets istat to 0.
TEST(BoxAllocate, KeepsAllocatedTablesAndReportsZero) {
  qw::Initialize(nullptr, nullptr, nullptr);
  bd::wand::gk(3) = 4.0;
  const Int before = bd::wand::gk.extent(0);
  Int istat = 7;
  const Int w = 10, g = 10, z = 10;
  qw::AllocAll(&istat, &w, &g, &z);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(bd::wand::gk.extent(0), before);
  EXPECT_EQ(bd::wand::gk(3), 4.0);
}

}  // namespace
