#include <gtest/gtest.h>

#include <map>
#include <random>

#include "core/allocatable.hpp"
#include "core/label_hash.hpp"
#include "core/storage_watch.hpp"

using qw::Int;

// An array lent to the host, written through it or not, and given back.
TEST(StorageWatch, SeesEveryWayTheHostCanWriteTheBlock) {
  qw::Allocatable<Int, 1> a;
  a.allocate(4);
  qw::StorageWatch w;
  w.watch(a);
  EXPECT_TRUE(w.holds(a));
  qw::StorageBlock* b = a.block();

  b->lend();                 // an array out, nothing written: no copy was taken at the watch
  EXPECT_FALSE(w.holds(a));
  w.watch(a);                // watched while lent: compared with its copy
  EXPECT_TRUE(w.holds(a));
  a(2) = 7;                  // written through the lent array
  EXPECT_FALSE(w.holds(a));
  w.watch(a);
  b->give_back();
  EXPECT_TRUE(w.holds(a));   // the copy still equal: the stamp tells again
  EXPECT_TRUE(w.holds(a));

  b->touch();                // an assignment into the record
  EXPECT_FALSE(w.holds(a));
  w.watch(a);
  a.reallocate(4);           // another block, whatever its contents
  EXPECT_FALSE(w.holds(a));
  a.release();
  w.watch(a);
  EXPECT_TRUE(w.holds(a));   // unallocated then and now
  a.allocate(4);
  EXPECT_FALSE(w.holds(a));
  w.clear();
  EXPECT_FALSE(w.holds(a));
  a.release();
}

TEST(StorageWatch, KeepsItsBlockAlive) {
  qw::Allocatable<Int, 1> a;
  a.allocate(3);
  qw::StorageWatch w;
  w.watch(a);
  qw::StorageBlock* old = a.block();
  a.release();
  EXPECT_EQ(old->refs, 1u);  // the watch's reference: no later block can take its address
  w.clear();
}

// Labels added one by one keep the positions they were given as the table grows.
TEST(LabelHash, AddGivesEachNewLabelTheNextPosition) {
  qw::LabelHash h;
  std::map<Int, Int> expected;
  std::mt19937 rng(91);
  std::uniform_int_distribution<Int> label(-50000, 50000);
  for (int k = 0; k < 20000; ++k) {
    const Int l = k % 7 == 0 ? 0 : label(rng);
    const Int next = static_cast<Int>(expected.size()) + 1;
    const Int pos = h.add(l);
    if (expected.count(l)) {
      EXPECT_EQ(pos, expected[l]);
    } else {
      EXPECT_EQ(pos, next);
      expected[l] = pos;
    }
  }
  for (const auto& [l, pos] : expected) EXPECT_EQ(h.find(l), pos);
  EXPECT_EQ(h.find(50001), 0);
}
