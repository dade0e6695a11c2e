// Library callers pass absent optional arguments as null pointers, which the
// Python face never does.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "core/records/work_lists.hpp"
#include "core/work_lists.hpp"

using qw::Int;
using qw::Real;

TEST(WorkLists, AbsentOptionalsTakeTheDefaults) {
  const Int list = 2, unique = 1, integers = 0;
  Int iresult = -7;
  for (Int v : {11, 12, 11}) qw::iAppendScalar2List(&list, &v, &unique, &iresult, nullptr, nullptr);
  EXPECT_EQ(iresult, 0);
  EXPECT_EQ(qw::listhandling::dynintlist2.size(), static_cast<std::size_t>(qw::kListStep));
  EXPECT_EQ(qw::GetSizeOfList(&list, &integers, nullptr, nullptr, nullptr), 2);

  Int ierror = -7;
  const Int le = 3;
  qw::AllocateList(&list, &integers, &le, &ierror, nullptr, nullptr, nullptr);
  EXPECT_EQ(ierror, qw::kListExists);
  EXPECT_EQ(qw::listhandling::dynintlist2(1), qw::kIntFill);
  qw::DeallocateList(&list, &integers, &ierror);
  EXPECT_EQ(ierror, 0);
}

// What first_equal knows stays true only while the entries change through the
// list's own members: no write access through the index, data() or the array
// base (whose reallocate and resize would pass by the list).
using RealList = qw::WorkList<Real>;
static_assert(!std::is_assignable_v<decltype(std::declval<RealList&>()(1)), Real>);
static_assert(std::is_same_v<decltype(std::declval<RealList&>().data()), const Real*>);
static_assert(!std::is_convertible_v<RealList*, qw::AllocatableBase*>);

TEST(WorkLists, GrowKeepsEntriesAndFillsTheRest) {
  qw::WorkList<Real> list;
  list.grow(2, -1.0);
  list.store(1, 4.0);
  list.grow(5, 9.0);
  ASSERT_EQ(list.extent(0), 5);
  EXPECT_EQ(list(1), 4.0);
  EXPECT_EQ(list(2), -1.0);
  EXPECT_EQ(list(5), 9.0);
  list.grow(1, 0.0);  // never shrinks
  EXPECT_EQ(list.extent(0), 5);
  list.release();
}
