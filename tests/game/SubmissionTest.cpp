// After a challenge: ranks in a list, the ten best on the device, whether the score is sent, the
// places announced, the merged board lists, and the connecting step against a fake backend,
// including a server that goes away and comes back, and a run seeded by a ticket, sent with its
// record: taken, refused, busy, its upload failing; and the tickets a runTicket answer holds.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "backend/FakeParseServer.h"
#include "game/BackendFrames.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameSetup.h"
#include "game/controller/Localize.h"
#include "game/ranking/ChallengeScoreProcess.h"
#include "game/controller/RunEvents.h"
#include "game/ranking/ChallengeScoreSubmission.h"
#include "game/ranking/RunTicketRequest.h"

namespace rw {
namespace {

using Score = RankingTestObject::Score;
using State = ChallengeScoreProcess::ChallengeScoreProcessState;
using test::FakeParseServer;

// Fills the front slots in the order given and leaves the rest value-initialised, as empty slots.
// Callers pass scores from high to low, and no more of them than the array holds.
ServerData::Ranking RankingOf(std::initializer_list<int> scores) {
  ServerData::Ranking ranking{};
  size_t i = 0;
  for (int s : scores) {
    ranking[i] = Score("p" + std::to_string(i + 1), s, "26/12/23 Wed");
    ++i;
  }
  return ranking;
}

// The rank is the number of strictly higher scores, so equal scores share a place, counted from
// zero. The index is the slot where the new score goes, after its equals. For 300 against 500,
// 300, 300, 100 one score is higher, giving rank 1, and two equals follow it, giving index 3. Both
// are -1 when the score does not enter the list.
TEST(SubmissionRankTest, CalcRankTable) {
  ServerData::Ranking full{};
  // Scores run from 1000 down to 901 in the last slot. A new 901 would go behind that one and off
  // the list; a 902 ties slot 98 and takes slot 99.
  for (int i = 0; i < ServerData::kRanjingMaxNums; ++i) full[i] = Score("p", 1000 - i, "26/12/23 Wed");
  struct Case {
    const char* what;
    ServerData::Ranking list;
    int score;
    int rank;
    int idx;
  };
  const Case cases[] = {
      {"empty list, positive score", RankingOf({}), 1, 0, 0},
      {"empty list, zero score", RankingOf({}), 0, -1, -1},
      {"shares the place of equal scores, listed after", RankingOf({500, 300, 300, 100}), 300, 1, 3},
      {"above everything", RankingOf({500, 300}), 900, 0, 0},
      {"ties the top", RankingOf({500, 500, 300}), 500, 0, 2},
      {"below every stored score, list not full", RankingOf({500, 300}), 10, 2, 2},
      {"after a group, before empty slots", RankingOf({500, 300, 300}), 300, 1, 3},
      {"equal to the 100th of a full list", full, 901, -1, -1},
      {"ties the 99th of a full list, pushing out the 100th", full, 902, 98, 99},
  };
  for (const Case& c : cases) {
    // No case expects 7, so a CalcRank that returns without writing its outputs fails.
    int rank = 7, idx = 7;
    ChallengeScoreProcess::CalcRank(rank, idx, c.list, c.score);
    EXPECT_EQ(rank, c.rank) << c.what;
    EXPECT_EQ(idx, c.idx) << c.what;
  }
}

// Filing on the device puts a new score before its equals, where the ranking above puts it after
// them. An empty slot holds 0, so a score of 0 is filed too, in front of the first empty slot. In
// a full list the entries behind the new one move down and the last is lost.
TEST(SubmissionRankTest, PrivateBestTenFiling) {
  struct Case {
    const char* what;
    std::vector<int> stored;
    int score;
    bool filed;
    std::vector<int> after;  // the first scores afterwards
  };
  const Case cases[] = {
      {"zero goes in front of empty slots", {}, 0, true, {0, 0}},
      {"before an equal score", {500, 300, 100}, 300, true, {500, 300, 300, 100}},
      {"lower than a full list changes nothing", {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 5, false, {9, 9}},
      {"the last drops out of a full list", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 11, true, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}},
  };
  for (const Case& c : cases) {
    // A fresh array for each case, so slots past the stored scores are empty and not left over
    // from the case before.
    std::array<Score, 10> scores{};
    for (size_t i = 0; i < c.stored.size(); ++i) scores[i] = Score("me", c.stored[i], "26/12/22 Tue");
    const Score record("me", c.score, "26/12/23 Wed");
    EXPECT_EQ(ChallengeScoreProcess::FilePrivateScore(scores, record), c.filed) << c.what;
    for (size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(scores[i].score, c.after[i]) << c.what << " slot " << i;
    if (c.filed) {
      // Scores alone cannot tell the new record from an equal one already there. Its date differs
      // from that of the stored entries, so the search finds the record itself.
      EXPECT_NE(std::find(scores.begin(), scores.end(), record), scores.end()) << c.what;
    }
  }
}

TEST(SubmissionRankTest, SendingDecisionPlaceTextAndMergedList) {
  ASSERT_TRUE(LaunchSettings::LoadTables());
  // GetText is called below, so the tables have to be loaded and bound first.
  Localize::Bind(&LaunchSettings::Tables().LocalizedTextExcelData(), [] { return 1; });
  const auto empty = RankingOf({});
  const auto month = RankingOf({900, 300, 300, 100});
  struct Case {
    const char* what;
    ServerData::Ranking month, week, day;
    int score;
    bool sent;
    std::string places;
  };
  // The expected text is put together from the same localised words that PlaceText looks up, so a
  // change of wording in the tables does not break the cases.
  const std::string monthly = Localize::GetText("Monthly"), weekly = Localize::GetText("Weekly"),
                    today = Localize::GetText("Today"), place = Localize::GetText("Place");
  const Case cases[] = {
      {"zero is never sent", empty, empty, empty, 0, false, ""},
      {"empty lists: first everywhere", empty, empty, empty, 50, true,
       "\n" + monthly + " 1 " + place + "\n" + weekly + " 1 " + place + "\n" + today + " 1 " + place},
      {"shared place", month, month, month, 300, true,
       "\n" + monthly + " 2 " + place + "\n" + weekly + " 2 " + place + "\n" + today + " 2 " + place},
  };
  for (const Case& c : cases) {
    // Places are shown counting from one: 300 against 900, 300, 300, 100 has rank 1 and reads as 2
    // in the three lists.
    const auto ranks = ChallengeScoreProcess::CalcRanks(c.month, c.week, c.day, c.score);
    EXPECT_EQ(ChallengeScoreProcess::ShouldSubmit(c.score, ranks), c.sent) << c.what;
    if (!c.places.empty()) {
      EXPECT_EQ(ChallengeScoreProcess::PlaceText(ranks), c.places) << c.what;
    }
  }
  // Entering only today's list: sent, and the other lists add nothing to the text.
  ServerData::Ranking fullMonth{};
  // A month full of 1000s leaves no place for a 5, while the empty day list gives it the first.
  // One list entered is enough to send the score.
  for (auto& s : fullMonth) s = Score("x", 1000, "26/12/23 Wed");
  const auto onlyDay = ChallengeScoreProcess::CalcRanks(fullMonth, fullMonth, empty, 5);
  EXPECT_TRUE(ChallengeScoreProcess::ShouldSubmit(5, onlyDay));
  EXPECT_EQ(ChallengeScoreProcess::PlaceText(onlyDay), "\n" + today + " 1 " + place);
  // Undoes the binding above, so that tests run later do not find this one's tables still bound.
  Localize::Bind(nullptr, {});

  const Score mine("me", 300, "26/12/23 Wed");
  const auto merged = ChallengeScoreProcess::MergedList(month, mine);
  const auto rank = ChallengeScoreProcess::CalcRank(month, 300);
  // The merged list keeps the 100 slots of the ranking and adds the player's own entry, so nothing
  // is cut off. CalcRank gives index 3 here: slot 2 still holds p3 with its 300, and the 100 has
  // moved to slot 4.
  ASSERT_EQ(merged.size(), 101u);
  EXPECT_EQ(merged[rank.idx], mine);
  EXPECT_EQ(merged[rank.idx - 1].name, "p3");
  EXPECT_EQ(merged[rank.idx + 1].score, 100);
}

class SubmissionNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(0); }
  // The new server is built before the assignment drops the old one. To come back on the same
  // port, the old server therefore has to be reset first. The Date object supplies the day that a
  // sent score is stored under.
  void Restart(int port) {
    server = std::make_unique<FakeParseServer>(port);
    server->AddObject("Date", {{"today", "26/12/23 Wed"}});
  }
  // Runs the connecting step to its end and returns the state it stopped in. The client is handed
  // over on each call because tests replace it after the fixture is built. The same submission can
  // be passed again to try once more after an error.
  State RunConnecting(ChallengeScoreSubmission& submission) {
    frames.SetClient(client.get());
    frames.Run(submission.ConnectingServer(frames.HostComponent()));
    return submission.CurrentState();
  }

