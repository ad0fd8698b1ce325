// The ranking client of one owner against a fake backend: the server date, the six period queries
// and their filters, absent and present arrays; and the account's device secret and login count.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "backend/FakeParseServer.h"
#include "game/BackendFrames.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/ranking/ChallengeLogin.h"
#include "game/ranking/NameRegistration.h"
#include "game/ranking/RankingAccount.h"
#include "game/ranking/ServerData.h"
#include "support/TempFolder.h"

namespace rw {
namespace {

using json = nlohmann::json;
using Period = RankingTestObject::Period;
using test::FakeParseServer;

// Members are built in declaration order and destroyed in reverse. The server must come first
// because the client's configuration takes its URL, the frame driver is given the client's
// address, and serverData works on the same client.
class RankingClientTest : public ::testing::Test {
 protected:
  // Each log line is stored as "level:text", so a test can search for one whole string such as
  // "warning:..." and check level and wording together. The listener captures this fixture and
  // therefore has to be removed before the fixture goes.
  void SetUp() override {
    Log::SetListener([this](Log::Level level, std::string_view text) {
      logs.push_back(std::string(Log::LevelName(level)) + ":" + std::string(text));
    });
  }
  // GoogleTest calls this before the members are destroyed, so anything logged while the client or
  // server shuts down cannot reach the vector that is already gone.
  void TearDown() override { Log::SetListener({}); }

  template <class Pred>
  void FramesUntil(Pred pred) { frames.FramesUntil(pred); }
  void Run(Sequence sequence) { frames.Run(std::move(sequence)); }
  // An empty result means the call succeeded, which is why the tests below wrap successful calls
  // in EXPECT_FALSE or ASSERT_FALSE.
  std::optional<BackendError> Wait(const std::function<void(ParseClient::SaveCallback)>& call) { return frames.Wait(call); }
  // The row goes straight into the server without passing through the client. The date must be the
  // full text with its weekday, because the query for a single day compares the whole string.
  void AddScore(int score, const std::string& name, const std::string& date) {
    server.AddObject("Score", {{"score", score}, {"name", name}, {"date", date}});
  }

  FakeParseServer server;
  ParseClient client{ParseClient::Config{server.Url(), FakeParseServer::kAppId, 5}};
  test::BackendFrames frames{&client};
  // This refers to a component obtained from frames, so it must stay declared after frames.
  Component& host = frames.HostComponent();
  ServerData serverData{client};
  std::vector<std::string> logs;
};

// The smaller date is added first, so taking the first stored row would give the wrong day.
// Descending order on the text works because the year comes first, then month and day: "26/12/23
// Wed" sorts above "26/12/22 Tue".
TEST_F(RankingClientTest, DateRequestTakesTheGreatestTodayAndLaterRequestsSucceedAtOnce) {
  server.AddObject("Date", {{"today", "26/12/22 Tue"}});
  server.AddObject("Date", {{"today", "26/12/23 Wed"}});
  std::vector<ServerData::NetworkResult> results;
  const auto record = [&](ServerData&, ServerData::NetworkResult r) { results.push_back(r); };
  serverData.StartGettingTodayDate(host, record);
  FramesUntil([&] { return !results.empty(); });
  EXPECT_EQ(results[0], ServerData::NetworkResult::Success);
  EXPECT_EQ(serverData.Today(), "26/12/23 Wed");
  EXPECT_NE(std::find(logs.begin(), logs.end(), "info:検索に成功しました。"), logs.end());
  EXPECT_EQ(server.LastParams().find("order")->second, "-today");

  serverData.StartGettingTodayDate(host, record);  // the sequence runs up to its first wait at once
  // No frame has run since the second request, so its result can only come from the date already
  // held. This is an ASSERT because the next line reads the second element.
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1], ServerData::NetworkResult::Success);
}

