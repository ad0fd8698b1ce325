// The rules of every advert the game shows: when an offer or a chance is made, what each reward
// gives, and playing an advert with the music paused around it. The screens (continue screen, stage
// select, top menu, legacy title, the offer panel) call these and keep only their own widgets.
#pragma once

#include <functional>
#include <string_view>

#include "backend/AdvertService.h"
#include "engine/Vector.h"

namespace rw {

class CuePlayer;
class SaveData;
class SUniqueGameController;

class AdvertOffers {
 public:
  using ShowResult = AdvertService::ShowResult;
  // The offer panel's two messages (LuckyAdsUI.Msg).
  enum class Msg { GetRetryNums = 0, IncreasMaxRetryNums = 1 };

  // The service the game uses. The house service is set up on first use: settings from the save
  // folder, its panel in the current world, and initialisation with the game's identifier when it
  // is supported (what the controller does before its first frame).
  static AdvertService& Service();

  // The offer panel.
  static const char* MsgKey(Msg msg);  // "LuckyAdsMsg01", "LuckyAdsMsg02"
  static Color BlinkColor(Color from, Color to, float timer, float speed);
  static bool CanPlayAds();  // "rewardedVideo" is ready
  // Logs the rewarded video's result line; true when it was watched to the end.
  static bool LogShowResult(ShowResult result);

  // Shows the placement. A music player given is paused now and resumed before onResult runs,
  // whatever the result.
  static void Play(std::string_view placement, CuePlayer* music, std::function<void(ShowResult)> onResult);

  // Seeds the game's generator with the current millisecond (0 to 999). Headless runs keep their
  // own seed so that they replay exactly.
  static void ReseedWithCurrentMillisecond();
  // Draws a whole number from 1 to 100: true when probability is at least it.
  static bool DrawPercent(int probability);

  // Continue screen, stage mode, no continue left: the extra-continues offer. Reseeds and draws
  // only when the run has no continue left and has not taken the reward yet.
  static bool ShouldOfferRetryNums(const SUniqueGameController& controller, int adsProbabiliry);
  // Its reward: marks the offer taken for the run and returns how many continues to add, one by
  // one (the saved continues halved).
  static int BeginRetryNumsReward(SUniqueGameController& controller);
  // Giving up: whether stage select may make its offer on the next visit (StageSelect.s_canAds).
  static bool CanAdsAfterGivingUp(const SUniqueGameController& controller);

  // Stage select start: consumes canAds; true when the offer to raise the saved continues is made.
  static bool TakeStageSelectOffer(bool& canAds, const SaveData& save, int luckyAdsProbability);
  // Its reward: one more saved continue, saved at once; returns the new number.
  static int GiveMaxContinueReward(SUniqueGameController& controller);

  // Challenge chances of the "video" placement: before a retry (readiness asked first) and before a
  // start from the top menu (the draw first).
  static bool ShouldShowRetryChallengeAds(float retryChallengeAdsRatio);
  static bool ShouldShowStartChallengeAds(float startChallengeAdsRatio);

  // Legacy title: the continue command waits for a rewarded video after exactly three deaths.
  static bool DoesCMExist(const SUniqueGameController& controller);
  // Its continue press: shows "rewardedVideo" when ready (music untouched) and calls onFinished
  // only when it was watched to the end; false (nothing happens) when none is ready.
  static bool TryPlayTitleAdvert(std::function<void()> onFinished);
};

}  // namespace rw