  // Members are destroyed in reverse order, so the client and its connections go before the
  // server. A server waits for open connections when it stops, which makes this order matter.
  std::unique_ptr<FakeParseServer> server;
  // A placeholder address, since the server's own is known only after it has started. Tests put a
  // client with server->Url() in its place before they connect.
  std::unique_ptr<ParseClient> client =
      std::make_unique<ParseClient>(ParseClient::Config{"http://unset", FakeParseServer::kAppId, 2});
  test::BackendFrames frames{nullptr};
};

TEST_F(SubmissionNetworkTest, OutcomesOfTheConnectingStep) {
  client = std::make_unique<ParseClient>(ParseClient::Config{server->Url(), FakeParseServer::kAppId, 2});
  // A hundred scores under today's date fill the month, week and day lists at once. A further 1000
  // would land behind them, off the end, while 1001 goes to the top.
  for (int i = 0; i < 100; ++i)
    server->AddObject("Score", {{"score", 1000}, {"name", "x"}, {"date", "26/12/23 Wed"}});
  struct Case {
    const char* what;
    int score;
    State state;
    int sent;
  };
  for (const Case& c : {Case{"zero", 0, State::Result_OutOfRank, 0},
                        Case{"equal to the 100th everywhere", 1000, State::Result_OutOfRank, 0},
                        Case{"above", 1001, State::Result_RankIn, 1}}) {
    ServerData serverData(*client);
    ChallengeScoreSubmission submission(serverData, "Mika", c.score);
    // The objects pile up over the cases, so the check is on what this submission added.
    const size_t before = server->Objects("Score").size();
    EXPECT_EQ(RunConnecting(submission), c.state) << c.what;
    EXPECT_EQ(submission.SubmittedCount(), c.sent) << c.what;
    EXPECT_EQ(server->Objects("Score").size(), before + c.sent) << c.what;
  }
  const auto stored = server->Objects("Score").back();
  EXPECT_EQ(stored["name"], "Mika");
  EXPECT_EQ(stored["score"], 1001);
  EXPECT_EQ(stored["date"], "26/12/23 Wed");
}

TEST_F(SubmissionNetworkTest, ServerGoneThenBackSubmitsOnce) {
  // The port is noted while the server still runs, because the client keeps its address and the
  // new server has to answer there.
  const int port = server->Port();
  client = std::make_unique<ParseClient>(ParseClient::Config{server->Url(), FakeParseServer::kAppId, 2});
  ServerData serverData(*client);
  ChallengeScoreSubmission submission(serverData, "Mika", 700);
  server.reset();
  EXPECT_EQ(RunConnecting(submission), State::NetWorkError);
  EXPECT_EQ(submission.SubmittedCount(), 0);

  Restart(port);
  // The same submission is run again and starts over from its error state. The restarted server
  // begins with no scores, so the one found below comes from this second try.
  EXPECT_EQ(RunConnecting(submission), State::Result_RankIn);
  EXPECT_EQ(submission.SubmittedCount(), 1);
  EXPECT_EQ(server->Objects("Score").size(), 1u);
  EXPECT_EQ(submission.Ranks().day.rank, 0);
}

TEST_F(SubmissionNetworkTest, EachFailingRequestEndsInNetWorkError) {
  client = std::make_unique<ParseClient>(ParseClient::Config{server->Url(), FakeParseServer::kAppId, 2});
  // A refused save (the server checks names and dates) is a network error to the player too.
  server->FailWith(400, 142);
  ServerData serverData(*client);
  ChallengeScoreSubmission submission(serverData, "Mika", 700);
  EXPECT_EQ(RunConnecting(submission), State::NetWorkError);
  // Clears the failure. The second run shows that a refused save leaves the submission able to be
  // sent.
  server->FailWith(0, 0);
  EXPECT_EQ(RunConnecting(submission), State::Result_RankIn);
}

TEST_F(SubmissionNetworkTest, TicketedRunUploadsItsRecordAndOutcomes) {
  // The length is given because the record holds a zero byte: 4 + 1 + 1 + 3 = 9. Built from the
  // bare literal, the string would end after 5 bytes.
  const std::string record("RWRR\x01\x00run", 9);
  // The outcome decides what becomes of the ticket. A run that was taken or refused for good gives
  // it up, while an error that may pass keeps it for the next try. The two 400 answers carry the
  // same code 142, so the message is what separates a refused run from a passing refusal. Status
  // 503 is reported as busy besides being a network error.
  struct Case {
    const char* what;
    const char* failingPath;  // nullptr: nothing fails
    int status;
    int code;
    const char* message;
    State state;
    bool refused;
    bool busy;
    bool ticketKept;  // for a try again
  };
  for (const Case& c : {
           Case{"taken", nullptr, 0, 0, "", State::Result_RankIn, false, false, false},
           Case{"run refused", "/parse/classes/Score", 400, 142, "Run refused: score-mismatch.",
                State::Result_NotSendScore, true, false, false},
           Case{"another refusal, which a new try may pass", "/parse/classes/Score", 400, 142,
                "date must be the server's today.", State::NetWorkError, false, false, true},
           Case{"every verifier busy", "/parse/classes/Score", 503, 155, "busy", State::NetWorkError, false, true, true},
           Case{"upload failing", "/parse/files/", 500, 1, "disk full", State::NetWorkError, false, false, true},
       }) {
    client.reset();  // first: a server waits for its open keep-alive connections when it stops
    Restart(0);
    if (c.failingPath) server->FailPosts(c.failingPath, c.status, c.code, c.message);
    client = std::make_unique<ParseClient>(ParseClient::Config{server->Url(), FakeParseServer::kAppId, 2});
    RunEvents::SetListeners({}, {});
    // RunEvents keeps its state outside the test, so it is set up afresh for each case. The
    // recording has to be in place and the ticket offered before the seed is asked for, as that
    // call starts the run on the ticket: seed 99 shows that it was taken.
    RunEvents::SetRecording({"ab12", [&] { return record; }});
    RunEvents::OfferTicket({"t1", 99});
    ASSERT_EQ(RunEvents::NextChallengeSeed(), 99u) << c.what;
    ServerData serverData(*client);
    ChallengeScoreSubmission submission(serverData, "Mika", 700);
    EXPECT_EQ(RunConnecting(submission), c.state) << c.what;
    EXPECT_EQ(submission.Refused(), c.refused) << c.what;
    EXPECT_EQ(submission.Busy(), c.busy) << c.what;
    EXPECT_EQ(RunEvents::RunTicket().has_value(), c.ticketKept) << c.what;
    const auto files = server->Files();
    const auto scores = server->Objects("Score");
    if (c.state != State::Result_RankIn) {
      // Whether the upload or the score request failed, no score may be left on the server.
      EXPECT_TRUE(scores.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].bytes, record);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0]["ticket"], "t1");
    // The score does not hold the record's bytes; it refers to the uploaded file by the name the
    // server gave it.
    EXPECT_EQ(scores[0]["run"]["__type"], "File");
    EXPECT_EQ(scores[0]["run"]["name"], files[0].name);
    EXPECT_EQ(scores[0]["score"], 700);
  }
  // The recording callback refers to locals of this test, so it is removed before they go.
  RunEvents::SetListeners({}, {});
  RunEvents::SetRecording({});
}