// Each case gets its own server, client and ServerData. A ServerData that already holds a date
// would report success without looking at the prepared answer.
TEST_F(RankingClientTest, DateRequestFailsOnErrorsAndOnAnswersWithoutAUsableDate) {
  struct Case {
    const char* what;
    json today;  // null: no Date object at all
    // With 0 the server answers normally, so the first two cases reach the client's own check and
    // log 101. A nonzero status makes the request fail with the code given to FailWith, here 119.
    int failStatus;
    std::string log;
  };
  // The second case does find an object, but "tomorrow" cannot be read as a date and ends like a
  // missing one. The third stores a valid date, so only the forced failure can explain its error.
  for (const Case& c : {Case{"no date object", nullptr, 0, "検索に失敗しました。エラーコード：101"},
                        Case{"not a date", "tomorrow", 0, "検索に失敗しました。エラーコード：101"},
                        Case{"server error", "26/12/23 Wed", 400, "検索に失敗しました。エラーコード：119"}}) {
    FakeParseServer failing;
    if (!c.today.is_null()) failing.AddObject("Date", {{"today", c.today}});
    failing.FailWith(c.failStatus, 119);
    ParseClient other(ParseClient::Config{failing.Url(), FakeParseServer::kAppId, 5});
    ServerData data(other);
    // The first two cases expect the same line. Without clearing, the second could pass on the
    // line left by the first.
    logs.clear();
    std::optional<ServerData::NetworkResult> result;
    data.StartGettingTodayDate(host, [&](ServerData&, ServerData::NetworkResult r) { result = r; });
    // The frame driver works with one client at a time, so it has to be switched to this case's
    // client for the answer to arrive. It is switched back before the loop body ends, because the
    // local client is destroyed there.
    frames.SetClient(&other);
    FramesUntil([&] { return result.has_value(); });
    frames.SetClient(&client);
    EXPECT_EQ(result, ServerData::NetworkResult::Error) << c.what;
    EXPECT_FALSE(data.Today()) << c.what;
    EXPECT_NE(std::find(logs.begin(), logs.end(), "info:" + c.log), logs.end()) << c.what;
  }
}

// PeriodQuery only builds a query from the period and the date text, so nothing is sent here and
// the JSON filter can be compared directly.
TEST_F(RankingClientTest, PeriodFiltersOnTheServerDate) {
  struct Case {
    Period period;
    const char* today;
    json where;
  };
  // Single days match the full text, with the weekday worked out anew: the day before "27/01/01
  // Fri" is "26/12/31 Thu". Weeks and months use a range that includes its start and excludes its
  // end, written without weekdays. Weeks begin on Sunday, so the 20th and Saturday the 26th share
  // one range, while Thursday the 31st falls in 26/12/27 to 27/01/03. The last case shows that a
  // date without a weekday is accepted too.
  const Case cases[] = {
      {Period::Today, "26/12/23 Wed", {{"date", "26/12/23 Wed"}}},
      {Period::ThisWeek, "26/12/20 Sun", {{"date", {{"$gte", "26/12/20"}, {"$lt", "26/12/27"}}}}},
      {Period::ThisWeek, "26/12/26 Sat", {{"date", {{"$gte", "26/12/20"}, {"$lt", "26/12/27"}}}}},
      {Period::ThisWeek, "26/12/31 Thu", {{"date", {{"$gte", "26/12/27"}, {"$lt", "27/01/03"}}}}},
      {Period::ThisMonth, "26/12/23 Wed", {{"date", {{"$gte", "26/12/01"}, {"$lt", "27/01/01"}}}}},
      {Period::PreviousDay, "27/01/01 Fri", {{"date", "26/12/31 Thu"}}},
      {Period::PreviousWeek, "26/12/23 Wed", {{"date", {{"$gte", "26/12/13"}, {"$lt", "26/12/20"}}}}},
      {Period::PreviousMonth, "27/01/15 Fri", {{"date", {{"$gte", "26/12/01"}, {"$lt", "27/01/01"}}}}},
      {Period::ThisMonth, "28/02/10", {{"date", {{"$gte", "28/02/01"}, {"$lt", "28/03/01"}}}}},
  };
  for (const Case& c : cases) {
    const ParseQuery query = ServerData::PeriodQuery(c.period, c.today);
    EXPECT_EQ(query.Where(), c.where) << c.today << " period " << static_cast<int>(c.period);
    EXPECT_EQ(query.ClassName(), "Score");
    const auto params = query.ToParameters();
    // Parameters are read by position, so their order is part of the expectation. The minus sign
    // sorts the highest score first.
    EXPECT_EQ(params[1].second, "-score");
    EXPECT_EQ(params[2].second, "100");
  }
}

