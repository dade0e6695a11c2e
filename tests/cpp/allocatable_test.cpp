/*
 * Checks qw::Allocatable. Indices run from 1 to each extent. A resize to the same extents keeps
 * the storage and its values. A zero first extent leaves the array unallocated. A StorageBlock
 * that is retained keeps its memory after the array releases it.
 */
#include <gtest/gtest.h>

#include "core/allocatable.hpp"

using qw::Int;

TEST(Allocatable, ResizeKeepsStorageForEqualExtents) {
  qw::Allocatable<double, 2> a;
  Int req[2] = {2, 3};
  a.resize(req);
  ASSERT_TRUE(a.allocated());
  double* first = a.data();
  a(2, 3) = 5.0;
  Int same[2] = {2, 3};
  a.resize(same);
  EXPECT_EQ(a.data(), first);
  EXPECT_EQ(a(2, 3), 5.0);
  Int other[2] = {3, 3};
  a.resize(other);
  EXPECT_EQ(a.extent(0), 3);
  EXPECT_EQ(a(3, 3), 0.0);
  a.release();  // the records' arrays have no destructor: they live as long as the process
}

TEST(Allocatable, ZeroFirstExtentStaysUnallocatedButZeroExtentsStayAllocated) {
  qw::Allocatable<Int, 2> a;
  Int req[2] = {0, 4};
  a.resize(req);
  EXPECT_FALSE(a.allocated());
  Int req2[2] = {4, 0};
  a.resize(req2);
  ASSERT_TRUE(a.allocated());
  EXPECT_EQ(a.size(), 0u);
  // Negative requested extents leave the array as it is and write its current extents, 4 and 0,
  // back into the request.
  Int none[2] = {-1, -1};
  a.resize(none);
  EXPECT_TRUE(a.allocated());
  EXPECT_EQ(none[0], 4);
  EXPECT_EQ(none[1], 0);
  a.release();
}

TEST(Allocatable, StorageOutlivesReleaseWhileReferenced) {
  qw::Allocatable<double, 1> a;
  a.allocate(4);
  qw::StorageBlock* block = a.block();
  block->retain();
  a.release();
  EXPECT_FALSE(a.allocated());
  reinterpret_cast<double*>(block->data)[3] = 1.0;  // still ours
  block->release();
}