TEST_F(SubmissionNetworkTest, RunWithoutATicketIsSentPlain) {
  client = std::make_unique<ParseClient>(ParseClient::Config{server->Url(), FakeParseServer::kAppId, 2});
  RunEvents::SetListeners({}, {});
  // A recording app without a ticket still has a record at hand. It must not be uploaded, and the
  // score must go without the two extra fields.
  RunEvents::SetRecording({"ab12", [] { return std::string("RWRR"); }});
  ServerData serverData(*client);
  ChallengeScoreSubmission submission(serverData, "Mika", 700);
  EXPECT_EQ(RunConnecting(submission), State::Result_RankIn);
  EXPECT_TRUE(server->Files().empty());
  const auto scores = server->Objects("Score");
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_FALSE(scores[0].contains("run"));
  EXPECT_FALSE(scores[0].contains("ticket"));
  RunEvents::SetRecording({});
}

// Only a logged-in player of a recording app asks; only a server with the function gives a ticket.
TEST_F(SubmissionNetworkTest, TicketAskedOnlyWhenItCanBeHadAndOfferedOnlyWhenGiven) {
  // A request goes out when the app records and a player is logged in. It brings a ticket when,
  // besides that, the server is up and has the function. Each case after the first takes away one
  // of these four.
  struct Case {
    const char* what;
    bool recording;
    bool loggedIn;
    bool function;  // the server has runTicket
    bool serverUp;
    bool sent;
    bool offered;
  };
  for (const Case& c : {Case{"given", true, true, true, true, true, true},
                        Case{"no such function (141): a local run", true, true, false, true, true, false},
                        Case{"offline: a local run", true, true, true, false, true, false},
                        Case{"nobody logged in", true, false, true, true, false, false},
                        Case{"an app that records no runs", false, true, true, true, false, false}}) {
    client.reset();
    Restart(0);
    if (c.function) server->DefineFunction(RunTicketRequest::kFunction, {{"ticket", "t9"}, {"seed", 12345}});
    client = std::make_unique<ParseClient>(ParseClient::Config{server->Url(), FakeParseServer::kAppId, 2});
    bool signedUp = false;
    // The answer is waited for and then delivered before the flag is read, since the callback is
    // what sets it.
    if (c.loggedIn) client->SignUpAsync("Mika", "pw", nlohmann::json::object(), [&](const auto&) { signedUp = true; });
    client->WaitForAnswers();
    client->DeliverFinished();
    ASSERT_EQ(signedUp, c.loggedIn) << c.what;
    // The server leaves after the sign-up, which needed it, so the offline case still has a
    // logged-in player.
    if (!c.serverUp) server.reset();
    RunEvents::SetListeners({}, {});
    RunEvents::SetRecording(c.recording ? RunEvents::Recording{"ab12", [] { return std::string(); }} : RunEvents::Recording{});
    bool done = false;
    EXPECT_EQ(RunTicketRequest::SendAsync(*client, [&] { done = true; }), c.sent) << c.what;
    client->WaitForAnswers();
    client->DeliverFinished();
    // The callback runs for a failed request as well, so a caller waiting to start a local run is
    // not left hanging. When nothing was sent it is not called.
    EXPECT_EQ(done, c.sent) << c.what;
    if (c.sent && c.serverUp) {
      EXPECT_EQ(nlohmann::json::parse(server->LastBody()), (nlohmann::json{{"build", "ab12"}}));
    }
    // The next run takes the ticket's seed, and keeps the ticket, only when one was given.
    const uint32_t seed = RunEvents::NextChallengeSeed();
    EXPECT_EQ(RunEvents::RunTicket().has_value(), c.offered) << c.what;
    if (c.offered) {
      EXPECT_EQ(seed, 12345u);
      EXPECT_EQ(RunEvents::RunTicket()->id, "t9");
    }
  }
  RunEvents::SetListeners({}, {});
  RunEvents::SetRecording({});
}

