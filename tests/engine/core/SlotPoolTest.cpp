// The index-and-generation pool: a removed value's handle never reaches the value
// that reuses its slot; the empty handle reaches nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SlotPool.h"

namespace sb {
namespace {

TEST(SlotPool, HandlesOfRemovedValuesNeverReachTheNextOne) {
  SlotPool<std::string> pool;
  auto a = pool.add("a");
  auto b = pool.add("b");
  EXPECT_EQ(*pool.get(a.index, a.gen), "a");
  EXPECT_EQ(*pool.get(b.index, b.gen), "b");
  EXPECT_EQ(pool.get(a.index, 0), nullptr);  // generation 0 is the empty handle
  EXPECT_EQ(pool.get(7, 1), nullptr);

  ASSERT_TRUE(pool.remove(a.index, a.gen));
  EXPECT_FALSE(pool.remove(a.index, a.gen));
  EXPECT_EQ(pool.get(a.index, a.gen), nullptr);
  auto c = pool.add("c");
  EXPECT_EQ(c.index, a.index);  // the slot is reused...
  EXPECT_NE(c.gen, a.gen);      // ...under a new generation
  EXPECT_EQ(pool.get(a.index, a.gen), nullptr);
  EXPECT_EQ(*pool.get(c.index, c.gen), "c");
  EXPECT_EQ(pool.liveCount(), 2u);
  EXPECT_EQ(pool.slotCount(), 2u);

  std::vector<std::string> seen;
  pool.forEach([&](uint32_t, uint32_t, std::string& v) { seen.push_back(v); });
  EXPECT_EQ(seen, (std::vector<std::string>{"c", "b"}));
}

TEST(SlotPool, EveryReuseGetsAFreshGeneration) {
  SlotPool<int> pool;
  auto h = pool.add(1);
  uint32_t last = h.gen;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(pool.remove(h.index, h.gen));
    h = pool.add(i);
    EXPECT_NE(h.gen, 0u);
    EXPECT_NE(h.gen, last);
    last = h.gen;
  }
}

// A cleared pool (a fresh world) hands out its slots from index 0 up again, and
// no handle from before reaches anything.
TEST(SlotPool, ClearReusesFromTheFirstSlotUnderNewGenerations) {
  SlotPool<int> pool;
  std::vector<SlotPool<int>::Handle> before;
  for (int i = 0; i < 3; ++i) before.push_back(pool.add(i));
  pool.remove(before[0].index, before[0].gen);
  pool.clear();
  EXPECT_EQ(pool.liveCount(), 0u);
  for (auto h : before) EXPECT_EQ(pool.get(h.index, h.gen), nullptr);
  for (uint32_t i = 0; i < 3; ++i) {
    auto h = pool.add(7);
    EXPECT_EQ(h.index, i);
    EXPECT_NE(h.gen, before[i].gen);
  }
  EXPECT_EQ(pool.slotCount(), 3u);
}

}  // namespace
}  // namespace sb
