// The ranking server over HTTP against the real binary, on SQLite and on PostgreSQL alike.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include "ServerDate.h"
#include "ServerProcess.h"

namespace rw::test {
namespace {

using nlohmann::json;

// Each Conformance test starts the server binary on a database of its own and drives it over HTTP
// through ParseApi, comparing statuses, error codes and bodies. The store kind is the test
// parameter, so each TEST_P body runs once on SQLite and once on PostgreSQL through the two
// instantiations at the end. The fixture keeps the database address while servers come and go, so
// a test can call Start again with another clock or other settings and still find its earlier
// users and scores. On SQLite the previous server must be gone before the next one starts. The
// plain TESTs near the end cover what concerns one kind of store.
enum class StoreKind { Sqlite, Postgres };

// Gives one settings line with its own line break, so callers can append further settings
// directly. For {2026, 1, 1} at 0:05 it is fake_time = "2026-01-01T00:05:00Z"; without a time it
// is noon, far from both ends of the day.
std::string FakeTime(const CivilDate& day, int hour = 12, int minute = 0) {
  char text[64];
  std::snprintf(text, sizeof text, "fake_time = \"%04d-%02d-%02dT%02d:%02d:00Z\"\n", day.year, day.month, day.day, hour,
                minute);
  return text;
}

// Goes through the running day number, so month and year ends carry over by themselves: 1 January
// 2026 plus -1 is 31 December 2025.
CivilDate AddDays(const CivilDate& day, int days) { return ServerDate::FromDays(ServerDate::ToDays(day) + days); }

// Keeps the eight characters of the date and drops the weekday, "26/07/15" from "26/07/15 Wed". As
// text this sorts before the full form of the same day, so it serves as an inclusive lower bound
// and as an exclusive upper bound.
std::string Short(const CivilDate& day) { return ServerDate::Format(day).substr(0, 8); }

class Conformance : public ::testing::TestWithParam<StoreKind> {
protected:
  void SetUp() override {
    _dir = ServerProcess::TempDir();
    // A new database for each test lets many of them sign up the same "Alice" without colliding.
    // The SQLite file lies in _dir and goes with it in TearDown; the PostgreSQL database is made
    // in the cluster the tests share.
    _db = GetParam() == StoreKind::Sqlite ? "sqlite:" + _dir + "/ranking.db" : PostgresCluster::Shared().NewDatabase();
  }
  void TearDown() override {
    // The overload taking an error code does not throw, so a folder that cannot be removed does
    // not fail a test that has passed.
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
  }
  // Each call starts another process on the same _db. The returned pointer owns it, so a test that
  // needs a second server in turn ends the first one's scope before calling this again.
  std::unique_ptr<ServerProcess> Start(const std::string& settings = ServerProcess::TestSettings()) {
    return std::make_unique<ServerProcess>(_db, settings);
  }
  // Posts one score as `token`'s user.
  static Reply PostScore(ParseApi& api, const std::string& token, const std::string& name, std::int64_t score,
                         const std::string& date) {
    return api.Post("/parse/classes/Score", {{"score", score}, {"name", name}, {"date", date}}, token);
  }
  // Keeps the rows in the order of the reply, so comparing the result with a list checks the
  // server's sorting as well as its selection.
  static std::vector<std::int64_t> Scores(const Reply& reply) {
    std::vector<std::int64_t> scores;
    for (const auto& row : reply.body["results"]) scores.push_back(row["score"]);
    return scores;
  }

  std::string _dir;
  std::string _db;
};

// Signing up, logging in by GET and logging in by POST each open a session, and the tokens are
// kept apart so that the end of the test can log one out and still use the other.
TEST_P(Conformance, SignUpLogInAndCurrentUser) {
  auto server = Start();
  ParseApi api = server->Api();
  const Reply created = api.Post("/parse/users", {{"username", "Alice"}, {"password", "abcdefghijkl"}});
  ASSERT_EQ(created.status, 201) << created.body;
  EXPECT_TRUE(created.body.contains("objectId"));
  EXPECT_TRUE(created.body.contains("createdAt"));
  EXPECT_TRUE(created.body["sessionToken"].get<std::string>().starts_with("r:"));

  const Reply byGet = api.Get("/parse/login", {{"username", "Alice"}, {"password", "abcdefghijkl"}});
  const Reply byPost = api.Post("/parse/login", {{"username", "Alice"}, {"password", "abcdefghijkl"}});
  for (const Reply& login : {byGet, byPost}) {
    ASSERT_EQ(login.status, 200) << login.body;
    EXPECT_EQ(login.body["username"], "Alice");
    EXPECT_EQ(login.body["objectId"], created.body["objectId"]);
    EXPECT_FALSE(login.body.contains("password"));
    // A login must open a session of its own; handing back the sign-up's token would make logging
    // out on one device end the session on another.
    EXPECT_NE(login.body["sessionToken"], created.body["sessionToken"]);
  }
  const Reply me = api.Get("/parse/users/me", {}, byGet.body["sessionToken"]);
  ASSERT_EQ(me.status, 200);
  EXPECT_EQ(me.body["username"], "Alice");
  EXPECT_FALSE(me.body.contains("password"));

  struct Case {
    const char* what;
    Reply reply;
    int status;
    int code;
  };
  // The requests are sent while this table is built, in its order, and the loop below just
  // compares the stored replies. A wrong password and an unknown user get the same 404 and 101, so
  // the answer does not tell which names exist.
  const Case cases[] = {
      {"wrong password", api.Get("/parse/login", {{"username", "Alice"}, {"password", "wrong"}}), 404, 101},
      {"unknown user", api.Get("/parse/login", {{"username", "Nobody"}, {"password", "abcdefghijkl"}}), 404, 101},
      {"no password", api.Get("/parse/login", {{"username", "Alice"}}), 400, 201},
      {"bad token", api.Get("/parse/users/me", {}, "r:00000000000000000000000000000000"), 400, 209},
      {"no token", api.Get("/parse/users/me"), 400, 209},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.reply.status, c.status) << c.what;
    EXPECT_EQ(c.reply.body["code"], c.code) << c.what << " " << c.reply.body;
  }

