// ResultCache: an answer holds only under its mark, within its age, and the cache stays bounded.
#include "ResultCache.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

TEST(ResultCache, AnswersHoldOnlyUnderTheirMarkAndAge) {
  ResultCache forever(0);
  forever.Put("q", 7, 0, "answer");
  EXPECT_EQ(forever.Get("q", 7, 1'000'000), "answer");
  EXPECT_EQ(forever.Get("q", 8, 0), std::nullopt);
  EXPECT_EQ(forever.Get("other", 7, 0), std::nullopt);
  forever.Put("q", 8, 0, "newer");
  EXPECT_EQ(forever.Get("q", 8, 0), "newer");

  ResultCache brief(1000);
  brief.Put("q", 1, 5000, "answer");
  EXPECT_EQ(brief.Get("q", 1, 5999), "answer");
  EXPECT_EQ(brief.Get("q", 1, 6000), std::nullopt);
}

TEST(ResultCache, StartsOverWhenFull) {
  ResultCache small(0, 100);
  small.Put("a", 1, 0, std::string(60, 'x'));
  small.Put("b", 1, 0, std::string(60, 'y'));  // does not fit beside "a"
  EXPECT_EQ(small.Get("a", 1, 0), std::nullopt);
  EXPECT_TRUE(small.Get("b", 1, 0));
  small.Put("b", 2, 0, std::string(30, 'z'));  // replacing frees the old size
  small.Put("c", 1, 0, std::string(30, 'w'));
  EXPECT_TRUE(small.Get("b", 2, 0));
  EXPECT_TRUE(small.Get("c", 1, 0));
  small.Put("huge", 1, 0, std::string(200, 'h'));
  EXPECT_EQ(small.Get("huge", 1, 0), std::nullopt);
}

}  // namespace
}  // namespace rw
