// The ranking client against the real ringwash-server binary and against the embedded server the
// game starts by itself: registration, the login count, submission (including the server stopping
// mid-run and coming back) and the boards' period queries.
#include <gtest/gtest.h>

#include <fstream>

#include "backend/OnlineService.h"
#include "engine/Log.h"
#include "game/BackendFrames.h"
#include "support/RealRankingServer.h"
#include "support/TempFolder.h"
#include "game/controller/SaveSystem.h"
#include "game/ranking/ChallengeLogin.h"
#include "game/ranking/ChallengeScoreSubmission.h"
#include "game/ranking/NameRegistration.h"
#include "game/ranking/RankingAccount.h"

namespace rw {
namespace {

using State = ChallengeScoreProcess::ChallengeScoreProcessState;
using Outcome = NameRegistration::Outcome;

// One device: its save folder, its account and its client.
struct Device {
  // Members are built in declaration order, not in the order of this list: save comes first
  // because account takes its store, and registration and login take the finished account. Moving
  // a field below one that uses it would hand out an object not yet constructed.
  Device(ParseClient& client, const std::filesystem::path& folder)
      : save(folder), account(client, save.Store(), "RingwashPass"), registration(account, save), login(account) {}
  SaveSystem save;
  RankingAccount account;
  NameRegistration registration;
  ChallengeLogin login;
};

// GoogleTest builds a new fixture for each test, so each one starts its own server process with an
// empty database, and names or scores from one test can't affect another.
class RankingRealServerClientTest : public ::testing::Test {
 protected:
  // Returns the final outcome of a registration as if it were synchronous. Anything but Connecting
  // is already the answer; for Connecting, frames run until the callback has stored one. The
  // callback writes to a local by reference, so this must not return while a request is pending.
  Outcome Register(Device& device, const std::string& name) {
    std::optional<Outcome> outcome;
    const Outcome first = device.registration.Register(name, [&](Outcome o) { outcome = o; });
    if (first != Outcome::Connecting) return first;
    frames.FramesUntil([&] { return outcome.has_value(); });
    return *outcome;
  }

