// The Parse client against a fake server: queries on the wire, error codes, users, cloud functions,
// file uploads, time-outs, and
// answers that only arrive through DeliverFinished on the calling thread; the [online] settings.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <tuple>
#include <vector>

#include "backend/FakeParseServer.h"
#include "backend/OnlineSettings.h"
#include "backend/ParseClient.h"
#include "support/TempFolder.h"

namespace rw {
namespace {

using json = nlohmann::json;
using test::FakeParseServer;

// Gives each test a fresh fake server and helpers to build clients for it and wait for their
// answers. A request goes out through one of the client's Async calls, the server answers it on
// another thread, and the callback runs only when the test calls DeliverFinished. Because
// GoogleTest builds a new fixture for every test, stored objects, users and failure switches never
// carry over. Callbacks write to locals of the test by reference, so a test has to deliver its
// answers while those locals are alive.
class BackendClientTest : public ::testing::Test {
 protected:
  // The time-out is in seconds. Tests shorten it to provoke a time-out or lengthen it to rule one
  // out.
  ParseClient MakeClient(std::string url, int timeout = 5, std::string appId = FakeParseServer::kAppId) {
    return ParseClient(ParseClient::Config{std::move(url), std::move(appId), timeout});
  }
  // Delivers until the callback has run; fails instead of hanging.
  static void DeliverUntil(ParseClient& client, const bool& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
    // The steady clock keeps the limit right even if the system time is changed during the run.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done && std::chrono::steady_clock::now() < end) {
      // Callbacks run inside this call, on this thread, which is why the flag can be a plain bool
      // and needs no atomic.
      client.DeliverFinished();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed assertion returns from this helper only; the calling test is marked as failed but
    // carries on.
    ASSERT_TRUE(done) << "no answer delivered";
  }
  // Turns an asynchronous save into a blocking call: the caller's function receives a callback and
  // passes it to the client method under test. An empty result means success, so callers write
  // EXPECT_FALSE for a save that should work. After a time-out the result is empty too, but the
  // failure is already recorded.
  std::optional<BackendError> SaveAndWait(ParseClient& client, const std::function<void(ParseClient::SaveCallback)>& call) {
    bool done = false;
    std::optional<BackendError> result;
    call([&](const std::optional<BackendError>& error) {
      result = error;
      done = true;
    });
    DeliverUntil(client, done);
    return result;
  }