// Today is a Sunday, the first day of a week. Saturday the 19th is therefore yesterday and in the
// previous week, yet still in this month, so one row tests three periods. The 300 is added before
// the 500 to show that the order comes from the score and not from insertion.
TEST_F(RankingClientTest, PeriodQueriesFillPresentArraysAndLeaveTheRestEmpty) {
  server.AddObject("Date", {{"today", "26/12/20 Sun"}});
  AddScore(300, "today-b", "26/12/20 Sun");
  AddScore(500, "today-a", "26/12/20 Sun");
  AddScore(400, "last-sat", "26/12/19 Sat");  // yesterday, the previous week, this month
  AddScore(200, "november", "26/11/30 Mon");
  serverData.ClearGotData();
  // An absent array means that there is no answer, which differs from a present array whose
  // records are empty.
  EXPECT_FALSE(serverData.DaylyRanking());

  Run(serverData.GetTodayRankingData(host));  // asks for the date first
  ASSERT_TRUE(serverData.DaylyRanking());
  const ServerData::Ranking& day = *serverData.DaylyRanking();
  EXPECT_EQ(day[0].name, "today-a");
  EXPECT_EQ(day[0].score, 500);
  // The parts come from the text "26/12/20 Sun". The year keeps its two digits and is 26, not
  // 2026.
  EXPECT_EQ(day[0].dayOfTheWeek, "Sun");
  EXPECT_EQ(day[0].year, 26);
  EXPECT_EQ(day[1].name, "today-b");
  // Two rows match today, so the slots from index 2 up to the last one checked, 99, keep default
  // records. Readers have to test IsEmpty rather than rely on the array's size.
  EXPECT_TRUE(day[2].IsEmpty());
  EXPECT_EQ(day[99], RankingTestObject::Score{});

  struct Case {
    // Queries for previous periods take no host component, unlike those for current periods. They
    // do not ask for the date themselves and depend on one fetched earlier.
    Sequence (ServerData::*query)();
    const std::optional<ServerData::Ranking>& (ServerData::*read)() const;
    std::vector<std::string> names;
  };
  // Both results are read only after the loop below, which also checks that the queries for
  // previous periods leave these arrays alone.
  Run(serverData.GetWeeklyRankingData(host));
  Run(serverData.GetMonthlyRankingData(host));
  // With today the 20th, the previous day is the 19th, the previous week runs from the 13th to the
  // 19th, and the previous month is November. Each therefore holds exactly one of the four rows.
  for (const Case& c : {Case{&ServerData::GetPrevTodayRankingData, &ServerData::PrevDaylyRanking, {"last-sat"}},
                        Case{&ServerData::GetPrevWeeklyRankingData, &ServerData::PrevWeeklyRanking, {"last-sat"}},
                        Case{&ServerData::GetPrevMonthlyRankingData, &ServerData::PrevMonthlyRanking, {"november"}}}) {
    Run((serverData.*c.query)());
    const auto& ranking = (serverData.*c.read)();
    ASSERT_TRUE(ranking);
    std::vector<std::string> names;
    for (const auto& s : *ranking)
      if (!s.IsEmpty()) names.push_back(*s.name);
    EXPECT_EQ(names, c.names);
  }
  // The week starting on the 20th holds 500 and 300. The month adds the 400 from the 19th, giving
  // 500, 400, 300, so its second place is last-sat and its fourth slot is unused.
  EXPECT_EQ((*serverData.WeeklyRanking())[0].name, "today-a");
  EXPECT_EQ((*serverData.MonthlyRanking())[1].name, "last-sat");
  EXPECT_EQ((*serverData.MonthlyRanking())[3].name, std::nullopt);  // November is not this month

  serverData.ClearGotData();
  EXPECT_EQ(serverData.Today(), "26/12/20 Sun");  // the date stays
  // The date is still held, so the failure hits the score query itself. The array then stays
  // absent, and a caller can tell a failed request from a ranking without entries.
  server.FailWith(500, 1);
  Run(serverData.GetWeeklyRankingData(host));
  EXPECT_FALSE(serverData.WeeklyRanking());
}