  // The server is declared first because the client's configuration needs its URL, which holds the
  // real port only after the start. Destruction runs in reverse, so the devices and clients are
  // gone before the process is stopped.
  test::RealRankingServer server;
  ParseClient client{ParseClient::Config{server.Url(), test::RealRankingServer::kAppId, 3}};
  test::BackendFrames frames{&client};
  ServerData serverData{client};
  Device me{client, server.Dir() / "me"};
};

TEST_F(RankingRealServerClientTest, RegistrationRefusalsAndSuccess) {
  ParseClient otherClient(ParseClient::Config{server.Url(), test::RealRankingServer::kAppId, 3});
  {
    Device other(otherClient, server.Dir() / "other");
    // Register waits by running frames for one client, so the frames have to follow the client
    // whose request is pending, and go back to the fixture's client before its own cases run.
    frames.SetClient(&otherClient);
    ASSERT_EQ(Register(other, "Sakura"), Outcome::Registered);
    frames.SetClient(&client);
  }
  struct Case {
    std::string name;
    Outcome outcome;
  };
  // The limit lies between the first and last names: 11 characters are too long, 10 are accepted.
  // "SAKURA" clashes with the "Sakura" registered above, so case doesn't make a name different,
  // and "Glass" is refused though no one here registered it. The success comes last, since it
  // changes the name saved on this device.
  for (const Case& c : {Case{"abcdefghijk", Outcome::TooLong}, Case{"SAKURA", Outcome::UsedName},
                        Case{"Glass", Outcome::UsedName}, Case{"abcdefghij", Outcome::Registered}}) {
    const std::string before = me.save.UserName();
    EXPECT_EQ(Register(me, c.name), c.outcome) << c.name;
    EXPECT_EQ(me.save.UserName(), c.outcome == Outcome::Registered ? c.name : before) << c.name;
  }
  // A second SaveSystem on the same folder has to read the name back from disk, which shows that
  // registering wrote it and didn't just change it in memory.
  SaveSystem reloaded(server.Dir() / "me");
  ASSERT_TRUE(reloaded.Load());
  EXPECT_EQ(reloaded.UserName(), "abcdefghij");
}

TEST_F(RankingRealServerClientTest, LoginCountsOnTheAccount) {
  ASSERT_EQ(Register(me, "Mika"), Outcome::Registered);
  for (const char* expected : {"1", "2"}) {
    frames.Run(me.login.Run("Mika"));
    ASSERT_TRUE(me.login.LoggedIn());
    client.LogOut();
    // Wait gives true for a failed request, hence the ASSERT_FALSE. Logging out and in again
    // fetches the user anew, so the count compared is the server's. This plain login doesn't count
    // itself: the second round expects "2", not "3".
    ASSERT_FALSE(frames.Wait([&](auto cb) { me.account.LogInAsync("Mika", cb); }));
    EXPECT_EQ(client.CurrentUser()->GetString("LoginNums"), expected);
  }
}

TEST_F(RankingRealServerClientTest, SubmissionDecisionsAndAStoppedServer) {
  ASSERT_EQ(Register(me, "Mika"), Outcome::Registered);
  frames.Run(me.login.Run("Mika"));
  ASSERT_TRUE(me.login.LoggedIn());

  // The board is still empty here, so a score of 0 is turned away for its own value and not
  // because better scores fill the places.
  ChallengeScoreSubmission zero(serverData, "Mika", 0);
  frames.Run(zero.ConnectingServer(frames.HostComponent()));
  EXPECT_EQ(zero.CurrentState(), State::Result_OutOfRank);

  ChallengeScoreSubmission first(serverData, "Mika", 500);
  frames.Run(first.ConnectingServer(frames.HostComponent()));
  EXPECT_EQ(first.CurrentState(), State::Result_RankIn);
  // Ranks count from 0, so 0 is first place in each period.
  EXPECT_EQ(first.Ranks().month.rank, 0);
  EXPECT_EQ(first.Ranks().week.rank, 0);
  EXPECT_EQ(first.Ranks().day.rank, 0);

  // An equal score shares the place and is listed after the first.
  ChallengeScoreSubmission equal(serverData, "Mika", 500);
  frames.Run(equal.ConnectingServer(frames.HostComponent()));
  EXPECT_EQ(equal.CurrentState(), State::Result_RankIn);
  EXPECT_EQ(equal.Ranks().day.rank, 0);
  EXPECT_EQ(equal.Ranks().day.idx, 1);

  // Stop waits for the process to exit, so nothing listens on the port when the next submission
  // runs.
  server.Stop(SIGKILL);
  ChallengeScoreSubmission retried(serverData, "Mika", 300);
  frames.Run(retried.ConnectingServer(frames.HostComponent()));
  EXPECT_EQ(retried.CurrentState(), State::NetWorkError);
  server.Start();
  // The same submission object is run again after its error. The restarted server has the same
  // port and database file, so the client's URL still holds and both scores of 500 remain. The
  // count of 1, and the empty fourth row below, show that 300 was stored once.
  frames.Run(retried.ConnectingServer(frames.HostComponent()));
  EXPECT_EQ(retried.CurrentState(), State::Result_RankIn);
  EXPECT_EQ(retried.SubmittedCount(), 1);

  serverData.ClearGotData();
  frames.Run(serverData.GetTodayRankingData(frames.HostComponent()));
  ASSERT_TRUE(serverData.DaylyRanking());
  const auto& day = *serverData.DaylyRanking();
  EXPECT_EQ(day[0].score, 500);
  EXPECT_EQ(day[1].score, 500);
  EXPECT_EQ(day[2].score, 300);
  EXPECT_TRUE(day[3].IsEmpty());
  EXPECT_EQ(day[0].registerDate, *serverData.Today());

  for (Sequence (ServerData::*previous)() : {&ServerData::GetPrevTodayRankingData, &ServerData::GetPrevWeeklyRankingData,
                                             &ServerData::GetPrevMonthlyRankingData})
    frames.Run((serverData.*previous)());
  // A period without records still yields a list, whose first row is empty; a list that was not
  // fetched would fail the assertion before it.
  ASSERT_TRUE(serverData.PrevDaylyRanking());
  EXPECT_TRUE((*serverData.PrevDaylyRanking())[0].IsEmpty());
  EXPECT_TRUE(serverData.PrevWeeklyRanking());
  EXPECT_TRUE(serverData.PrevMonthlyRanking());
}

TEST(RankingEmbeddedServerClientTest, WithNoServerConfiguredTheGameRunsItsOwn) {
  test::RealRankingServer standalone;  // only for a folder and, later, as the configured server
  const std::filesystem::path folder = standalone.Dir() / "save";
  std::filesystem::create_directories(folder);
  OnlineService& online = OnlineService::Instance();

  struct Case {
    const char* what;
    std::string settings;
    bool embedded;
  };
  for (const Case& c : {Case{"no settings file", "", true},
                        Case{"server_url set", "[online]\nserver_url = \"" + standalone.Url() + "\"\n", false}}) {
    std::filesystem::remove(folder / OnlineSettings::kFileName);
    // The temporary stream closes at the end of this statement, so the settings are fully written
    // before Configure runs.
    if (!c.settings.empty()) std::ofstream(folder / OnlineSettings::kFileName) << c.settings;
    online.Configure(folder);
    ParseClient& client = online.Client();
    EXPECT_EQ(online.IsEmbedded(), c.embedded) << c.what;
    test::BackendFrames frames(&client);
    // Each round has its own save folder and its own server database, which is why "Yuki" can sign
    // up in both.
    SaveSystem save(folder / (c.embedded ? "a" : "b"));
    RankingAccount account(client, save.Store(), online.Settings().registerPass);
    ASSERT_FALSE(frames.Wait([&](auto cb) { account.SignUpAsync("Yuki", cb); })) << c.what;

    ServerData serverData(client);
    ChallengeScoreSubmission submission(serverData, "Yuki", 1234);
    frames.Run(submission.ConnectingServer(frames.HostComponent()));
    EXPECT_EQ(submission.CurrentState(), State::Result_RankIn) << c.what;
    serverData.ClearGotData();
    frames.Run(serverData.GetMonthlyRankingData(frames.HostComponent()));
    ASSERT_TRUE(serverData.MonthlyRanking()) << c.what;
    EXPECT_EQ((*serverData.MonthlyRanking())[0].name, "Yuki") << c.what;
  }
  // Checked while standalone is alive, because its destructor deletes the directory that holds
  // this folder.
  EXPECT_TRUE(std::filesystem::exists(folder / OnlineService::kEmbeddedDatabaseName));
  online.Shutdown();
}

// Without a save folder the local server has nowhere to keep its file: it does not start (nothing is
// written to the working folder), each request fails with a message saying why, and a configured
// server still answers.
TEST(RankingEmbeddedServerClientTest, WithNoSaveFolderNoLocalServerStartsAndAGivenServerStillAnswers) {
  test::RealRankingServer standalone;
  OnlineService& online = OnlineService::Instance();
  std::vector<std::string> errors;
  Log::SetListener([&](Log::Level level, std::string_view text) {
    if (level == Log::Level::Error) errors.emplace_back(text);
  });
  Log::SetStderrEnabled(false);
  const test::TempFolder save("no-folder-save");
  SaveSystem saved(save.Path());

  online.Configure("");
  ParseClient& client = online.Client();
  EXPECT_FALSE(online.IsEmbedded());
  {
    // The block ends the frames and the account, which use this client, before the service is
    // configured again.
    test::BackendFrames frames(&client);
    RankingAccount account(client, saved.Store(), online.Settings().registerPass);
    EXPECT_TRUE(frames.Wait([&](auto cb) { account.SignUpAsync("Yuki", cb); }));
  }
  // Asserted, not just expected, because the next lines index both entries.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("no save folder"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("no save folder to keep it in"), std::string::npos) << errors[1];

  online.Configure("", standalone.Url());
  ParseClient& given = online.Client();
  test::BackendFrames frames(&given);
  RankingAccount account(given, saved.Store(), online.Settings().registerPass);
  EXPECT_FALSE(frames.Wait([&](auto cb) { account.SignUpAsync("Yuki", cb); }));
  // The listener holds a reference to the local errors vector, so it has to be removed before the
  // test returns.
  Log::SetListener({});
  Log::SetStderrEnabled(true);
  online.Shutdown();
}

}  // namespace
}  // namespace rw