  // As a fixture member it outlives the clients, which are locals of the test bodies, so no client
  // is left talking to a destroyed server.
  FakeParseServer server;
};

TEST_F(BackendClientTest, QueryIsSentAsWhereOrderLimitAndAnswersOnlyThroughDelivery) {
  // The rows are stored out of score order, and the November one lies outside the queried range.
  // Dates are compared as text, which works because they run year, month, day: "26/11/30 Mon"
  // sorts before "26/12/01".
  server.AddObject("Score", {{"score", 300}, {"name", "b"}, {"date", "26/12/22 Tue"}});
  server.AddObject("Score", {{"score", 500}, {"name", "a"}, {"date", "26/12/21 Mon"}});
  server.AddObject("Score", {{"score", 100}, {"name", "c"}, {"date", "26/11/30 Mon"}});
  ParseClient client = MakeClient(server.Url());
  ParseQuery query("Score");
  query.WhereGreaterThanOrEqualTo("date", "26/12/01").WhereLessThan("date", "27/01/01").OrderByDescending("score").Limit(2);

  bool done = false;
  std::vector<std::string> names;
  const std::thread::id mainThread = std::this_thread::get_id();
  client.FindAsync(query, [&](const std::optional<BackendError>& error, std::vector<ParseObject>& objects) {
    EXPECT_FALSE(error);
    // The callback must run on the thread that calls DeliverFinished, not on the one that did the
    // network work.
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    for (const ParseObject& o : objects) names.push_back(o.GetString("name").value_or("?"));
    done = true;
  });
  // After this the answer is in, so a callback that did not wait for delivery would already have
  // set the flag.
  client.WaitForAnswers();
  EXPECT_FALSE(done) << "a callback ran before DeliverFinished";
  DeliverUntil(client, done);
  // Of the two December rows, a with 500 comes before b with 300.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));

  const httplib::Params params = server.LastParams();
  // Both conditions on the date must end up in one object under that field. Comparing parsed JSON
  // keeps the order of keys out of the test.
  EXPECT_EQ(json::parse(params.find("where")->second), (json{{"date", {{"$gte", "26/12/01"}, {"$lt", "27/01/01"}}}}));
  EXPECT_EQ(params.find("order")->second, "-score");
  EXPECT_EQ(params.find("limit")->second, "2");
  EXPECT_EQ(server.LastHeaders().find("X-Parse-Application-Id")->second, FakeParseServer::kAppId);
}

// Headless runs wait before each frame's delivery, so every answer arrives one frame after its request.
TEST_F(BackendClientTest, WaitingForAnswersMakesTheNextDeliveryCarryThemAll) {
  server.AddObject("Score", {{"score", 300}, {"name", "b"}, {"date", "26/12/22 Tue"}});
  ParseClient client = MakeClient(server.Url());
  int answered = 0;
  // Three requests are started before any is waited for, so the wait has to cover all of them and
  // not only the first.
  for (int i = 0; i < 3; ++i)
    client.FindAsync(ParseQuery("Score"), [&](const std::optional<BackendError>& error, std::vector<ParseObject>& objects) {
      EXPECT_FALSE(error);
      EXPECT_EQ(objects.size(), 1u);
      ++answered;
    });
  client.WaitForAnswers();
  EXPECT_EQ(answered, 0) << "waiting delivers nothing by itself";
  // A single delivery on purpose: the polling of DeliverUntil would hide an answer that came late.
  client.DeliverFinished();
  EXPECT_EQ(answered, 3);
  EXPECT_EQ(client.PendingCount(), 0u);
  client.WaitForAnswers();  // nothing in flight: returns at once
}

TEST_F(BackendClientTest, QueryParametersForEveryCondition) {
  // This looks at the parameters alone and sends nothing. Equality is written as the bare value,
  // other comparisons as an operator object, and the two bounds on score share one such object.
  ParseQuery query("Score");
  query.WhereEqualTo("name", "x").WhereGreaterThan("score", 1).WhereLessThanOrEqualTo("score", 9);
  query.OrderByAscending("date").ThenByDescending("score");
  const auto params = query.ToParameters();
  ASSERT_EQ(params.size(), 2u);  // no limit set
  EXPECT_EQ(json::parse(params[0].second), (json{{"name", "x"}, {"score", {{"$gt", 1}, {"$lte", 9}}}}));
  // The second sort key is appended after a comma, with its own minus for descending.
  EXPECT_EQ(params[1], (std::pair<std::string, std::string>{"order", "date,-score"}));
  // A query without conditions yields no parameters at all, rather than an empty where.
  EXPECT_TRUE(ParseQuery("Date").ToParameters().empty());
}

TEST_F(BackendClientTest, FailuresCarryParseCodes) {
  struct Case {
    int status;
    int code;
    int expected;
  };
  // The expected code is the one in the answer's body, not something derived from the HTTP status:
  // status 400 appears with 202, 137 and 209.
  for (const Case& c : {Case{400, 202, 202}, Case{400, 137, 137}, Case{404, 101, 101}, Case{429, 155, 155},
                        Case{400, 209, 209}, Case{500, 1, 1}}) {
    server.FailWith(c.status, c.code);
    ParseClient client = MakeClient(server.Url());
    bool done = false;
    client.FindAsync(ParseQuery("Score"), [&](const std::optional<BackendError>& error, std::vector<ParseObject>&) {
      // An assertion inside a callback leaves only the callback. The flag then stays false, and
      // the wait below ends by its own limit.
      ASSERT_TRUE(error);
      EXPECT_EQ(error->code, c.expected) << "HTTP " << c.status;
      EXPECT_EQ(error->message, "failing on purpose");
      done = true;
    });
    DeliverUntil(client, done);
  }
  // Status 0 switches the server back to normal answers, so the next error is due to the
  // application id alone.
  server.FailWith(0, 0);
  ParseClient wrongApp = MakeClient(server.Url(), 5, "other-app");
  bool done = false;
  wrongApp.FindAsync(ParseQuery("Score"), [&](const std::optional<BackendError>& error, std::vector<ParseObject>&) {
    ASSERT_TRUE(error);
    // The server's refusal carries a message but no code, and the client must fill in its general
    // one.
    EXPECT_EQ(error->code, BackendError::kOtherCause);
    EXPECT_EQ(error->message, "unauthorized");
    done = true;
  });
  DeliverUntil(wrongApp, done);
}

TEST_F(BackendClientTest, DuplicateNameCodes) {
  // The extra parentheses are needed because the macro would otherwise split its argument at the
  // comma inside the braces.
  for (int code : {202, 137}) EXPECT_TRUE((BackendError{code, ""}.IsDuplicateName())) << code;
  for (int code : {100, 101, 142, -1}) EXPECT_FALSE((BackendError{code, ""}.IsDuplicateName())) << code;
}

TEST_F(BackendClientTest, DeadNetworkAndStalledServerEndAsConnectionFailed) {
  struct Case {
    const char* what;
    std::string url;
    int timeout;
  };
  // The stall of 1.6 s outlasts the client's time-out of 1 s, so the first case has to end by
  // timing out.
  server.StallFor(std::chrono::milliseconds(1600));
  // Binding to a free port and releasing it yields a port number on which nothing is listening.
  const int closedPort = [] {
    httplib::Server probe;
    return probe.bind_to_any_port("127.0.0.1");  // freed again when probe goes
  }();
  // A time-out, a refused connection, a scheme that cannot be used and a failed TLS handshake must
  // all reach the caller as the same error code.
  for (const Case& c : {Case{"stalled", server.Url(), 1},
                        Case{"nobody listening", "http://127.0.0.1:" + std::to_string(closedPort) + "/parse", 1},
                        Case{"unusable url", "ftp://example", 1},
                        Case{"https to a plain server", "https://127.0.0.1:" + std::to_string(server.Port()) + "/parse", 1}}) {
    ParseClient client = MakeClient(c.url, c.timeout);
    bool done = false;
    const auto start = std::chrono::steady_clock::now();
    client.FindAsync(ParseQuery("Date"), [&](const std::optional<BackendError>& error, std::vector<ParseObject>&) {
      ASSERT_TRUE(error) << c.what;
      EXPECT_EQ(error->code, BackendError::kConnectionFailed) << c.what;
      done = true;
    });
    // The wait allows 8 s, more than the 5 s checked below, so a slow answer fails on its duration
    // instead of as a missing answer.
    DeliverUntil(client, done, std::chrono::seconds(8));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
  }
  server.StallFor(std::chrono::milliseconds(0));
}

TEST_F(BackendClientTest, ShuttingDownWithARequestInFlightDoesNotWaitForIt) {
  // The stall is longer than the 1.5 s allowed below, and the client's time-out of 15 s is longer
  // still. Neither the answer nor the time-out can therefore end the request in time; only the
  // shutdown can.
  server.StallFor(std::chrono::milliseconds(2000));
  const auto start = std::chrono::steady_clock::now();
  {
    // The inner block exists to destroy the client while its request is still open.
    ParseClient client = MakeClient(server.Url(), 15);
    client.FindAsync(ParseQuery("Date"), [](const std::optional<BackendError>&, std::vector<ParseObject>&) {
      ADD_FAILURE() << "delivered after shutdown";
    });
    // Shut down only once the request is at the server, stalled there.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (server.RequestCount() == 0 && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
    // The server counts a request before it sleeps, so a count of 1 means the request has arrived
    // and is being held.
    ASSERT_EQ(server.RequestCount(), 1);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
  server.StallFor(std::chrono::milliseconds(0));
}

TEST_F(BackendClientTest, SignUpLogInAndSaveCurrentUserFields) {
  ParseClient client = MakeClient(server.Url());
  EXPECT_FALSE(SaveAndWait(client, [&](auto cb) { client.SignUpAsync("Mika", "pw-one", json::object(), cb); }));
  // Signing up also logs the new user in; no separate log-in is needed.
  ASSERT_NE(client.CurrentUser(), nullptr);
  EXPECT_EQ(client.CurrentUser()->GetString("username"), "Mika");

  // The name differs from the first only in case, and the server treats the two as the same
  // account.
  const auto taken = SaveAndWait(client, [&](auto cb) { client.SignUpAsync("MIKA", "pw-two", json::object(), cb); });
  ASSERT_TRUE(taken);
  EXPECT_TRUE(taken->IsDuplicateName());

  client.LogOut();
  const auto wrong = SaveAndWait(client, [&](auto cb) { client.LogInAsync("Mika", "bad", cb); });
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->code, BackendError::kObjectNotFound);
  // The log-out cleared the user, and a refused log-in must not put one back.
  EXPECT_EQ(client.CurrentUser(), nullptr);

  EXPECT_FALSE(SaveAndWait(client, [&](auto cb) { client.LogInAsync("Mika", "pw-one", cb); }));
  ASSERT_NE(client.CurrentUser(), nullptr);
  EXPECT_FALSE(client.SessionToken().empty());
  // This changes only the client's copy; the server learns of it through the save that follows.
  client.CurrentUser()->Set("LoginNums", "1");
  EXPECT_FALSE(SaveAndWait(client, [&](auto cb) { client.SaveCurrentUserAsync(cb); }));
  EXPECT_EQ(server.User("Mika")["LoginNums"], "1");
  // The token has to travel with the save, as the server refuses to update a user without the
  // matching one.
  EXPECT_EQ(server.LastHeaders().find("X-Parse-Session-Token")->second, client.SessionToken());

  server.FailWith(400, 209);  // the server forgot the session: it is dropped, later requests go without
  EXPECT_EQ(SaveAndWait(client, [&](auto cb) { client.SaveCurrentUserAsync(cb); })->code, BackendError::kInvalidSessionToken);
  EXPECT_EQ(client.CurrentUser(), nullptr);
  server.FailWith(0, 0);
  // The server answers normally again, so this error comes from having no user any more. It still
  // arrives through the callback like any other.
  const auto noUser = SaveAndWait(client, [&](auto cb) { client.SaveCurrentUserAsync(cb); });
  ASSERT_TRUE(noUser);
  EXPECT_EQ(noUser->code, BackendError::kSessionMissing);
}

TEST_F(BackendClientTest, SavedObjectReachesTheClass) {
  ParseClient client = MakeClient(server.Url());
  ParseObject score("Score");
  score.Set("score", 1200);
  score.Set("name", "Mika");
  score.Set("date", "26/12/23 Wed");
  EXPECT_FALSE(SaveAndWait(client, [&](auto cb) { client.SaveAsync(score, cb); }));
  const auto stored = server.Objects("Score");
  ASSERT_EQ(stored.size(), 1u);
  // The score must arrive as a JSON number; the text "1200" would not compare equal.
  EXPECT_EQ(stored[0]["score"], 1200);
  EXPECT_EQ(stored[0]["date"], "26/12/23 Wed");
}

TEST_F(BackendClientTest, CloudFunctionSendsItsParamsAndAnswersItsResultOrCode141) {
  ParseClient client = MakeClient(server.Url());
  // The seed is the largest unsigned 32-bit value, so reading it through a signed 32-bit integer
  // anywhere on the way would change it.
  server.DefineFunction("runTicket", {{"ticket", "t1"}, {"seed", 4294967295u}});
  // Code 0 stands for a call without an error. The second name was never defined on the server,
  // which makes it answer with the script failure.
  for (const auto& [name, code, result] : std::vector<std::tuple<std::string, int, json>>{
           {"runTicket", 0, {{"ticket", "t1"}, {"seed", 4294967295u}}},
           {"other", BackendError::kScriptFailed, nullptr},
       }) {
    bool done = false;
    std::optional<BackendError> failure;
    json answered;
    client.CallFunctionAsync(name, {{"build", "ab12"}}, [&](const std::optional<BackendError>& error, const json& r) {
      failure = error;
      answered = r;
      done = true;
    });
    DeliverUntil(client, done);
    EXPECT_EQ(failure ? failure->code : 0, code) << name;
    EXPECT_EQ(answered, result) << name;
    // The server records the body before it looks up the function, so the parameters can be
    // checked for the failed call as well.
    EXPECT_EQ(json::parse(server.LastBody()), (json{{"build", "ab12"}}));
  }
}

TEST_F(BackendClientTest, UploadSendsRawBytesAndAnswersTheStoredFile) {
  ParseClient client = MakeClient(server.Url());
  // The length is given because the text holds a zero byte, at which a plain literal would be cut
  // to 5 bytes. The bytes ff and 80 are not valid UTF-8, so sending the content as text would show
  // up too.
  const std::string bytes("RWRR\x01\x00\xff\x80 run", 12);
  bool done = false;
  std::optional<BackendError> failure;
  json file;
  client.UploadFileAsync("run.rwr", bytes, [&](const std::optional<BackendError>& error, const json& stored) {
    failure = error;
    file = stored;
    done = true;
  });
  DeliverUntil(client, done);
  ASSERT_FALSE(failure) << failure->message;
  const auto files = server.Files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].bytes, bytes);
  EXPECT_EQ(files[0].contentType, "application/octet-stream");
  // The server answers only name and url; the type entry is added by the client, giving the form
  // in which Parse refers to a file.
  EXPECT_EQ(file, (json{{"__type", "File"},
                        {"name", files[0].name},
                        {"url", server.Url() + "/files/" + FakeParseServer::kAppId + "/" + files[0].name}}));

