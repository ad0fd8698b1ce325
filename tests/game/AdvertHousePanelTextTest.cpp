// What the house advert panel tells the player, by placement and language: only the rewarded
// video speaks of a reward, while it plays and once it has reached its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/AdvertHouseService.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/controller/Localize.h"
#include "game/controller/SUniqueGameController.h"
#include "game/shared/AdvertHousePanel.h"
#include "ui/UiText.h"

namespace rw {
namespace {

// Shows the house advert panel once for each pairing of placement and language and searches its
// joined texts for the word that means a reward. The fixture builds a world with a game
// controller, whose save data selects the language. The test then steps the world through a one
// second advert and reads the panel twice, while it plays and after its end. Each case says
// whether the word must be present, so its absence is checked as strictly as its presence.
struct PlacementCase {
  const char* placement;
  int language;
  const char* rewardWord;  // how the language says "reward"
  bool promisesReward;
};

// GoogleTest finds this overload by argument lookup and uses it to print the parameter when a case
// fails.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.placement << " in language " << c.language; }

class AdvertHousePanelTextTest : public ::testing::TestWithParam<PlacementCase> {
 protected:
  void SetUp() override {
    Time::Reset();
    // Holds back the start of the new components until both are on the object.
    World::CreationBatch batch(world);
    SceneObject& o = world.CreateObject("GameController");
    o.AddComponent<SGameController>();
    game = &o.AddComponent<SUniqueGameController>();
  }
  void TearDown() override {
    // The service is shared and outlives this test, so an advert left open would reach the next
    // case. The step after it lets the world take in the closing before it is destroyed.
    AdvertHouseService::Shared().Close();
    world.Step();
  }

  // Every text on the panel, joined.
  std::string PanelTexts(const AdvertHousePanel& panel) const {
    std::vector<UiText*> texts;
    panel.Object().GetComponentsInChildren<UiText>(texts);
    std::string all;
    for (const UiText* t : texts) all += t->Text() + "\n";
    return all;
  }

  World world;
  SUniqueGameController* game = nullptr;
};

TEST_P(AdvertHousePanelTextTest, OnlyTheRewardedVideoSpeaksOfAReward) {
  const PlacementCase& c = GetParam();
  // Set before the panel is shown, because its texts follow the save's language.
  game->_currentSaveData->_language = c.language;
  AdvertHouseService& house = AdvertHouseService::Shared();
  AdvertSettings settings;
  settings.seconds = 1;
  house.Configure(settings, false);
  house.Initialize("ringwash");
  AdvertHousePanel& panel = AdvertHousePanel::Ensure(world);

  house.Show(c.placement, {});
  // Ten frames are a sixth of a second, well inside the one second advert.
  for (int i = 0; i < 10; ++i) world.Step();
  ASSERT_TRUE(panel.IsShown());
  const std::string playing = PanelTexts(panel);
  // A key without a translation would yield the not found text, which could pass the reward check
  // for a case that promises none.
  EXPECT_EQ(playing.find(Localize::kNotFound), std::string::npos) << playing;
  EXPECT_EQ(playing.find(c.rewardWord) != std::string::npos, c.promisesReward) << playing;

  // With the ten before, 80 frames make about 1.33 s.
  for (int i = 0; i < 70; ++i) world.Step();  // past its one second
  ASSERT_TRUE(house.HasReachedEnd());
  const std::string ended = PanelTexts(panel);
  EXPECT_NE(ended, playing) << "the hint changes at the end";
  EXPECT_EQ(ended.find(Localize::kNotFound), std::string::npos) << ended;
  EXPECT_EQ(ended.find(c.rewardWord) != std::string::npos, c.promisesReward) << ended;
}

INSTANTIATE_TEST_SUITE_P(Placements, AdvertHousePanelTextTest,
                         ::testing::Values(PlacementCase{AdvertService::kPlacementVideo, 0, "ごほうび", false},
                                           PlacementCase{AdvertService::kPlacementVideo, 1, "reward", false},
                                           PlacementCase{AdvertService::kPlacementRewardedVideo, 0, "ごほうび", true},
                                           PlacementCase{AdvertService::kPlacementRewardedVideo, 1, "reward", true}));

}  // namespace
}  // namespace rw