  // Logging out revokes exactly that session.
  EXPECT_EQ(api.Post("/parse/logout", json::object(), byPost.body["sessionToken"]).status, 200);
  EXPECT_EQ(api.Get("/parse/users/me", {}, byPost.body["sessionToken"]).body["code"], 209);
  EXPECT_EQ(api.Get("/parse/users/me", {}, byGet.body["sessionToken"]).status, 200);
}

// Code 202 answers both for a name that is taken and for one with a forbidden word, 142 for one
// that is too long and 200 for an empty one.
TEST_P(Conformance, UserNamesAreUniqueWithoutCaseAndCleanOfForbiddenWords) {
  auto server = Start();
  ParseApi api = server->Api();
  api.SignUp("Player");
  struct Case {
    std::string name;
    int status;
    int code;  // 0 for success
  };
  // The order matters: each accepted name stays in the database for the rows and checks after it.
  // The length cases fit a limit of ten UTF-16 units: ten letters or ten kana pass and eleven
  // letters fail, while a clover takes two units, so five of them (10) pass and six (12) fail.
  const Case cases[] = {
      {"player", 400, 202},      {"PLAYER", 400, 202},     {"Ｐlayer", 201, 0},     {"Glass", 400, 202},
      {"BASS", 400, 202},        {"ﾚｲﾌﾟ", 400, 202},       {"a072b", 400, 202},     {"２０５", 400, 202},
      {"２０６", 201, 0},        {"x206", 400, 202},       {"ABCDEFGHIJ", 201, 0},  {"ABCDEFGHIJK", 400, 142},
      {"あいうえおかきくけこ", 201, 0}, {"🍀🍀🍀🍀🍀", 201, 0}, {"🍀🍀🍀🍀🍀🍀", 400, 142}, {"", 400, 200},
  };
  for (const auto& c : cases) {
    const Reply reply = api.Post("/parse/users", {{"username", c.name}, {"password", "abcdefghijkl"}});
    EXPECT_EQ(reply.status, c.status) << c.name << " " << reply.body;
    if (c.code != 0) {
      EXPECT_EQ(reply.body["code"], c.code) << c.name;
    }
  }
  // Full-width capitals fold too: "ｐlayer" collides with "Ｐlayer".
  EXPECT_EQ(api.Post("/parse/users", {{"username", "ｐlayer"}, {"password", "x"}}).body["code"], 202);
  EXPECT_EQ(api.Post("/parse/users", {{"username", "Nopass"}}).body["code"], 201);
  // A field that signing up does not know is refused with 119 instead of being dropped silently.
  EXPECT_EQ(api.Post("/parse/users", {{"username", "Odd"}, {"password", "x"}, {"email", "a@b"}}).body["code"], 119);
}

// An update needs the session of the very user it names. A missing session and another user's
// session both give 206, while a token that is not valid at all gives 209 before ownership
// matters.
TEST_P(Conformance, UsersUpdateOnlyThemselves) {
  auto server = Start();
  ParseApi api = server->Api();
  const std::string alice = api.SignUp("Alice");
  const std::string bob = api.SignUp("Bob");
  const std::string aliceId = api.Get("/parse/users/me", {}, alice).body["objectId"];
  const std::string bobId = api.Get("/parse/users/me", {}, bob).body["objectId"];

  const Reply updated = api.Put("/parse/users/" + aliceId, {{"LoginNums", "1"}}, alice);
  ASSERT_EQ(updated.status, 200) << updated.body;
  EXPECT_TRUE(updated.body.contains("updatedAt"));
  EXPECT_EQ(api.Put("/parse/users/" + aliceId, {{"LoginNums", "2"}}, alice).status, 200);
  // The second write replaces the first, and the new value must show both through the session and
  // in a new login's answer.
  EXPECT_EQ(api.Get("/parse/users/me", {}, alice).body["LoginNums"], "2");
  EXPECT_EQ(api.Get("/parse/login", {{"username", "Alice"}, {"password", "abcdefghijkl"}}).body["LoginNums"], "2");

  struct Case {
    const char* what;
    Reply reply;
    int code;
  };
  // These updates run while the table is built, and all of them must fail. The checks after the
  // loop then look at what is stored, so a refusal that had written something anyway would show.
  const Case cases[] = {
      {"another user", api.Put("/parse/users/" + bobId, {{"LoginNums", "9"}}, alice), 206},
      {"no session", api.Put("/parse/users/" + aliceId, {{"LoginNums", "9"}}), 206},
      {"bad session", api.Put("/parse/users/" + aliceId, {{"LoginNums", "9"}}, "r:bad"), 209},
      {"new field", api.Put("/parse/users/" + aliceId, {{"Admin", "yes"}}, alice), 119},
      {"name change", api.Put("/parse/users/" + aliceId, {{"username", "Eve"}}, alice), 119},
      {"not a string", api.Put("/parse/users/" + aliceId, {{"LoginNums", 3}}, alice), 142},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.reply.status, 400) << c.what;
    EXPECT_EQ(c.reply.body["code"], c.code) << c.what << " " << c.reply.body;
  }
  // The refused write to Bob's record must have left no trace, not merely have returned an error.
  EXPECT_FALSE(api.Get("/parse/users/me", {}, bob).body.contains("LoginNums"));
  // Another player's private fields, and when the owner last played, stay private.
  for (const Reply& seen : {api.Get("/parse/users/" + aliceId, {}, bob), api.Get("/parse/users/" + aliceId)}) {
    EXPECT_EQ(seen.body["username"], "Alice");
    EXPECT_TRUE(seen.body.contains("createdAt"));
    EXPECT_FALSE(seen.body.contains("LoginNums"));
    EXPECT_FALSE(seen.body.contains("updatedAt")) << seen.body;
  }
  EXPECT_TRUE(api.Get("/parse/users/" + aliceId, {}, alice).body.contains("updatedAt"));
  EXPECT_TRUE(api.Get("/parse/users/me", {}, alice).body.contains("updatedAt"));
}

TEST_P(Conformance, NamesWithControlFormatOrOnlySpaceCharactersAreRefused) {
  using namespace std::string_literals;
  auto server = Start();
  ParseApi api = server->Api();
  // With "Alice" taken, a server that stripped or cut off the odd characters would report a
  // duplicate, 202. The 142 expected below shows that the name was judged as it was sent.
  api.SignUp("Alice");
  // The s suffix keeps the zero byte, at which a plain C string would end as "Alice". Some
  // literals are split in two because a hex escape swallows every hex digit after it: written
  // together, the letters "ec" or "ce" would become part of the escape.
  const std::string refused[] = {
      "Alice\0"s, "Ali\nce", "Ali\tce", "Ali\x07", "Ali\x7F", "\xE2\x80\xAE" "ecilA", "Ali\xE2\x80\x8B" "ce",
      " ", "   ", "\xE3\x80\x80",
  };
  for (const std::string& name : refused) {
    const Reply reply = api.Post("/parse/users", {{"username", name}, {"password", "abcdefghijkl"}});
    // Printing the name through json escapes its control characters, so a failure message stays
    // readable.
    EXPECT_EQ(reply.status, 400) << json(name) << reply.body;
    EXPECT_EQ(reply.body["code"], 142) << json(name);
    EXPECT_NE(reply.body["error"].get<std::string>().find("control or format"), std::string::npos);
  }
  // Nothing is trimmed: a name with a space inside (or around) is a name of its own.
  for (const char* kept : {" Alice", "Al ice", "さくら　もち"}) {
    EXPECT_EQ(api.Post("/parse/users", {{"username", kept}, {"password", "abcdefghijkl"}}).status, 201) << kept;
  }
  // Both "Alice" and " Alice" exist by now with the same password, so a lookup that trimmed the
  // name would return the wrong user and this comparison would catch it.
  const Reply found = api.Get("/parse/login", {{"username", " Alice"}, {"password", "abcdefghijkl"}});
  EXPECT_EQ(found.body["username"], " Alice");
}

