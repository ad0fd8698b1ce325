// StatementCache: the least recently used statement goes first, and each one goes exactly once.
#include "StatementCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace rw {
namespace {

TEST(StatementCache, EvictsTheLeastRecentlyUsedAndReleasesEachOnce) {
  std::vector<int> released;
  StatementCache<int> cache([&](int& handle) { released.push_back(handle); }, 3);
  cache.Insert("a", 1);
  cache.Insert("b", 2);
  cache.Insert("c", 3);
  ASSERT_NE(cache.Find("a"), nullptr);  // now the most recent
  cache.Insert("d", 4);                 // "b" was the least recently used
  EXPECT_EQ(released, std::vector<int>{2});
  EXPECT_EQ(cache.Find("b"), nullptr);
  EXPECT_EQ(*cache.Find("a"), 1);
  cache.Insert("e", 5);
  EXPECT_EQ(released, (std::vector<int>{2, 3}));
  EXPECT_EQ(cache.Size(), 3u);

  for (int i = 0; i < 1000; ++i) cache.Insert("q" + std::to_string(i), 100 + i);
  EXPECT_EQ(cache.Size(), 3u);
  EXPECT_EQ(released.size(), 1002u);
  cache.Clear();
  EXPECT_EQ(released.size(), 1005u);
  EXPECT_EQ(cache.Size(), 0u);
}

}  // namespace
}  // namespace rw
