// ResultCache: an answer holds only under its mark, within its age, and the cache stays bounded.
#include "ResultCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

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

TEST(ResultCache, MissesOfOneQuestionWaitForOneAnswer) {
  ResultCache cache(0);
  std::atomic<int> made{0};
  const auto slow = [&] {
    ++made;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return std::string("answer");
  };
  std::vector<std::thread> readers;
  std::vector<std::string> got(8);
  for (size_t i = 0; i < got.size(); ++i) {
    readers.emplace_back([&, i] { got[i] = cache.GetOrMake("q", 1, 0, slow); });
  }
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(made, 1);
  for (const auto& answer : got) EXPECT_EQ(answer, "answer");
  EXPECT_EQ(cache.Get("q", 1, 0), "answer");
  EXPECT_EQ(cache.GetOrMake("q", 2, 0, slow), "answer");  // a new mark asks again
  EXPECT_EQ(made, 2);
}

TEST(ResultCache, AFailedAnswerReachesItsWaitersAndIsNotKept) {
  ResultCache cache(0);
  const auto failing = []() -> std::string {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    throw std::runtime_error("store gone");
  };
  std::atomic<int> failed{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i) {
    readers.emplace_back([&] {
      try {
        cache.GetOrMake("q", 1, 0, failing);
      } catch (const std::runtime_error&) {
        ++failed;
      }
    });
  }
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(failed, 4);
  EXPECT_EQ(cache.Get("q", 1, 0), std::nullopt);
  EXPECT_EQ(cache.GetOrMake("q", 1, 0, [] { return std::string("later"); }), "later");
}

}  // namespace
}  // namespace rw