// This ServerData has not fetched a date, so the period cannot be worked out. The unchanged
// request count shows that the sequence gives up before sending, and the array stays absent.
TEST_F(RankingClientTest, PreviousPeriodsWithoutADateWarnAndQueryNothing) {
  serverData.ClearGotData();
  const int before = server.RequestCount();
  Run(serverData.GetPrevWeeklyRankingData());
  EXPECT_FALSE(serverData.PrevWeeklyRanking());
  EXPECT_EQ(server.RequestCount(), before);
  EXPECT_NE(std::find(logs.begin(), logs.end(), "warning:You must call StartGettingTodayDate() before."), logs.end());
}

// The request is still pending when its ServerData is destroyed, while the client lives on and
// later receives the answer. There is no expectation to check: the test passes if delivery
// finishes without touching the destroyed object.
TEST_F(RankingClientTest, AnswersForAClientThatHasGoneAreDropped) {
  server.AddObject("Date", {{"today", "26/12/20 Sun"}});
  {
    ServerData shortLived(client);
    shortLived.StartGettingTodayDate(host, [](ServerData&, ServerData::NetworkResult) {});
    // The host outlives the block, so a sequence left running on it could resume with a ServerData
    // that no longer exists. Stopping it must come before the closing brace.
    host.StopAllSequences();
  }
  FramesUntil([&] { return client.PendingCount() == 0; });  // delivering must not touch the gone client
}

TEST_F(RankingClientTest, RecordsFromAnswersToleratePartsOfTheWrongType) {
  struct Case {
    json fields;
    RankingTestObject::Score expected;
  };
  RankingTestObject::Score full("Mika", 1200, "26/12/23 Wed");
  // These expected records are filled in by hand because the constructor with three arguments
  // throws for a text that is not a date, such as "soon".
  RankingTestObject::Score noDate;
  noDate.name = "Mika";
  noDate.score = 5;
  RankingTestObject::Score noScore = noDate;
  noScore.score = 0;
  RankingTestObject::Score badDate = noDate;
  badDate.registerDate = "soon";
  for (const Case& c : {Case{{{"name", "Mika"}, {"score", 1200}, {"date", "26/12/23 Wed"}}, full},
                        Case{{{"name", "Mika"}, {"score", 5}}, noDate},
                        Case{{{"name", "Mika"}, {"score", 5.0}}, noDate},
                        Case{{{"name", "Mika"}, {"score", 5.5}}, noScore},
                        Case{{{"name", "Mika"}, {"score", 5}, {"date", "soon"}}, badDate},
                        Case{{{"name", 7}, {"score", "5"}}, RankingTestObject::Score{}}}) {
    EXPECT_EQ(ServerData::ToScoreDate(ParseObject::FromJson("Score", c.fields)), c.expected) << c.fields.dump();
  }
}

// The save folder lies inside a temporary folder, and parent is declared first because folder is
// derived from its path. Tests open several stores on the same folder to act as a restarted game,
// or on another folder to act as a different device.
class RankingAccountClientTest : public RankingClientTest {
 protected:
  test::TempFolder parent{"account"};
  std::filesystem::path folder = parent.Path() / "save";
  // Sends a name and waits for the final outcome.
  NameRegistration::Outcome RegisterAndWait(NameRegistration& registration, const std::string& name) {
    // Register answers Connecting at once and gives the final outcome through the callback. A name
    // refused on the spot, such as one that is too long, would break the expectation here, so such
    // names are tested without this helper. If no outcome arrives, Connecting is returned and the
    // caller's comparison fails.
    std::optional<NameRegistration::Outcome> outcome;
    EXPECT_EQ(registration.Register(name, [&](NameRegistration::Outcome o) { outcome = o; }),
              NameRegistration::Outcome::Connecting);
    FramesUntil([&] { return outcome.has_value(); });
    return outcome.value_or(NameRegistration::Outcome::Connecting);
  }
};

