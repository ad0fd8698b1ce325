// Advert offers, rewards and chances.
#include "game/shared/AdvertOffers.h"

#include <chrono>
#include <cmath>

#include "audio/CuePlayer.h"
#include "backend/AdvertHouseService.h"
#include "engine/FloatMath.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "game/controller/LaunchSettings.h"
#include "game/controller/SUniqueGameController.h"
#include "game/shared/AdvertHousePanel.h"

namespace rw {

// Decides when adverts are offered, plays them and hands out their rewards. Requests reach the
// advert service through here, so it is configured and initialised before first use. The offer
// checks combine the player's state, a random draw and readiness, and return a yes or no; a reward
// is a separate call for the screen to make after the advert was watched. State lives in the
// controller and save data passed in, not in this class.
AdvertService& AdvertOffers::Service() {
  AdvertService& service = AdvertService::Instance();
  AdvertHouseService& house = AdvertHouseService::Shared();
  // The house service needs its settings and panel only when it is the active one.
  if (&service == &house) {
    if (!house.IsConfigured()) house.Configure(LaunchSettings::SaveFolder(), LaunchSettings::Get().headless);
    // Repeated on each call because the current world can change; an existing panel of that world
    // is reused.
    if (World* world = World::CurrentOrNull()) AdvertHousePanel::Ensure(*world);
  }
  if (!service.IsInitialized() && service.IsSupported()) service.Initialize(house.Settings().gameId);
  return service;
}

const char* AdvertOffers::MsgKey(Msg msg) { return msg == Msg::GetRetryNums ? "LuckyAdsMsg01" : "LuckyAdsMsg02"; }

Color AdvertOffers::BlinkColor(Color from, Color to, float timer, float speed) {
  // Maps the sine from -1 to 1 onto 0 to 1, so a timer of 0 starts halfway between the colours.
  const float k = FloatMath::Sin(timer * speed) * 0.5f + 0.5f;
  return {from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k,
          from.a + (to.a - from.a) * k};
}

bool AdvertOffers::CanPlayAds() { return Service().IsReady(AdvertService::kPlacementRewardedVideo); }

bool AdvertOffers::LogShowResult(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      Log::Error("The ad failed to be shown.");
      return false;
    case ShowResult::Skipped:
      Log::Warning("The ad was skipped before reaching the end.");
      return false;
    case ShowResult::Finished:
      Log::Info("The ad was successfully shown.");
      return true;
  }
  // Reached only by a value outside the enum, which counts as not watched.
  return false;
}

void AdvertOffers::Play(std::string_view placement, CuePlayer* music, std::function<void(ShowResult)> onResult) {
  if (music) music->Pause(true);
  // The callback keeps the music pointer, so the player must outlive the advert.
  Service().Show(placement, [music, onResult = std::move(onResult)](ShowResult result) {
    if (music) music->Pause(false);
    if (onResult) onResult(result);
  });
}

void AdvertOffers::ReseedWithCurrentMillisecond() {
  if (LaunchSettings::Get().headless) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  Random::Seed(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000));
}

// A probability of 30 passes for draws 1 to 30; 0 always fails and 100 always passes.
bool AdvertOffers::DrawPercent(int probability) { return probability >= Random::Range(1, 101); }

bool AdvertOffers::ShouldOfferRetryNums(const SUniqueGameController& controller, int adsProbabiliry) {
  if (controller._currentContinue > 0 || controller._hasSeenRetryLuckyAds) return false;
  ReseedWithCurrentMillisecond();
  // The draw comes first, so the service is not asked when the draw fails.
  return DrawPercent(adsProbabiliry) && CanPlayAds();
}

int AdvertOffers::BeginRetryNumsReward(SUniqueGameController& controller) {
  controller._hasSeenRetryLuckyAds = true;
  // Whole-number division: 5 saved continues give 2, and 1 gives 0.
  return controller._currentSaveData->_maxContinue / 2;
}

bool AdvertOffers::CanAdsAfterGivingUp(const SUniqueGameController& controller) {
  return controller._currentContinue == 0;
}

bool AdvertOffers::TakeStageSelectOffer(bool& canAds, const SaveData& save, int luckyAdsProbability) {
  if (!canAds) return false;
  // Used up before the other checks, so a failed draw or an advert that is not ready also spends
  // the chance.
  canAds = false;
  ReseedWithCurrentMillisecond();
  // No offer at the maximum, since the reward adds one without checking the limit itself.
  if (save._maxContinue > SUniqueGameController::kMaxPlayerContinueNums - 1) return false;
  return DrawPercent(luckyAdsProbability) && CanPlayAds();
}

int AdvertOffers::GiveMaxContinueReward(SUniqueGameController& controller) {
  SaveData& save = *controller._currentSaveData;
  save._maxContinue += 1;
  controller.SaveCurrentData();
  return save._maxContinue;
}

bool AdvertOffers::ShouldShowRetryChallengeAds(float retryChallengeAdsRatio) {
  // When no advert is ready, no random number is drawn, so the generator's sequence does not move
  // on.
  return Service().IsReady(AdvertService::kPlacementVideo) && Random::Value() <= retryChallengeAdsRatio;
}

bool AdvertOffers::ShouldShowStartChallengeAds(float startChallengeAdsRatio) {
  // Here the draw happens each time, and the service is asked only if it succeeds.
  return Random::Value() <= startChallengeAdsRatio && Service().IsReady(AdvertService::kPlacementVideo);
}

bool AdvertOffers::DoesCMExist(const SUniqueGameController& controller) {
  return controller._continueCntr == SUniqueGameController::kContinueCntToShowCM;
}

bool AdvertOffers::TryPlayTitleAdvert(std::function<void()> onFinished) {
  if (!CanPlayAds()) return false;
  // The result is logged even when the advert was skipped or failed; the callback may be empty.
  Play(AdvertService::kPlacementRewardedVideo, nullptr, [onFinished = std::move(onFinished)](ShowResult result) {
    if (LogShowResult(result) && onFinished) onFinished();
  });
  return true;
}

}  // namespace rw