  server.FailWith(503, BackendError::kRequestLimitExceeded);
  done = false;
  client.UploadFileAsync("run.rwr", bytes, [&](const std::optional<BackendError>& error, const json& stored) {
    failure = error;
    file = stored;
    done = true;
  });
  DeliverUntil(client, done);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->code, BackendError::kRequestLimitExceeded);
  // The variable still holds the first upload's answer, so this shows that a failure passes a null
  // result to the callback.
  EXPECT_TRUE(file.is_null());
}

TEST(BackendSettingsTest, EachValueThatCannotBeReadKeepsItsDefaultAndIsNoted) {
  const test::TempFolder dir("online-settings");
  const auto file = dir.Path() / OnlineSettings::kFileName;
  const std::string at = file.string() + ": ";
  struct Case {
    const char* text;
    const char* url;
    const char* appId;
    int timeout;
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      {"[online]\nserver_url = \"https://r.example/parse\"\napp_id = \"x\"\ntimeout_seconds = 7\n",
       "https://r.example/parse", "x", 7, {}},
      {"[audio]\nvolume = 1\n", "", "ringwash", 15, {}},
      {"[online]\napp_id = \"x\"\ntimeout_seconds = 0\nserver_url = 3\n",
       "",
       "x",
       15,
       {at + "line 4: online.server_url must be a string; its default is used",
        at + "line 3: online.timeout_seconds must be a whole number from 1 to 600; its default is used"}},
      {"[online]\ntimeout_seconds = 7.5\nregister_pass = [\"a\"]\nserver_url = \"https://r.example/parse\"\n",
       "https://r.example/parse",
       "ringwash",
       15,
       {at + "line 3: online.register_pass must be a string; its default is used",
        at + "line 2: online.timeout_seconds must be a whole number from 1 to 600; its default is used"}},
      {"online = 3\n", "", "ringwash", 15, {at + "line 1: online must be a table; the defaults are used"}},
  };
  for (const Case& c : cases) {
    // Every case overwrites the same file, which keeps the path at the start of the notes the
    // same.
    dir.Write(OnlineSettings::kFileName, c.text);
    std::vector<std::string> notes;
    const OnlineSettings settings = OnlineSettings::Load(file, &notes);
    EXPECT_EQ(settings.serverUrl, c.url) << c.text;
    EXPECT_EQ(settings.appId, c.appId) << c.text;
    EXPECT_EQ(settings.timeoutSeconds, c.timeout) << c.text;
    EXPECT_EQ(notes, c.notes) << c.text;
  }
  // A file that does not parse or is no file: every default, and toml++'s reason at the line it
  // stopped on.
  dir.Write(OnlineSettings::kFileName, "[online]\napp_id = \"x\"\n[online\n");
  std::vector<std::string> notes;
  EXPECT_EQ(OnlineSettings::Load(file, &notes).appId, OnlineSettings::kDefaultAppId);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].rfind(at + "line 3: ", 0), 0u) << notes[0];
  EXPECT_TRUE(notes[0].ends_with("; the defaults are used")) << notes[0];
  // A missing file is normal and gives no note. The list still holds the note of the load before,
  // so Load has to clear it.
  EXPECT_EQ(OnlineSettings::Load(dir.Path() / "missing.toml", &notes).appId, OnlineSettings::kDefaultAppId);
  EXPECT_TRUE(notes.empty());
  // The file must go first, because a folder cannot be created under a name that is taken.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  EXPECT_EQ(OnlineSettings::Load(file, &notes).appId, OnlineSettings::kDefaultAppId);
  EXPECT_EQ(notes, std::vector<std::string>{at + "is not a file; the defaults are used"});
}

}  // namespace
}  // namespace rw