TEST_P(Conformance, ScoresAreCheckedBeforeTheyAreStored) {
  const CivilDate day{2026, 1, 1};
  // The clock stands at 00:05, 300 seconds into the day and inside the 600 seconds of grace, so
  // the table can test a score dated yesterday as accepted and one dated two days ago as refused.
  auto server = Start(ServerProcess::TestSettings(FakeTime(day, 0, 5) + "date_grace_seconds = 600\n"));
  ParseApi api = server->Api();
  const std::string token = api.SignUp("Alice");
  const std::string today = ServerDate::Format(day);
  const std::string yesterday = ServerDate::Format(AddDays(day, -1));
  // Confirms that the server runs on the faked clock; the date cases below mean nothing otherwise.
  ASSERT_EQ(api.Today(), today);

  struct Case {
    const char* what;
    json body;
    std::string token;
    int status;
    int code;
  };
  const json good = {{"score", 500}, {"name", "Alice"}, {"date", today}};
  // Copies the valid body and replaces or adds one key, so each case built with it differs from an
  // accepted score in a single point and its error can come from nothing else.
  const auto with = [&](const char* key, json value) {
    json body = good;
    body[key] = std::move(value);
    return body;
  };
  // Both ends of the accepted range, 1 and 1,000,000,000, stand beside the first values outside
  // it. The "huge" score is the largest unsigned 64-bit number, which would turn into -1 if it
  // were forced into a signed one. In these cases 119 marks a field, name or session that does not
  // fit, and 142 a value that is not allowed.
  const Case cases[] = {
      {"valid", good, token, 201, 0},
      {"lowest", with("score", 1), token, 201, 0},
      {"highest", with("score", 1'000'000'000), token, 201, 0},
      {"yesterday in grace", with("date", yesterday), token, 201, 0},
      {"forged name", with("name", "Bob"), token, 400, 119},
      {"name in other case", with("name", "alice"), token, 400, 119},
      {"tomorrow", with("date", ServerDate::Format(AddDays(day, 1))), token, 400, 142},
      {"short date", with("date", today.substr(0, 8)), token, 400, 142},
      {"two days ago", with("date", ServerDate::Format(AddDays(day, -2))), token, 400, 142},
      {"zero", with("score", 0), token, 400, 142},
      {"negative", with("score", -5), token, 400, 142},
      {"too high", with("score", 1'000'000'001), token, 400, 142},
      {"huge", json::parse(R"({"score":18446744073709551615,"name":"Alice","date":")" + today + "\"}"), token, 400, 142},
      {"fraction", with("score", 12.5), token, 400, 142},
      {"text score", with("score", "500"), token, 400, 142},
      {"extra field", with("cheat", true), token, 400, 119},
      {"no session", good, "", 400, 119},
      {"bad session", good, "r:0123456789abcdef0123456789abcdef", 400, 209},
  };
  for (const auto& c : cases) {
    const Reply reply = api.Post("/parse/classes/Score", c.body, c.token);
    EXPECT_EQ(reply.status, c.status) << c.what << " " << reply.body;
    if (c.code != 0) {
      EXPECT_EQ(reply.body["code"], c.code) << c.what;
    } else {
      EXPECT_TRUE(reply.body.contains("objectId")) << c.what;
    }
  }
  // Four cases were accepted, with the scores 500, 1, 1,000,000,000 and 500. Finding exactly these
  // shows that no refused body was stored.
  EXPECT_EQ(Scores(api.Get("/parse/classes/Score", {{"order", "score"}})), (std::vector<std::int64_t>{1, 500, 500, 1'000'000'000}));

  // A client can write neither to the class that holds the server's date nor to a class that does
  // not exist yet; a post does not create one.
  for (const char* path : {"/parse/classes/Date", "/parse/classes/NewClass"}) {
    const Reply reply = api.Post(path, {{"today", "99/12/31 Fri"}}, token);
    EXPECT_EQ(reply.body["code"], 119) << path;
  }
  // Users are made only by signing up, which the user class also takes, as in Parse.
  EXPECT_EQ(api.Post("/parse/classes/_User", {{"today", "99/12/31 Fri"}}, token).body["code"], 200);
  EXPECT_EQ(api.Get("/parse/classes/_User").body["code"], 119);
  EXPECT_EQ(api.Put("/parse/classes/Score/abc", {{"score", 5}}, token).body["code"], 119);
}

// The counterpart of the test above: at 00:11 the day is 660 seconds old, past the 600 of grace,
// so yesterday's date is refused with 142 while today's still passes.
TEST_P(Conformance, GraceForYesterdayEndsAfterTheSetting) {
  const CivilDate day{2026, 3, 1};
  auto server = Start(ServerProcess::TestSettings(FakeTime(day, 0, 11) + "date_grace_seconds = 600\n"));
  ParseApi api = server->Api();
  const std::string token = api.SignUp("Alice");
  EXPECT_EQ(PostScore(api, token, "Alice", 10, ServerDate::Format(AddDays(day, -1))).body["code"], 142);
  EXPECT_EQ(PostScore(api, token, "Alice", 10, ServerDate::Format(day)).status, 201);
}

// A repeated question is answered from the cache, without a worker: it must still be the same answer,
// with the same checks, headers and access line, and follow the next score at once.
TEST_P(Conformance, CachedAnswersKeepEveryRuleOfFreshOnes) {
  auto server = Start();
  ParseApi api = server->Api();
  const std::string token = api.SignUp("Again");
  ASSERT_EQ(PostScore(api, token, "Again", 5, api.Today()).status, 201);
  // A plain HTTP client is used here because the test compares response headers and the exact
  // bytes of the body.
  httplib::Client raw("127.0.0.1", server->Port());
  const std::string path = "/parse/classes/Score?order=-score&limit=100";
  const httplib::Headers headers = {{"X-Parse-Application-Id", "ringwash"}, {"Origin", "https://a.example"}};
  std::vector<std::string> bodies;
  for (int i = 0; i < 3; ++i) {
    const auto reply = raw.Get(path, headers);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->get_header_value("Access-Control-Allow-Origin"), "*") << i;
    EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json") << i;
    bodies.push_back(reply->body);
  }
  EXPECT_EQ(bodies[1], bodies[0]);
  EXPECT_EQ(bodies[2], bodies[0]);
  // Asks the very question that has just been answered three times, but under another application
  // id: the id has to be checked before a held answer is given out.
  const auto stranger = raw.Get(path, {{"X-Parse-Application-Id", "someone-else"}});
  ASSERT_TRUE(stranger);
  EXPECT_EQ(stranger->status, 403);
  // The new score must appear in the next read, so storing it has to make the held answer for this
  // question invalid.
  ASSERT_EQ(PostScore(api, token, "Again", 9, api.Today()).status, 201);
  EXPECT_EQ(Scores(api.Get("/parse/classes/Score", {{"order", "-score"}})), (std::vector<std::int64_t>{9, 5}));
  server->Terminate();  // a line is written once its answer is out: after the stop, all of them are
  const std::string log = server->AccessLog();
  size_t lines = 0;
  // The closing quote in the search text limits the count to the class path itself; a path going
  // on to a single object would not match. Signing up and reading the date use other paths and do
  // not add to the count.
  for (size_t at = log.find("\"path\":\"/parse/classes/Score\""); at != std::string::npos;
       at = log.find("\"path\":\"/parse/classes/Score\"", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 7u);  // two posts, three reads, the stranger's and the last read
}

TEST_P(Conformance, RequestsWithoutTheApplicationIdOrWithBrokenInputAreRefused) {
  auto server = Start();
  ParseApi api = server->Api();
  ParseApi stranger(server->Port(), "someone-else");
  EXPECT_EQ(api.Raw("GET", "/parse/classes/Score", {}).status, 403);
  EXPECT_EQ(api.Raw("GET", "/parse/classes/Score", {}).body, json({{"error", "unauthorized"}}));
  EXPECT_EQ(stranger.Get("/parse/classes/Score").status, 403);
  // The health check answers without an application id, so a monitor needs no credentials.
  EXPECT_EQ(api.Raw("GET", "/parse/health", {}).body["status"], "ok");

  struct Case {
    const char* what;
    httplib::Params params;
    int code;
  };
  // The codes tell the kinds of mistake apart: 107 for a filter that is not a JSON object, 105 for
  // a field that does not exist, 102 for an operator or value that does not fit.
  const Case cases[] = {
      {"malformed where", {{"where", "{\"date\":"}}, 107},
      {"where not an object", {{"where", "[1]"}}, 107},
      {"unknown field", {{"where", R"({"cheat":1})"}}, 105},
      {"unknown operator", {{"where", R"({"score":{"$regex":"1"}})"}}, 102},
      {"wrong type", {{"where", R"({"score":"1"})"}}, 102},
      {"unknown order", {{"order", "-cheat"}}, 105},
      {"bad limit", {{"limit", "ten"}}, 102},
      {"negative skip", {{"skip", "-1"}}, 102},
  };
  for (const auto& c : cases) {
    const Reply reply = api.Get("/parse/classes/Score", c.params);
    EXPECT_EQ(reply.status, 400) << c.what;
    EXPECT_EQ(reply.body["code"], c.code) << c.what << " " << reply.body;
  }
  EXPECT_EQ(api.Raw("POST", "/parse/users", {{"X-Parse-Application-Id", "ringwash"}}, "{not json").body["code"], 107);
  // The password alone is 17 * 1024 = 17,408 bytes. A body this large is refused with 413 for its
  // size, before any rule about passwords comes into it.
  const Reply tooLarge = api.Raw("POST", "/parse/users", {{"X-Parse-Application-Id", "ringwash"}},
                                 json({{"username", "Big"}, {"password", std::string(17 * 1024, 'x')}}).dump());
  EXPECT_EQ(tooLarge.status, 413);
  EXPECT_EQ(api.Get("/parse/nothing-here").status, 404);
}

// Names, passwords, fields, filters, orders and paths carry quotes, comment marks and wildcards.
// Where free text is allowed it must be stored and found again unchanged, and elsewhere it must be
// refused with the usual code.
TEST_P(Conformance, SqlMetacharactersAreOnlyData) {
  const CivilDate day{2026, 5, 5};
  auto server = Start(ServerProcess::TestSettings(FakeTime(day)));
  ParseApi api = server->Api();
  const std::string today = ServerDate::Format(day);
  const std::vector<std::string> names = {"o'r--", "\";--", "a'); --", "%_\\", "x'OR'1'='1"};
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    const std::string token = api.SignUp(name, "p'; DROP TABLE users; --");
    // Each login makes a new token, so the tokens cannot be compared themselves; equal length
    // shows that a real token came back for this password.
    EXPECT_EQ(api.LogIn(name, "p'; DROP TABLE users; --").size(), token.size());
    EXPECT_EQ(PostScore(api, token, name, 7, today).status, 201);
    const std::string id = api.Get("/parse/users/me", {}, token).body["objectId"];
    EXPECT_EQ(api.Put("/parse/users/" + id, {{"LoginNums", "1'; DELETE FROM scores; --"}}, token).status, 200);
    const Reply mine = api.Get("/parse/classes/Score", {{"where", json({{"name", name}}).dump()}});
    // Exactly one row per name: a "%" or "_" taken as a wildcard would bring in the scores of
    // names stored earlier in the loop.
    ASSERT_EQ(mine.body["results"].size(), 1u) << mine.body;
    EXPECT_EQ(mine.body["results"][0]["name"], name);
  }
  for (const std::string probe : {"' OR 1=1 --", "\" OR \"\"=\"", "%", "_"}) {
    const Reply none = api.Get("/parse/classes/Score", {{"where", json({{"name", probe}, {"date", {{"$gte", probe}}}}).dump()}});
    EXPECT_EQ(none.body["results"].size(), 0u) << probe;
  }
  // The order and the field names end up as parts of a query rather than as bound values, so
  // anything but a known field must be turned away, here with 105.
  for (const char* order : {"score;DROP TABLE scores", "score DESC", "(select 1)"}) {
    EXPECT_EQ(api.Get("/parse/classes/Score", {{"order", order}}).body["code"], 105) << order;
  }
  EXPECT_EQ(api.Get("/parse/classes/Score", {{"where", R"({"name; DROP TABLE scores":"x"})"}}).body["code"], 105);
  EXPECT_EQ(api.Get("/parse/classes/Score", {{"limit", "1; DROP TABLE scores"}}).body["code"], 102);
  const std::string token = api.LogIn(names[0], "p'; DROP TABLE users; --");
  EXPECT_EQ(PostScore(api, token, names[0], 7, "'; DROP TABLE scores; --").body["code"], 142);
  EXPECT_EQ(api.Get("/parse/classes/Score';DROP%20TABLE%20scores;--").status, 404);
  EXPECT_EQ(api.Get("/parse/users/x';--", {}, token).status, 404);
  // One score per name is still there, so the tables survived the statements above and the refused
  // posts added nothing.
  EXPECT_EQ(Scores(api.Get("/parse/classes/Score")).size(), names.size());
  EXPECT_EQ(api.Today(), today);
}

// The client's six period filters for the day T, exactly as the game builds them.
struct PeriodQuery {
  const char* name;
  json where;
  // The expected answer worked out on day numbers, independently of the text comparison in
  // `where`, so the two can check each other.
  std::function<bool(std::int64_t day)> contains;
};

std::vector<PeriodQuery> ClientPeriods(const CivilDate& t) {
  const std::int64_t T = ServerDate::ToDays(t);
  // S is the first day of T's week, as DayOfWeek is the number of days since then. The week runs
  // from S up to, not including, S + 7, and the previous one from S - 7 up to S.
  const std::int64_t S = T - ServerDate::DayOfWeek(t);
  const CivilDate first{t.year, t.month, 1};
  // The turn of the year needs its own case: the month after December 2025 is January 2026, and
  // below, the month before January 2026 is December 2025.
  const CivilDate next = t.month == 12 ? CivilDate{t.year + 1, 1, 1} : CivilDate{t.year, t.month + 1, 1};
  const CivilDate previous = t.month == 1 ? CivilDate{t.year - 1, 12, 1} : CivilDate{t.year, t.month - 1, 1};
  const auto day = [](std::int64_t d) { return ServerDate::FromDays(d); };
  // Half-open on text: "26/02/01" as the upper bound leaves out "26/02/01 Sun", which is longer
  // and sorts after it, yet lets in the whole of January. The length of the month, leap years
  // included, need not be known.
  const auto range = [](const std::string& from, const std::string& to) { return json({{"date", {{"$gte", from}, {"$lt", to}}}}); };
  // The returned test captures by value because it is called after this function has returned.
  const auto inMonth = [day](CivilDate month) {
    return [day, month](std::int64_t d) { return day(d).year == month.year && day(d).month == month.month; };
  };
  return {
      {"today", {{"date", ServerDate::Format(t)}}, [T](std::int64_t d) { return d == T; }},
      {"week", range(Short(day(S)), Short(day(S + 7))), [S](std::int64_t d) { return d >= S && d < S + 7; }},
      {"month", range(Short(first), Short(next)), inMonth(first)},
      {"previous day", {{"date", ServerDate::Format(day(T - 1))}}, [T](std::int64_t d) { return d == T - 1; }},
      {"previous week", range(Short(day(S - 7)), Short(day(S))), [S](std::int64_t d) { return d >= S - 7 && d < S; }},
      {"previous month", range(Short(previous), Short(first)), inMonth(previous)},
  };
}

TEST_P(Conformance, SixPeriodsAroundBoundaryDates) {
  // Sundays, Saturdays, month ends, the turn of the year and a leap day.
  const std::vector<CivilDate> days = {{2024, 2, 25}, {2024, 2, 28}, {2024, 2, 29}, {2024, 3, 1},   {2024, 3, 2},
                                       {2024, 3, 3},  {2025, 11, 30}, {2025, 12, 1}, {2025, 12, 27}, {2025, 12, 28},
                                       {2025, 12, 31}, {2026, 1, 1},  {2026, 1, 3},  {2026, 1, 4},   {2026, 1, 31},
                                       {2026, 2, 1}};
  // The server accepts scores dated by its own clock, so each day needs a server started at that
  // day. The database carries over between rounds, hence one sign-up in the first round and logins
  // after it.
  for (size_t i = 0; i < days.size(); ++i) {
    auto server = Start(ServerProcess::TestSettings(FakeTime(days[i])));
    ParseApi api = server->Api();
    const std::string token = i == 0 ? api.SignUp("Keeper") : api.LogIn("Keeper");
    ASSERT_EQ(api.Today(), ServerDate::Format(days[i]));
    // Two scores a day: the first and the last minute of the day are the same text.
    ASSERT_EQ(PostScore(api, token, "Keeper", static_cast<std::int64_t>(i + 1) * 10, ServerDate::Format(days[i])).status, 201);
    ASSERT_EQ(PostScore(api, token, "Keeper", static_cast<std::int64_t>(i + 1) * 10 + 1, ServerDate::Format(days[i])).status, 201);
  }

  auto server = Start();
  ParseApi api = server->Api();
  for (const CivilDate& t : days) {
    for (const auto& period : ClientPeriods(t)) {
      std::vector<std::int64_t> expected;
      // Later days hold higher scores, so walking backwards gives the expected list already in
      // descending order. Day 2 gives 31 and 30, then day 1 gives 21 and 20. The score alone names
      // its day, and 16 days with two scores each stay below the limit of 100.
      for (size_t i = days.size(); i-- > 0;) {
        if (!period.contains(ServerDate::ToDays(days[i]))) continue;
        expected.push_back(static_cast<std::int64_t>(i + 1) * 10 + 1);
        expected.push_back(static_cast<std::int64_t>(i + 1) * 10);
      }
      const Reply reply = api.Get("/parse/classes/Score", {{"where", period.where.dump()}, {"order", "-score"}, {"limit", "100"}});
      ASSERT_EQ(reply.status, 200) << reply.body;
      EXPECT_EQ(Scores(reply), expected) << period.name << " of " << ServerDate::Format(t);
    }
  }
}

// Posts 101 scores on each of two days, one more than the hundred a ranking shows, so the cut
// falls inside the data. Rows are compared by objectId because equal scores could not show whether
// they had changed places.
TEST_P(Conformance, TopHundredKeepsEqualScoresInArrivalOrder) {
  const CivilDate saturday{2026, 1, 3};
  std::vector<std::pair<std::int64_t, std::string>> posted;  // score, objectId, in arrival order
  for (const CivilDate& day : {AddDays(saturday, -1), saturday}) {
    auto server = Start(ServerProcess::TestSettings(FakeTime(day)));
    ParseApi api = server->Api();
    const std::string token = posted.empty() ? api.SignUp("Tie") : api.LogIn("Tie");
    for (int i = 0; i < 101; ++i) {
      // Three scores in a row are equal: 1000, 1000, 1000, then 993 three times, down to 769.
      // Saturday's are 3 higher, and since the steps are 7 apart no Friday score equals a Saturday
      // one, so every tie lies within one day.
      const std::int64_t score = 1000 - (i / 3) * 7 + (day == saturday ? 3 : 0);
      const Reply reply = PostScore(api, token, "Tie", score, ServerDate::Format(day));
      ASSERT_EQ(reply.status, 201);
      posted.emplace_back(score, reply.body["objectId"]);
    }
  }
  auto server = Start();
  ParseApi api = server->Api();
  const auto ids = [](const Reply& reply) {
    std::vector<std::string> list;
    for (const auto& row : reply.body["results"]) list.push_back(row["objectId"]);
    return list;
  };
  // The stable sort leaves equal scores in the order they were posted, which is the rule the
  // server has to meet. The rows are taken by value, so `posted` itself stays in arrival order for
  // the next call.
  const auto expectTop = [&](std::vector<std::pair<std::int64_t, std::string>> rows, size_t skip, size_t count) {
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> list;
    for (size_t i = skip; i < std::min(rows.size(), skip + count); ++i) list.push_back(rows[i].second);
    return list;
  };
  const std::vector<std::pair<std::int64_t, std::string>> ofSaturday(posted.begin() + 101, posted.end());
  // No limit is sent, and 100 of the day's 101 rows are expected, so this also holds the default
  // limit to 100.
  const Reply day = api.Get("/parse/classes/Score", {{"where", json({{"date", ServerDate::Format(saturday)}}).dump()}, {"order", "-score"}});
  EXPECT_EQ(ids(day), expectTop(ofSaturday, 0, 100));

  // From Sunday 28 December up to, not including, Sunday 4 January: the week crosses the year's
  // end and contains both days posted.
  const json week = {{"date", {{"$gte", Short(AddDays(saturday, -6))}, {"$lt", Short(AddDays(saturday, 1))}}}};
  EXPECT_EQ(ids(api.Get("/parse/classes/Score", {{"where", week.dump()}, {"order", "-score"}, {"limit", "100"}})),
            expectTop(posted, 0, 100));
  EXPECT_EQ(ids(api.Get("/parse/classes/Score", {{"where", week.dump()}, {"order", "-score"}, {"limit", "30"}, {"skip", "150"}})),
            expectTop(posted, 150, 30));
  // With a limit above the number of rows, all 2 * 101 = 202 come back, and `count` gives the same
  // total.
  const Reply all = api.Get("/parse/classes/Score", {{"where", week.dump()}, {"order", "-score"}, {"limit", "5000"}, {"count", "1"}});
  EXPECT_EQ(all.body["results"].size(), 202u);
  EXPECT_EQ(all.body["count"], 202);
}

TEST_P(Conformance, PeriodAnswersFollowNewScores) {
  const CivilDate sunday{2026, 1, 4};
  // Five minutes after midnight on a Sunday, with ten minutes of grace, one server accepts scores
  // for two days that belong to different weeks.
  auto server = Start(ServerProcess::TestSettings(FakeTime(sunday, 0, 5) + "date_grace_seconds = 600\n"));
  ParseApi api = server->Api();
  const std::string token = api.SignUp("Fresh");
  const std::string today = ServerDate::Format(sunday);
  const std::string saturday = ServerDate::Format(AddDays(sunday, -1));
  const json lastWeek = {{"date", {{"$gte", Short(AddDays(sunday, -7))}, {"$lt", Short(sunday)}}}};
  const json thisWeek = {{"date", {{"$gte", Short(sunday)}, {"$lt", Short(AddDays(sunday, 7))}}}};
  const auto top = [&](const json& where) {
    return Scores(api.Get("/parse/classes/Score", {{"where", where.dump()}, {"order", "-score"}}));
  };
  // Asking before any score exists gives the server an empty answer it could hold on to; the later
  // questions show that it does not outlive the first post.
  EXPECT_EQ(top(thisWeek), std::vector<std::int64_t>{});
  ASSERT_EQ(PostScore(api, token, "Fresh", 5, saturday).status, 201);
  ASSERT_EQ(PostScore(api, token, "Fresh", 7, today).status, 201);
  EXPECT_EQ(top(lastWeek), std::vector<std::int64_t>{5});
  EXPECT_EQ(top(thisWeek), std::vector<std::int64_t>{7});
  // Both weeks have been answered by now. A late score for yesterday must refresh last week's list
  // just as today's refreshes this week's.
  ASSERT_EQ(PostScore(api, token, "Fresh", 9, saturday).status, 201);
  ASSERT_EQ(PostScore(api, token, "Fresh", 8, today).status, 201);
  EXPECT_EQ(top(lastWeek), (std::vector<std::int64_t>{9, 5}));
  EXPECT_EQ(top(thisWeek), (std::vector<std::int64_t>{8, 7}));
}

TEST_P(Conformance, ConcurrentSignUpsOfOneNameHaveOneWinner) {
  auto server = Start();
  constexpr int kRacers = 16;
  // The threads wait at this gate until all sixteen exist, so that their sign-ups arrive as close
  // together as possible and really compete for the name.
  std::atomic<bool> go{false};
  std::atomic<int> created{0};
  std::atomic<int> taken{0};
  std::vector<std::thread> racers;
  for (int i = 0; i < kRacers; ++i) {
    racers.emplace_back([&, i] {
      ParseApi api = server->Api();
      // The two spellings are the same name without case, so uniqueness must hold on the folded
      // form even when both arrive at once.
      const std::string name = i % 2 ? "Racer" : "RACER";
      while (!go) std::this_thread::yield();
      const Reply reply = api.Post("/parse/users", {{"username", name}, {"password", "abcdefghijkl"}});
      if (reply.status == 201) ++created;
      // The else belongs to this second condition, so a 201 gets there too and is let through; any
      // other answer, such as an internal error from the lost race, counts as a failure.
      if (reply.status == 400 && reply.body["code"] == 202) ++taken;
      else if (reply.status != 201) ADD_FAILURE() << reply.status << " " << reply.body;
    });
  }
  go = true;
  for (auto& racer : racers) racer.join();
  EXPECT_EQ(created.load(), 1);
  EXPECT_EQ(taken.load(), kRacers - 1) << server->Log();
}

TEST_P(Conformance, RateLimitsAnswer429) {
  // Each limit is small enough to be hit by the next request: two sign-ups pass and the third gets
  // 429, one score passes and the second gets 429. A limit of 0 is off, as the first score shows
  // with score_per_ip at 0.
  auto server = Start(ServerProcess::TestSettings(
      "", "signup_per_ip = 2\nlogin_per_ip = 0\nlogin_per_user = 2\nscore_per_ip = 0\nscore_per_user = 1\n"));
  ParseApi api = server->Api();
  const std::string token = api.SignUp("One");
  api.SignUp("Two");
  const Reply third = api.Post("/parse/users", {{"username", "Three"}, {"password", "abcdefghijkl"}});
  EXPECT_EQ(third.status, 429);
  EXPECT_EQ(third.body["code"], 155);
  const std::string today = api.Today();
  EXPECT_EQ(PostScore(api, token, "One", 5, today).status, 201);
  EXPECT_EQ(PostScore(api, token, "One", 6, today).status, 429);
}

TEST_P(Conformance, WrongPasswordsDoNotLockTheOwnerOut) {
  auto server = Start(ServerProcess::TestSettings(
      "trust_forwarded_for = true\n", "login_per_ip = 0\nlogin_per_user = 3\n"));
  ParseApi api = server->Api();
  api.SignUp("Owner");
  // The server is told to believe the forwarded address, so one test process can act as several
  // clients. The name is sent in capitals, so logins and their limits have to work without regard
  // to case.
  const auto logIn = [&](const char* from, const char* password) {
    return api.Raw("POST", "/parse/login", {{"X-Parse-Application-Id", "ringwash"}, {"X-Forwarded-For", from}},
                   json({{"username", "OWNER"}, {"password", password}}).dump());
  };
  // Ten wrong guesses from each of two addresses, well beyond the limit of three for the user.
  for (int i = 0; i < 20; ++i) logIn(i % 2 ? "198.51.100.1" : "198.51.100.2", "guess");
  struct Case {
    const char* from;
    const char* password;
    int status;
  };
  // Here the order is part of the test, as each row is sent in the loop and changes what the next
  // one meets. The owner's four correct logins exceed login_per_user = 3 and still pass, so a
  // correct password from an address that has not guessed wrong does not use up the limit.
  const Case cases[] = {
      {"203.0.113.5", "abcdefghijkl", 200},  // the owner, again and again
      {"203.0.113.5", "abcdefghijkl", 200},
      {"203.0.113.5", "abcdefghijkl", 200},
      {"203.0.113.5", "abcdefghijkl", 200},
      {"198.51.100.1", "abcdefghijkl", 429},  // a guesser is refused even with the right password
      {"198.51.100.2", "guess", 429},
      {"203.0.113.6", "guess", 404},  // a new address may be wrong once...
      {"203.0.113.6", "abcdefghijkl", 429},  // ...and then it is a guesser
  };
  for (const auto& c : cases) {
    const Reply reply = logIn(c.from, c.password);
    EXPECT_EQ(reply.status, c.status) << c.from << " " << c.password << " " << reply.body;
  }
}

TEST_P(Conformance, AQueryTheIndexesDoNotServeIsStoppedAtItsBudget) {
  // The returned server is dropped at the end of this statement, so it no longer holds the SQLite
  // file when the rows are written directly below.
  Start();  // makes the schema
  // Numbers 0 to 399,999 give 400,000 scores, each value from 1 to 1000 occurring 400 times.
  // Posting them over HTTP would take far too long; as this goes past the server, the day is
  // entered in score_days by hand too.
  ExecSql(_db, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 399999) "
               "INSERT INTO scores (object_id, score, name, date, created_at, updated_at) "
               "SELECT 'z' || i, i % 1000 + 1, 'P' || (i % 777), '26/07/15 Wed', i, i FROM n; "
               "INSERT INTO score_days (date) VALUES ('26/07/15 Wed')");
  auto server = Start(ServerProcess::TestSettings(FakeTime({2026, 7, 15}) + "query_timeout_ms = 4\n"));
  ParseApi api = server->Api();
  // Sorting 400,000 rows by fields without an index takes far longer than 4 ms.
  const Reply slow = api.Get("/parse/classes/Score", {{"order", "name,-createdAt,objectId"}, {"limit", "1000"}, {"skip", "1000"}});
  EXPECT_EQ(slow.status, 400) << slow.body;
  EXPECT_EQ(slow.body["code"], 124);
  // The ranking's own questions are index reads and answer as before.
  const Reply today = api.Get("/parse/classes/Score", {{"where", json({{"date", "26/07/15 Wed"}}).dump()},
                                                       {"order", "-score"}, {"limit", "100"}});
  ASSERT_EQ(today.status, 200) << today.body;
  EXPECT_EQ(Scores(today).front(), 1000);
  // Row 12345 was given the score 12345 % 1000 + 1 = 346.
  EXPECT_EQ(api.Get("/parse/classes/Score/z12345").body["score"], 346);
}

TEST_P(Conformance, ForwardedAddressesCountOnlyBehindATrustedProxy) {
  const std::string limits = "signup_per_ip = 1\nlogin_per_ip = 0\nlogin_per_user = 0\nscore_per_ip = 0\nscore_per_user = 0\n";
  const auto signUp = [](ParseApi& api, const char* name, const char* from) {
    return api.Raw("POST", "/parse/users", {{"X-Parse-Application-Id", "ringwash"}, {"X-Forwarded-For", from}},
                   json({{"username", name}, {"password", "abcdefghijkl"}}).dump()).status;
  };
  {
    auto proxied = Start(ServerProcess::TestSettings("trust_forwarded_for = true\n", limits));
    ParseApi api = proxied->Api();
    EXPECT_EQ(signUp(api, "A1", "203.0.113.1"), 201);
    EXPECT_EQ(signUp(api, "A2", "198.51.100.7, 203.0.113.2"), 201);
    EXPECT_EQ(signUp(api, "A3", "10.9.9.9, 203.0.113.1"), 429);  // a client cannot pick its address
  }
  // Without the setting the header is ignored. Both sign-ups come from this machine's one address,
  // so the second is over the limit of one in spite of its other header. The block above has ended
  // the first server, so the database is free for this one.
  auto direct = Start(ServerProcess::TestSettings("", limits));
  ParseApi api = direct->Api();
  EXPECT_EQ(signUp(api, "B1", "203.0.113.1"), 201);
  EXPECT_EQ(signUp(api, "B2", "203.0.113.2"), 429);
}

TEST_P(Conformance, SessionsExpire) {
  const CivilDate day{2026, 7, 1};
  std::string token;
  {
    auto server = Start(ServerProcess::TestSettings(FakeTime(day, 10, 0) + "session_lifetime_seconds = 60\n"));
    token = server->Api().SignUp("Brief");
    EXPECT_EQ(server->Api().Get("/parse/users/me", {}, token).status, 200);
  }
  // Exactly 60 seconds after the sign-up: a session is already over when its age reaches its
  // lifetime, not just after that. The token is known to this second server through the database
  // alone.
  auto later = Start(ServerProcess::TestSettings(FakeTime(day, 10, 1) + "session_lifetime_seconds = 60\n"));
  EXPECT_EQ(later->Api().Get("/parse/users/me", {}, token).body["code"], 209);
}

TEST_P(Conformance, AcknowledgedScoresSurviveKill9) {
  const CivilDate day{2026, 8, 8};
  const std::string settings = ServerProcess::TestSettings(FakeTime(day));
  auto server = Start(settings);
  const std::string today = ServerDate::Format(day);
  const std::string token = server->Api().SignUp("Writer");

  constexpr int kWriters = 8;
  std::atomic<bool> stop{false};
  std::atomic<int> acknowledgedCount{0};
  // One list per writer, so the threads can append without a lock; just the running total is
  // shared, and it is atomic.
  std::vector<std::vector<std::string>> acknowledged(kWriters);
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      ParseApi api = server->Api();
      // A score that was stored but whose answer got lost in the kill is in no list. The test
      // therefore demands that acknowledged scores are stored, not that the two sets are equal.
      for (std::int64_t n = 1; !stop; ++n) {
        const Reply reply = PostScore(api, token, "Writer", n, today);
        if (reply.status != 201) break;  // the server is gone
        acknowledged[w].push_back(reply.body["objectId"]);
        ++acknowledgedCount;
      }
    });
  }
  // Killed in full flow: once a few hundred scores are acknowledged, with more in flight.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The deadline keeps a slow machine from waiting forever. Fewer than 300 scores are then
  // accepted, as long as more than 50 are found at the end.
  while (acknowledgedCount < 300 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The kill comes before `stop` is set, so the writers are still posting when the process dies;
  // the other way round they could have finished quietly first.
  server->Kill();
  stop = true;
  for (auto& writer : writers) writer.join();

  auto restarted = Start(settings);
  ParseApi api = restarted->Api();
  std::set<std::string> stored;
  for (std::string after;;) {  // paged by objectId, as skip is capped
    const Reply page = api.Get("/parse/classes/Score", {{"where", json({{"objectId", {{"$gt", after}}}}).dump()},
                                                         {"order", "objectId"}, {"limit", "1000"}});
    // Every insert also moves `after` on. As the page is sorted by objectId, it ends at the page's
    // greatest id, from which the next request continues; a page with fewer than 1000 rows is the
    // last.
    for (const auto& row : page.body["results"]) stored.insert(after = row["objectId"].get<std::string>());
    if (page.body["results"].size() < 1000) break;
  }
  size_t total = 0;
  for (const auto& list : acknowledged) {
    total += list.size();
    for (const auto& id : list) EXPECT_TRUE(stored.count(id)) << id << " was acknowledged but is lost";
  }
  EXPECT_GT(total, 50u);
}

TEST_P(Conformance, SigtermLetsRequestsInFlightFinish) {
  // Full-cost hashing keeps the sign-up busy while the signal arrives.
  auto server = Start("password_hash = \"interactive\"\n");
  ParseApi api = server->Api();
  ASSERT_EQ(api.Get("/parse/health").status, 200);  // the connection is now held by a worker
  Reply signUp;
  std::thread slow([&] { signUp = api.Post("/parse/users", {{"username", "Late"}, {"password", "abcdefghijkl"}}); });
  // Gives the sign-up time to reach the server before the signal. Sent too early, the request
  // might find a server that no longer takes any.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(server->Terminate(), 0);
  // The thread writes signUp, so it has to be joined before the answer is read.
  slow.join();
  EXPECT_EQ(signUp.status, 201) << signUp.body;
}

// Answers are cached in memory against counters of this process, so a second process must not
// write the same file behind its back.
TEST(SqliteFile, ServesOneProcessAtATime) {
  const std::string dir = ServerProcess::TempDir();
  const std::string db = "sqlite:" + dir + "/ranking.db";
  {
    ServerProcess first(db, ServerProcess::TestSettings());
    // The second process must refuse to start while the first holds the file. Once the first has
    // gone out of scope, the start below has to succeed, which shows that the hold ends with its
    // process.
    EXPECT_THROW(ServerProcess(db, ServerProcess::TestSettings()), std::runtime_error);
  }
  EXPECT_NO_THROW(ServerProcess(db, ServerProcess::TestSettings()));
  std::filesystem::remove_all(dir);
}

// Behind a load balancer any instance answers any request, and each sees the others' writes.
TEST(PostgresInstances, ShareOneDatabase) {
  const std::string db = PostgresCluster::Shared().NewDatabase();
  ServerProcess first(db, ServerProcess::TestSettings());
  ServerProcess second(db, ServerProcess::TestSettings());
  ParseApi a = first.Api();
  ParseApi b = second.Api();
  a.SignUp("Shared");
  // The sign-up went to one instance and the login to the other, and the token is then used on the
  // first: users and sessions have to live in the database, not in a process.
  const std::string token = b.LogIn("Shared");
  EXPECT_EQ(a.Get("/parse/users/me", {}, token).body["username"], "Shared");
  EXPECT_EQ(a.Today(), b.Today());
  EXPECT_EQ(a.Get("/parse/classes/Date").body["results"].size(), 1u);
  const json mine = {{"name", "Shared"}};
  // This question makes the first instance hold an empty answer before the score is posted through
  // the second one, which sets up the wait below.
  EXPECT_EQ(a.Get("/parse/classes/Score", {{"where", mine.dump()}}).body["results"].size(), 0u);
  ASSERT_EQ(b.Post("/parse/classes/Score", {{"score", 3}, {"name", "Shared"}, {"date", b.Today()}}, token).status, 201);
  EXPECT_EQ(b.Get("/parse/classes/Score", {{"where", mine.dump()}}).body["results"].size(), 1u);
  // The other instance trusts an answer it holds for at most a second.
  const auto asked = std::chrono::steady_clock::now();
  // Asks again until the score appears. The limit of three seconds leaves room beyond the one
  // second an answer may be held, so a busy machine does not fail the test.
  while (a.Get("/parse/classes/Score", {{"where", mine.dump()}}).body["results"].size() != 1u) {
    ASSERT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(3)) << "the held answer outlived its second";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

TEST(PostgresRestart, PooledConnectionsReconnectWithoutErrors) {
  ServerProcess server(PostgresCluster::Shared().NewDatabase(), ServerProcess::TestSettings());
  const std::string token = server.Api().SignUp("Steady");
  constexpr int kClients = 8;
  // Every client's requests go to the database: a session lookup, and a question not asked before.
  const auto burst = [&](int round) {
    std::vector<std::thread> clients;
    std::vector<std::vector<int>> statuses(kClients);
    for (int c = 0; c < kClients; ++c) {
      clients.emplace_back([&, c] {
        ParseApi api = server.Api();
        for (int i = 0; i < 5; ++i) {
          statuses[c].push_back(api.Get("/parse/users/me", {}, token).status);
          // The number differs for each request, so no answer can come from the cache: round 0
          // uses values up to 7 * 10 + 4 = 74 and round 1 starts at 100.
          const json where = {{"score", {{"$gt", round * 100 + c * 10 + i}}}};
          statuses[c].push_back(api.Get("/parse/classes/Score", {{"where", where.dump()}}).status);
        }
      });
    }
    for (auto& client : clients) client.join();
    return statuses;
  };
  burst(0);  // the pool now holds several connections
  // Cuts the connections in the pool while the server keeps running. The next burst meets them
  // dead, and each of its requests must still get a 200.
  PostgresCluster::Shared().Restart();
  for (const auto& statuses : burst(1)) {
    for (int status : statuses) EXPECT_EQ(status, 200);
  }
  // The log covers both bursts and the sign-up, so an internal error in any of them would show
  // here as well.
  EXPECT_EQ(server.AccessLog().find("\"status\":500"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, Conformance, ::testing::Values(StoreKind::Sqlite));
INSTANTIATE_TEST_SUITE_P(Postgres, Conformance, ::testing::Values(StoreKind::Postgres));

}  // namespace
}  // namespace rw::test
