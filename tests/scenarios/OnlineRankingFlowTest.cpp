// A new player's first challenge through the real binary, with the online ranking end to end: the
// title and language, the name dialog (typed text), the log-in, a challenge that ends on a dead
// cell, the rank-in notice with the places, the board with the new score highlighted, and the
// ranking scene showing the score again. Once on the embedded server, once on a separate
// ringwash-server given by --server; neither verifies runs, so the run is seeded locally. Then on a
// server that verifies runs: the run is seeded by its ticket and its record re-played before the
// score reaches the board. Answers arrive one frame after their request in headless runs, so the
// frames below are exact.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScenarioRunner.h"
#include "backend/ParseClient.h"
#include "support/RealRankingServer.h"

namespace rw::test {
namespace {

constexpr const char* kName = "Mika";

class FlowScript {
 public:
  FlowScript& Touch(int frame, float x, float y) {
    _text += test::Touch(frame, x, y, 3);
    return *this;
  }
  FlowScript& Hold(int from, int to, float x, float y) {
    _text += TouchAt(from, "began", x, y) + TouchAt(to, "ended", x, y);
    return *this;
  }
  FlowScript& Tap(int frame, const std::string& target) {
    _text += test::Tap(frame, target);
    return *this;
  }
  FlowScript& Type(int frame, const std::string& text) {
    _text += "[[text]]\nframe = " + std::to_string(frame) + "\ntext = \"" + text + "\"\n";
    return *this;
  }
  FlowScript& Probe(int frame) {
    _text += test::Probe(frame);
    return *this;
  }
  const std::string& Text() const { return _text; }

