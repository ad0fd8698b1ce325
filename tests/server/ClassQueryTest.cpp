// ClassQuery: what a find request may ask, checked before any SQL exists.
#include "ClassQuery.h"

#include <gtest/gtest.h>

#include "ParseError.h"

namespace rw {
namespace {

// Feeds raw request strings to ClassQuery::Parse with the Score schema and checks error codes,
// parsed fields and cache keys, with no server or database running. ErrorCode turns a thrown
// ParseError into its code and a successful parse into 0, so the refusal tests are tables of input
// and number. The last test calls Parse directly, as it needs the query itself.
int ErrorCode(const std::string& where, const std::string& order = "", const std::string& limit = "",
              const std::string& skip = "") {
  try {
    ClassQuery::Parse(ClassSchema::Score(), where, order, limit, skip, "");
  } catch (const ParseError& error) {
    return error.Code();
  }
  return 0;
}

TEST(ClassQuery, RefusesWhatTheSchemaDoesNotKnow) {
  const std::tuple<const char*, const char*, const char*, int> cases[] = {
      {R"({"date":{"$gte":"26/12/20","$lt":"26/12/27"}})", "-score", "100", 0},
      {R"({"score":{"$gt":5},"name":"x"})", "name,-createdAt", "", 0},
      {"{\"date\":", "", "", 107},
      {"\"text\"", "", "", 107},
      {R"({"Date":"x"})", "", "", 105},
      {R"({"score":{"$where":"1"}})", "", "", 102},
      {R"({"score":{}})", "", "", 102},
      {R"({"score":{"$gt":"5"}})", "", "", 102},
      {R"({"name":5})", "", "", 102},
      {R"({"createdAt":{"$gt":"2026"}})", "", "", 102},
      {"", "-score; DROP TABLE scores", "", 105},
      {"", "--score", "", 105},
      {"", "", "-1", 102},
      {"", "", "1e3", 102},
  };
  for (const auto& [where, order, limit, code] : cases) EXPECT_EQ(ErrorCode(where, order, limit), code) << where << order << limit;
}

TEST(ClassQuery, SkipIsBoundedSoNoRequestReadsDeepPages) {
  // 1000 is the last value accepted and 1001 the first refused. The twenty-digit number does not
  // fit 64 bits and must end in the same 102, not in a wrapped value or another exception.
  const std::pair<const char*, int> cases[] = {
      {"0", 0}, {"1000", 0}, {"1001", 102}, {"1000000000", 102}, {"99999999999999999999", 102}, {"-5", 102}, {"x", 102},
  };
  for (const auto& [skip, code] : cases) EXPECT_EQ(ErrorCode("", "-score", "1000", skip), code) << skip;
}

TEST(ClassQuery, ReadsConstraintsOrderAndBounds) {
  const auto query = ClassQuery::Parse(ClassSchema::Score(), R"({"date":{"$gte":"a","$lt":"b"},"name":"n"})",
                                       "-score,name", "5000", "20", "1");
  // The two date operators count as separate constraints, and the plain name is the third.
  ASSERT_EQ(query.where.size(), 3u);
  // A limit above the maximum is cut to it, not refused.
  EXPECT_EQ(query.limit, ClassQuery::kMaxLimit);
  EXPECT_EQ(query.skip, 20);
  EXPECT_TRUE(query.count);
  ASSERT_EQ(query.order.size(), 2u);
  EXPECT_TRUE(query.order[0].descending);
  EXPECT_EQ(query.order[1].field->column, "name");
  EXPECT_EQ(ClassQuery::Parse(ClassSchema::Score(), "", "", "", "", "").limit, 100);

  // The cache key tells apart what differs and only that.
  const auto key = [](const char* where, const char* limit) {
    return ClassQuery::Parse(ClassSchema::Score(), where, "-score", limit, "", "").CacheKey();
  };
  // Spacing in the JSON does not matter, and an empty limit equals the default of 100 written out.
  EXPECT_EQ(key(R"({"name" : "a"})", "100"), key(R"({"name":"a"})", ""));
  EXPECT_NE(key(R"({"name":"a"})", "100"), key(R"({"name":"a"})", "99"));
  // The first name holds quotes and a comma, so a key that joined values without escaping them
  // could mistake it for a name and a second value.
  EXPECT_NE(key(R"({"name":"a\",\"b"})", ""), key(R"({"name":"a","date":"b"})", ""));
}

}  // namespace
}  // namespace rw