TEST_F(RankingAccountClientTest, SecretIsMadeOnceKeptAndNeverLogged) {
  std::string password;
  {
    // The inner block closes this store before the folder is opened again, so the second account
    // can only know the secret from what was saved.
    SaveStore store(folder);
    RankingAccount account(client, store, "RingwashPass");
    EXPECT_FALSE(Wait([&](auto cb) { account.SignUpAsync("Mika", cb); }));
    password = server.User("Mika")["password"];
    EXPECT_EQ(password.rfind("RingwashPass", 0), 0u);
    // The fixed prefix has 12 characters, and each secret byte adds two more.
    EXPECT_EQ(password.size(), 12 + 2 * RankingAccount::kSecretBytes);
  }
  SaveStore reopened(folder);
  RankingAccount again(client, reopened, "RingwashPass");
  client.LogOut();
  EXPECT_FALSE(Wait([&](auto cb) { again.LogInAsync("Mika", cb); }));
  // Only the part after the prefix is secret. The search covers the log lines of the sign-up as
  // well as those of the login.
  const std::string secret = password.substr(12);
  for (const std::string& line : logs) EXPECT_EQ(line.find(secret), std::string::npos) << line;

  // A different folder gives this account a secret of its own. Name and prefix are the same, so
  // the refusal can only come from the secret.
  SaveStore otherDevice(folder / "other");
  RankingAccount stranger(client, otherDevice, "RingwashPass");
  const auto refused = Wait([&](auto cb) { stranger.LogInAsync("Mika", cb); });
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->code, BackendError::kObjectNotFound);
}

// The count is kept as text on the user's record. Signing up does not count as a login, since the
// first login afterwards gives "1".
TEST_F(RankingAccountClientTest, LoginsAreCountedOnTheAccount) {
  SaveStore store(folder);
  RankingAccount account(client, store, "RingwashPass");
  // The return value tells whether a request was started. Without a current user there is no
  // record to count on, so it is false.
  EXPECT_FALSE(account.CountLoginAsync([](auto) {}));  // nobody logged in
  ASSERT_FALSE(Wait([&](auto cb) { account.SignUpAsync("Mika", cb); }));
  for (const char* expected : {"1", "2"}) {
    client.LogOut();
    ASSERT_FALSE(Wait([&](auto cb) { account.LogInAsync("Mika", cb); }));
    EXPECT_FALSE(Wait([&](auto cb) { ASSERT_TRUE(account.CountLoginAsync(cb)); }));
    EXPECT_EQ(server.User("Mika")["LoginNums"], expected);
  }
  struct Case {
    json stored;
    const char* next;
  };
  // Only a text holding a usable count is continued, as "41" becomes "42". A missing value, "x",
  // "-3" and the JSON number 7 all start again at "1".
  for (const Case& c : {Case{nullptr, "1"}, Case{"41", "42"}, Case{"x", "1"}, Case{"-3", "1"}, Case{7, "1"}}) {
    ParseObject user("_User");
    if (!c.stored.is_null()) user.Set("LoginNums", c.stored);
    EXPECT_EQ(RankingAccount::NextLoginNums(user), c.next) << c.stored.dump();
  }
}

TEST_F(RankingAccountClientTest, RegistrationOutcomesAndTheSavedName) {
  SaveSystem save(folder);
  RankingAccount account(client, save.Store(), "RingwashPass");
  NameRegistration registration(account, save);
  // This signs up through the account and bypasses the registration, so the name is taken on the
  // server while the save still says "NO NAME".
  ASSERT_FALSE(Wait([&](auto cb) { account.SignUpAsync("Taken", cb); }));

  EXPECT_FALSE(NameRegistration::CanSend(""));
  EXPECT_TRUE(NameRegistration::CanSend("a"));
  const int before = server.RequestCount();
  // Eleven characters are one too many. The refusal is made locally, as the unchanged request
  // count shows, so the empty callback is not called.
  EXPECT_EQ(registration.Register("abcdefghijk", {}), NameRegistration::Outcome::TooLong);
  EXPECT_EQ(server.RequestCount(), before);

  struct Case {
    std::string name;
    int failStatus;
    NameRegistration::Outcome outcome;
    std::string savedName;
  };
  // The cases share one registration, and their order matters because the save keeps its default
  // name until the last one. "TAKEN" is refused because of "Taken", so letter case does not make a
  // name free. "Glass" is refused although no test step signs it up. The last name has ten
  // characters, the longest length allowed, and succeeds right after a network error.
  for (const Case& c : {Case{"TAKEN", 0, NameRegistration::Outcome::UsedName, "NO NAME"},
                        Case{"Glass", 0, NameRegistration::Outcome::UsedName, "NO NAME"},
                        Case{"Mika", 503, NameRegistration::Outcome::NetworkError, "NO NAME"},
                        Case{"abcdefghij", 0, NameRegistration::Outcome::Registered, "abcdefghij"}}) {
    // Setting the status for each case also resets it: the 0 of the last case ends the 503 of the
    // case before.
    server.FailWith(c.failStatus, 1);
    EXPECT_EQ(RegisterAndWait(registration, c.name), c.outcome) << c.name;
    EXPECT_EQ(save.UserName(), c.savedName) << c.name;
  }
  // Loading through a second SaveSystem proves that registration itself wrote the name to disk,
  // since the test does not save explicitly.
  SaveSystem reloaded(folder);
  ASSERT_TRUE(reloaded.Load());
  EXPECT_EQ(reloaded.UserName(), "abcdefghij");
  EXPECT_NE(std::find(logs.begin(), logs.end(), "info:新規登録に失敗: Account already exists"), logs.end());
  EXPECT_NE(std::find(logs.begin(), logs.end(), "info:新規登録に成功"), logs.end());
  EXPECT_STREQ(NameRegistration::NoticeKey(NameRegistration::Outcome::UsedName), "Text_NameRegisterdAlready");
}