 private:
  std::string _text;
};

// Probe frames, each just after the step it checks.
constexpr int kRegisteredProbe = 360;
constexpr int kRankInProbe = 2126;
constexpr int kBoardProbe = 2246;
constexpr int kRankingSceneProbe = 2586;
constexpr int kFrames = 2596;

// The title, the registration of kName, and the start of a challenge (frame 460).
void RegisterAndStart(FlowScript& s) {
  s.Touch(20, 0.5f, 0.5f).Touch(40, 0.5f, 0.588f).Touch(60, 0.5f, 0.729f);  // title, English, confirm
  s.Tap(200, "TopMenuButton1");                                           // challenge: no name yet
  s.Tap(320, "OK");                                                       // the first-time notice
  s.Tap(340, "NameField").Type(345, kName).Tap(350, "RegisterButton");
  s.Probe(kRegisteredProbe).Tap(380, "OK");
  s.Tap(460, "TopMenuButton0");  // start: log-in, then the play scene
}

std::string FirstChallengeScript() {
  FlowScript s;
  RegisterAndStart(s);
  // A finger held on the right half dashes the runner round the ring, catching a little; then
  // reversing back and forth keeps the cleaner on one stretch while a far cell decays and dies
  // (seed 17); the touches also answer the game-over wait.
  s.Hold(840, 1560, 0.75f, 0.5f);
  for (int frame = 1650, side = 1; frame < 2100; frame += 90, side ^= 1) s.Touch(frame, side ? 0.75f : 0.25f, 0.5f);
  s.Probe(kRankInProbe).Probe(kBoardProbe);
  s.Tap(2256, "RankingNext").Tap(2276, "GiveUp");
  s.Tap(2426, "TopMenuButton1");  // the challenge layout's ranking button
  s.Probe(kRankingSceneProbe);
  return s.Text();
}

nlohmann::json ProbeAt(const RunResult& r, int frame) {
  for (const auto& p : r.Of("probe"))
    if (p["frame"] == frame) return p;
  return nlohmann::json::object();
}

bool Logged(const RunResult& r, const std::string& text) {
  for (const auto& log : r.Of("log"))
    if (log["text"] == text) return true;
  return false;
}

bool LoggedStart(const RunResult& r, const std::string& start) {
  for (const auto& log : r.Of("log"))
    if (std::string(log["text"]).rfind(start, 0) == 0) return true;
  return false;
}

// The whole flow; `server` empty runs the embedded server.
void RunFirstChallenge(const std::string& server) {
  const std::string dir = TempDir("online-flow");
  std::vector<std::string> args = {"--headless", "--seed", "17", "--frames", std::to_string(kFrames), "--events",
                                   "--save-dir", dir, "--script", WriteFile(dir, "flow.toml", FirstChallengeScript())};
  if (!server.empty()) args.insert(args.end(), {"--server", server});
  const RunResult r = RunGame(args);
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText.substr(0, 2000);
  for (const auto& log : r.Of("log"))
    EXPECT_NE(std::string(log["text"]).rfind("Tap target not found", 0), 0u) << "frame " << log["frame"] << ": " << log["text"];

  std::vector<std::string> scenes;
  for (const auto& e : r.Of("scene")) scenes.push_back(e["name"]);
  EXPECT_EQ(scenes, (std::vector<std::string>{"Title02", "TopMenu", "TestLevel", "TopMenu", "RankingScene"}));

  const nlohmann::json registered = ProbeAt(r, kRegisteredProbe);
  EXPECT_EQ(registered.value("userName", ""), kName);
  EXPECT_EQ(registered.value("notice", ""), "You're registered!\nGood luck on the ranking!");
  EXPECT_TRUE(Logged(r, std::string("ログイン成功: ") + kName));
  // Neither server verifies runs: it has no ticket to give (code 141), and the run is seeded here.
  EXPECT_TRUE(LoggedStart(r, "No run ticket (code 141"));

  const nlohmann::json rankIn = ProbeAt(r, kRankInProbe);
  ASSERT_EQ(rankIn.value("scene", ""), "TestLevel");
  EXPECT_TRUE(rankIn.value("_hasGameOverStarted", false)) << "a dead cell ended the run";
  const int score = rankIn.value("score", 0);
  EXPECT_GT(score, 0);
  EXPECT_EQ(rankIn.value("challengeScoreProcessState", ""), "Result_RankIn");
  EXPECT_EQ(rankIn.value("submitted", 0), 1);
  EXPECT_EQ(rankIn.value("notice", ""), "You made the ranking! Congratulations!\nThis month: 1 of 100\n"
                                        "This week: 1 of 100\nToday: 1 of 100");

  // The board after the notice: today's list, the new score highlighted (NewScore = 2).
  const nlohmann::json board = ProbeAt(r, kBoardProbe);
  EXPECT_TRUE(board.value("rankingShown", false));
  EXPECT_EQ(board.value("rankingState", -1), 3);
  EXPECT_EQ(board.value("ranking", -1), 2);
  const nlohmann::json newRow = {{"place", 1}, {"name", kName}, {"score", score}, {"bgType", 2}};
  EXPECT_EQ(board.value("rankingRows", nlohmann::json()), nlohmann::json::array({newRow}));

  // The ranking scene fetches today's list again from the server: the player's own row (YourScore = 1).
  const nlohmann::json again = ProbeAt(r, kRankingSceneProbe);
  EXPECT_EQ(again.value("scene", ""), "RankingScene");
  EXPECT_EQ(again.value("rankingState", -1), 3);
  EXPECT_EQ(again.value("ranking", -1), 2);
  const nlohmann::json ownRow = {{"place", 1}, {"name", kName}, {"score", score}, {"bgType", 1}};
  EXPECT_EQ(again.value("rankingRows", nlohmann::json()), nlohmann::json::array({ownRow}));

  const bool embeddedUsed = std::filesystem::exists(dir + "/ringwash-ranking.db");
  EXPECT_EQ(embeddedUsed, server.empty());
}

TEST(OnlineRankingFlowTest, NewPlayerRanksInOnTheEmbeddedServer) { RunFirstChallenge(""); }

TEST(OnlineRankingFlowTest, NewPlayerRanksInOnASeparateServer) {
  RealRankingServer server;
  RunFirstChallenge(server.Url());
}

// A NUL typed into the name field is a character of the name like any other control character: the
// whole name stays in the field and is refused with the notice, nothing sent.
TEST(OnlineRankingFlowTest, TypedNulIsRefusedWithTheBadCharacterNotice) {
  const std::string dir = TempDir("online-nul");
  FlowScript s;
  s.Touch(20, 0.5f, 0.5f).Touch(40, 0.5f, 0.588f).Touch(60, 0.5f, 0.729f);
  s.Tap(200, "TopMenuButton1").Tap(320, "OK");
  s.Tap(340, "NameField").Type(345, "Mi\\u0000ka").Tap(350, "RegisterButton").Probe(kRegisteredProbe);
  const RunResult r = RunGame({"--headless", "--seed", "2", "--frames", "370", "--events", "--save-dir", dir,
                               "--script", WriteFile(dir, "nul.toml", s.Text())});
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText.substr(0, 2000);
  const nlohmann::json refused = ProbeAt(r, kRegisteredProbe);
  EXPECT_EQ(refused.value("notice", ""), "That name holds characters that can't be used,\nor only spaces.");
  EXPECT_EQ(refused.value("userName", ""), "NO NAME");
  for (const auto& log : r.Of("log")) EXPECT_EQ(std::string(log["text"]).find("新規登録"), std::string::npos) << log["text"];
}

struct VerifiedCase {
  RealRankingServer::Runs runs;
  const char* state;   // where the score ends
  const char* notice;  // what the player is told
  int submitted;
};

// The first probe in `state` (its notice up), and whether the board showed in it; null when the run
// never got there.
nlohmann::json FirstProbeIn(const RunResult& r, const std::string& state, bool& boardShown) {
  nlohmann::json first;
  boardShown = false;
  for (const auto& p : r.Of("probe")) {
    if (p.value("challengeScoreProcessState", "") != state) continue;
    if (first.is_null()) first = p;
    boardShown = boardShown || p.value("rankingShown", false);
  }
  return first;
}

// The run keeps to real time while it holds its ticket (the server takes no run longer than its
// ticket is old), so each attempt takes as long as its run (20 to 60 s). Its seed is the server's:
// when the cells die varies, so the presses go on for three minutes (past the game over they only
// land on the result). A run that caught nothing sends no score and proves nothing here: it is
// played again, on a fresh server, up to three times.
void RunVerifiedChallenge(const VerifiedCase& c) {
  constexpr int kPlayUntil = 11600;
  constexpr int kVerifiedFrames = 12000;
  FlowScript s;
  RegisterAndStart(s);
  // Long dashes each way, then reversals until a cell dies.
  for (int k = 0; k < 6; ++k) s.Hold(840 + k * 400, 1200 + k * 400, k % 2 == 0 ? 0.75f : 0.25f, 0.5f);
  for (int frame = 3320, side = 1; frame < kPlayUntil; frame += 90, side ^= 1) s.Touch(frame, side ? 0.75f : 0.25f, 0.5f);
  const std::string script = s.Text() + Probes(1600, kVerifiedFrames, 30);
  for (int attempt = 1; attempt <= 3; ++attempt) {
    RealRankingServer server(c.runs);
    const std::string dir = TempDir("verified-flow");
    const RunResult r = RunGame({"--headless", "--frames", std::to_string(kVerifiedFrames), "--events", "--save-dir",
                                 dir, "--server", server.Url(), "--script", WriteFile(dir, "flow.toml", script)});
    ASSERT_EQ(r.exitCode, 0) << r.stdoutText.substr(0, 2000);
    EXPECT_FALSE(LoggedStart(r, "No run ticket"));
    bool boardShown = false;
    const nlohmann::json nothingCaught = FirstProbeIn(r, "Result_OutOfRank", boardShown);
    if (!nothingCaught.is_null() && nothingCaught.value("score", -1) == 0 && attempt < 3) continue;

    const nlohmann::json result = FirstProbeIn(r, c.state, boardShown);
    const nlohmann::json last = r.Of("probe").empty() ? nlohmann::json() : r.Of("probe").back();
    std::string refusals;
    for (const auto& log : r.Of("log"))
      if (std::string(log["text"]).rfind("Run refused", 0) == 0) refusals += std::string(log["text"]) + " ";
    ASSERT_FALSE(result.is_null()) << "never reached " << c.state << "; refusals: " << refusals
                                   << "; the last probe: " << last.dump();
    EXPECT_TRUE(boardShown);
    EXPECT_EQ(result.value("submitted", -1), c.submitted);
    EXPECT_EQ(std::string(result.value("notice", "")).rfind(c.notice, 0), 0u) << result.value("notice", "");
    const int score = result.value("score", 0);
    EXPECT_GT(score, 0);

    // The server's own board: the verified row with its run; nothing for a refused one.
    ParseClient client({server.Url(), RealRankingServer::kAppId});
    std::vector<ParseObject> rows;
    client.FindAsync(ParseQuery("Score").OrderByDescending("score").Limit(10),
                     [&](const std::optional<BackendError>& error, std::vector<ParseObject>& found) {
                       EXPECT_FALSE(error) << error->message;
                       rows = std::move(found);
                     });
    client.WaitForAnswers();
    client.DeliverFinished();
    ASSERT_EQ(rows.size(), static_cast<size_t>(c.submitted));
    if (rows.empty()) return;
    EXPECT_EQ(rows[0].GetInteger("score"), score);
    EXPECT_EQ(rows[0].GetString("name"), kName);
    const nlohmann::json* run = rows[0].Find("run");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->value("__type", ""), "File");
    return;
  }
}

TEST(OnlineRankingFlowTest, VerifiedRunRanksInOnAServerThatReplaysIt) {
  RunVerifiedChallenge({RealRankingServer::Runs::Verified, "Result_RankIn", "You made the ranking!", 1});
}

TEST(OnlineRankingFlowTest, RefusedRunIsToldAndKeptOnTheDevice) {
  RunVerifiedChallenge({RealRankingServer::Runs::Refused, "Result_NotSendScore", "The server did not accept this score", 0});
}

}  // namespace
}  // namespace rw::test
