// A challenge game over against the real ranking server: the score is filed on the device, sent
// exactly once when it enters a list (a score of 0 is not), its places announced, the board shown
// until Next, and then the continue screen.
#include <chrono>
#include <thread>

#include "PlayFieldTestWorld.h"
#include "support/RealRankingServer.h"
#include "game/controller/Localize.h"
#include "game/level/ChallengeResult.h"
#include "game/level/ContinueUI.h"
#include "game/ranking/NameRegistration.h"
#include "game/ranking/RankingAccount.h"
#include "game/ranking/ServerData.h"

namespace rw {
namespace {

using State = ChallengeResult::State;

// Plays a challenge game to its end against a live ranking server and follows the score from the
// device's own list to the server's. RunUntil carries the test: it hands finished answers to the
// client and steps frames until a condition holds, since replies arrive in real time and not on a
// known frame. One server and client serve both cases, so whatever the first case sends is still
// there in the second.
class LevelChallengeResultTest : public PlayFieldTest {
 protected:
  // Frames as the game loop runs them, backend answers first, until the condition holds.
  template <class Pred>
  bool RunUntil(Pred pred, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred() && std::chrono::steady_clock::now() < end) {
      client.DeliverFinished();
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks once more, so a condition met by the last frame before the limit still counts; pred
    // must therefore bear being called again.
    return pred();
  }
  int ScoresOnServerNamed(const std::string& name) {
    ServerData check(client);
    bool done = false;
    // The coroutine takes its data as parameters, which its frame keeps; captures would live in
    // the lambda, a temporary gone after this statement while the coroutine still runs.
    Level()->StartSequence([](ServerData& data, Component& owner, bool& finished) -> Sequence {
      co_await data.GetTodayRankingData(owner);
      finished = true;
    }(check, *Level(), done));
    EXPECT_TRUE(RunUntil([&] { return done; }));
    int n = 0;
    if (check.DaylyRanking())
      for (const auto& s : *check.DaylyRanking()) n += s.name == name;
    return n;
  }

  test::RealRankingServer server;
  // Declared after server, whose Url it needs when it is built.
  ParseClient client{ParseClient::Config{server.Url(), test::RealRankingServer::kAppId, 3}};
};

TEST_F(LevelChallengeResultTest, GameOverFilesSendsOnceAnnouncesAndShowsTheBoard) {
  struct Case {
    float score;
    State result;
    int sent;
  };
  // The order matters: the score of 0 leaves nothing on the server, so the count for the name is 0
  // and then 1. Reversed, the case of 0 would still find the 150.
  for (const Case c : {Case{0, State::Result_OutOfRank, 0}, Case{150, State::Result_RankIn, 1}}) {
    SCOPED_TRACE("score " + std::to_string(c.score));
    Load("challenge");
    Quiet();
    ChallengeResult* result = Level()->challengeResult;
    result->client = &client;
    if (Game()->UserName() == SaveData::kDefaultUserName) {
      RankingAccount account(client, Game()->Save().Store(), "RingwashPass");
      NameRegistration registration(account, Game()->Save());
      std::optional<NameRegistration::Outcome> outcome;
      registration.Register("Rinko", [&](NameRegistration::Outcome o) { outcome = o; });
      ASSERT_TRUE(RunUntil([&] { return outcome.has_value(); }));
      ASSERT_EQ(*outcome, NameRegistration::Outcome::Registered);
    }
    if (c.score > 0) Score().AddScore(c.score, 1, false);
    const int finalScore = Score().Score();
    Player()->_onDead();
    const std::string expected = Localize::GetText(c.sent ? "Text_Rankin" : "Text_NorRankin");
    ASSERT_TRUE(RunUntil([&] {
      return result->CurrentState() == c.result && result->NoticeText().substr(0, expected.size()) == expected;
    }));
    EXPECT_EQ(Game()->_currentSaveData->_privateScores[0].score, finalScore) << "filed on the device first";
    if (c.sent) {
      // The space after the 1 keeps a place such as 10 from matching.
      EXPECT_NE(result->NoticeText().find(Localize::GetText("Today") + " 1 "), std::string::npos);
    }
    ASSERT_TRUE(RunUntil([&] { return result->IsBoardShown(); }));
    Frames(30);
    EXPECT_FALSE(Level()->GetContinueUI()->IsShown()) << "the board waits for Next";
    result->OnPressedNextButtonOnRanking();
    ASSERT_TRUE(RunUntil([&] { return Level()->GetContinueUI()->IsShown(); }));
    EXPECT_FALSE(result->IsBoardShown());
    EXPECT_EQ(result->SubmittedCount(), c.sent);
    EXPECT_EQ(ScoresOnServerNamed("Rinko"), c.sent);
  }
}

}  // namespace
}  // namespace rw