// A save record whose name was lost (a damaged field) must not lock the player out of their own name;
// another installation's account stays refused.
TEST_F(RankingAccountClientTest, NameTakenByThisInstallationIsGivenBackOthersStayRefused) {
  {
    // The separate folder gives this account a different secret, so the installation below cannot
    // log in to "Someone".
    SaveStore other(folder / "other-phone");
    RankingAccount elsewhere(client, other, "RingwashPass");
    ASSERT_FALSE(Wait([&](auto cb) { elsewhere.SignUpAsync("Someone", cb); }));
  }
  SaveSystem save(folder);
  RankingAccount account(client, save.Store(), "RingwashPass");
  NameRegistration registration(account, save);
  // Signing up through the account stores the secret and creates the user, but leaves the save
  // without the name. That is the state of a player whose name was lost.
  ASSERT_FALSE(Wait([&](auto cb) { account.SignUpAsync("Rin", cb); }));
  // Without logging out, the session from the sign-up would still be open and could hide whether
  // the stored secret is enough.
  client.LogOut();
  ASSERT_EQ(save.UserName(), SaveData::kDefaultUserName);  // as after a record that lost its name

  struct Case {
    std::string name;
    NameRegistration::Outcome outcome;
    std::string savedName;
  };
  // Both names are taken. The secret in this folder fits only "Rin", so that name is given back,
  // while "Someone" is reported as used and the save stays unchanged.
  for (const Case& c : {Case{"Someone", NameRegistration::Outcome::UsedName, "NO NAME"},
                        Case{"Rin", NameRegistration::Outcome::Registered, "Rin"}}) {
    EXPECT_EQ(RegisterAndWait(registration, c.name), c.outcome) << c.name;
    EXPECT_EQ(save.UserName(), c.savedName) << c.name;
  }
  SaveSystem reloaded(folder);
  ASSERT_TRUE(reloaded.Load());
  EXPECT_EQ(reloaded.UserName(), "Rin");
}

// One run both logs in and counts. There is no logout between the two rounds, so running again
// with a user already logged in still adds one.
TEST_F(RankingAccountClientTest, ChallengeLoginCountsAndAFailedLoginOnlyLogs) {
  SaveStore store(folder);
  RankingAccount account(client, store, "RingwashPass");
  ASSERT_FALSE(Wait([&](auto cb) { account.SignUpAsync("Mika", cb); }));
  ChallengeLogin login(account);
  for (const char* expected : {"1", "2"}) {
    Run(login.Run("Mika"));
    EXPECT_TRUE(login.LoggedIn());
    EXPECT_EQ(server.User("Mika")["LoginNums"], expected);
  }
  EXPECT_NE(std::find(logs.begin(), logs.end(), "info:ログイン成功: Mika"), logs.end());
  // The object has just succeeded twice, so this also checks that LoggedIn falls back to false and
  // does not keep the earlier result.
  Run(login.Run("Nobody"));
  EXPECT_FALSE(login.LoggedIn());
  EXPECT_NE(std::find(logs.begin(), logs.end(), "warning:LoginError: Invalid username/password."), logs.end());
}

}  // namespace
}  // namespace rw
