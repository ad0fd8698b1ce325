// The Parse client forms without a server: the SDK envelope decoded, a batch run through a fake
// dispatch, and the CORS headers for open and listed origins.
#include <gtest/gtest.h>

#include "CorsPolicy.h"
#include "ParseBatch.h"
#include "ParseEnvelope.h"
#include "ParseError.h"

namespace rw {
namespace {

using nlohmann::json;

int ErrorCodeOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const ParseError& error) {
    return error.Code();
  }
  return 0;
}

TEST(ParseEnvelope, FieldsBecomeMethodHeadersAndParameters) {
  const auto get = ParseEnvelope::Decode("POST", false,
                                         R"({"_method":"GET","_ApplicationId":"ringwash","_JavaScriptKey":"k",
                                             "_SessionToken":"r:1","_ClientVersion":"js6","_InstallationId":"i",
                                             "_context":{},"where":{"score":{"$gt":5}},"limit":10,"order":"-score",
                                             "count":1})");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->method, "GET");
  EXPECT_EQ(get->headers.at("X-Parse-Application-Id"), "ringwash");
  EXPECT_EQ(get->headers.at("X-Parse-Session-Token"), "r:1");
  EXPECT_EQ(get->headers.at("X-Parse-Client-Version"), "js6");
  EXPECT_EQ(get->params, (std::map<std::string, std::string>{
                             {"where", R"({"score":{"$gt":5}})"}, {"limit", "10"}, {"order", "-score"}, {"count", "1"}}));
  EXPECT_TRUE(get->body.empty());

  const auto post = ParseEnvelope::Decode("POST", false, R"({"_ApplicationId":"a","score":3,"_RevocableSession":"1"})");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->method, "POST");
  EXPECT_EQ(json::parse(post->body), json({{"score", 3}}));  // nothing of the envelope is left

  // With the id in a header only _method counts, as in Parse; the rest stays in the body.
  const auto overridden = ParseEnvelope::Decode("POST", true, R"({"_method":"PUT","_SessionToken":"r:2","LoginNums":"3"})");
  ASSERT_TRUE(overridden);
  EXPECT_EQ(overridden->method, "PUT");
  EXPECT_TRUE(overridden->headers.empty());
  EXPECT_EQ(json::parse(overridden->body), json({{"_SessionToken", "r:2"}, {"LoginNums", "3"}}));

  // Not an envelope: left to the normal reading.
  EXPECT_FALSE(ParseEnvelope::Decode("GET", false, R"({"_ApplicationId":"a"})"));
  EXPECT_FALSE(ParseEnvelope::Decode("POST", true, R"({"_ApplicationId":"a"})"));
  EXPECT_FALSE(ParseEnvelope::Decode("POST", false, R"({"score":3})"));
  EXPECT_FALSE(ParseEnvelope::Decode("POST", false, R"({"name":"\"_ApplicationId\""})"));
  for (const char* broken : {R"({"_ApplicationId":)", R"(["_ApplicationId"])", R"({"_ApplicationId":"a","_method":"PATCH"})",
                             R"({"_ApplicationId":"a","_method":5})"}) {
    EXPECT_EQ(ErrorCodeOf([&] { ParseEnvelope::Decode("POST", false, broken); }), ParseError::kInvalidJson) << broken;
  }
}

TEST(ParseBatch, RunsInOrderAndChecksTheWholeBatchFirst) {
  std::vector<ParseBatch::Request> seen;
  const auto dispatch = [&](const ParseBatch::Request& request) {
    seen.push_back(request);
    if (request.path == "/parse/fail") return ParseBatch::Reply{400, R"({"code":142,"error":"no"})"};
    return ParseBatch::Reply{request.method == "POST" ? 201 : 200, R"({"n":)" + std::to_string(seen.size()) + "}"};
  };
  const json results = ParseBatch::Run(R"({"requests":[
      {"method":"POST","path":"/parse/classes/Score","body":{"score":1}},
      {"method":"POST","path":"/parse/fail"},
      {"method":"GET","path":"/classes/Score","body":{"where":{"name":"a"},"limit":5}},
      {"method":"GET","path":"users/me"}]})",
                                       dispatch);
  EXPECT_EQ(results, json::parse(R"([{"success":{"n":1}},{"error":{"code":142,"error":"no"}},
                                      {"success":{"n":3}},{"success":{"n":4}}])"));
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(json::parse(seen[0].body), json({{"score", 1}}));
  EXPECT_EQ(seen[2].path, "/parse/classes/Score");
  EXPECT_EQ(seen[2].params.at("where"), R"({"name":"a"})");
  EXPECT_EQ(seen[3].path, "/parse/users/me");

  json tooMany = {{"requests", json::array()}};
  for (size_t i = 0; i <= ParseBatch::kMaxRequests; ++i) tooMany["requests"].push_back({{"method", "GET"}, {"path", "/x"}});
  seen.clear();
  for (const std::string& body : {tooMany.dump(), std::string(R"({"requests":{}})"), std::string("[]"),
                                 std::string(R"({"requests":[{"method":"GET","path":"/a"},{"path":"/b"}]})"),
                                 std::string(R"({"requests":[{"method":"POST","path":"/batch","body":{}}]})"),
                                 std::string(R"({"requests":[{"method":"GET","path":"/a?x=1"}]})"),
                                 std::string(R"({"requests":[{"method":"POST","path":"/a","body":[1]}]})")}) {
    EXPECT_EQ(ErrorCodeOf([&] { ParseBatch::Run(body, dispatch); }), ParseError::kInvalidJson) << body.substr(0, 60);
  }
  EXPECT_TRUE(seen.empty());  // nothing of a refused batch ran
}

TEST(CorsPolicy, OpenByDefaultListedOriginsEchoed) {
  const auto header = [](const CorsPolicy::Headers& headers, const std::string& name) {
    for (const auto& [key, value] : headers) {
      if (key == name) return value;
    }
    return std::string("(none)");
  };
  const CorsPolicy open({"*"});
  EXPECT_EQ(header(open.For("https://a.example"), "Access-Control-Allow-Origin"), "*");
  EXPECT_EQ(header(open.For(""), "Access-Control-Allow-Methods"), "GET,PUT,POST,DELETE,OPTIONS");
  EXPECT_NE(header(open.For(""), "Access-Control-Allow-Headers").find("X-Parse-Session-Token"), std::string::npos);
  EXPECT_EQ(header(open.For(""), "Vary"), "(none)");

  const CorsPolicy listed({"https://game.example", "https://b.example"});
  const std::pair<const char*, const char*> cases[] = {
      {"https://b.example", "https://b.example"},
      {"https://game.example", "https://game.example"},
      {"https://evil.example", "https://game.example"},
      {"", "https://game.example"},
  };
  for (const auto& [origin, allowed] : cases) {
    EXPECT_EQ(header(listed.For(origin), "Access-Control-Allow-Origin"), allowed) << origin;
    EXPECT_EQ(header(listed.For(origin), "Vary"), "Origin");
  }
}

}  // namespace
}  // namespace rw