// A ticket needs a non-empty string and a whole-number seed that fits 32 unsigned bits. 4294967295
// is the largest; one more would wrap to 0 if it were simply cast. Negative, fractional and quoted
// seeds are turned down, and so are results that are not objects.
TEST(RunTicketRequestTest, ResultsThatHoldATicket) {
  using json = nlohmann::json;
  struct Case {
    json result;
    bool ticket;
  };
  for (const Case& c : {Case{{{"ticket", "t"}, {"seed", 0}}, true},
                        Case{{{"ticket", "t"}, {"seed", 4294967295u}}, true},
                        Case{{{"ticket", "t"}, {"seed", 4294967296}}, false},
                        Case{{{"ticket", "t"}, {"seed", -1}}, false},
                        Case{{{"ticket", "t"}, {"seed", 1.5}}, false},
                        Case{{{"ticket", "t"}, {"seed", "7"}}, false},
                        Case{{{"ticket", ""}, {"seed", 7}}, false},
                        Case{{{"ticket", 7}, {"seed", 7}}, false},
                        Case{{{"seed", 7}}, false},
                        Case{json::array(), false},
                        Case{nullptr, false}}) {
    const auto ticket = RunTicketRequest::FromResult(c.result);
    EXPECT_EQ(ticket.has_value(), c.ticket) << c.result.dump();
    if (ticket) {
      EXPECT_EQ(ticket->seed, c.result["seed"].get<uint32_t>());
    }
  }
}

}  // namespace
}  // namespace rw
