// The rewarded-video advert service the game talks to: initialised once with the game's identifier,
// asked per placement whether it is supported and ready, and asked to show one. The result always
// arrives later through the callback, on the main thread (never from inside Show), so callers can
// set a flag and let their timed sequences poll it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rw {

class AdvertService {
 public:
  enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
  using ResultCallback = std::function<void(ShowResult)>;

  // The two placements the game shows.
  static constexpr const char* kPlacementRewardedVideo = "rewardedVideo";
  static constexpr const char* kPlacementVideo = "video";

  virtual ~AdvertService() = default;

  // Whether adverts can be shown on this device at all.
  virtual bool IsSupported() const = 0;
  // Once, at start-up, with the game's identifier (a setting). Later calls are ignored.
  virtual void Initialize(const std::string& gameId) = 0;
  virtual bool IsInitialized() const = 0;
  // Whether the placement has a video ready to show now (false before Initialize and while one is
  // showing).
  virtual bool IsReady(std::string_view placement) const = 0;
  // Shows the placement; onResult runs once, on the main thread, in a later frame. A placement that
  // is not ready answers Failed.
  virtual void Show(std::string_view placement, ResultCallback onResult) = 0;
  // An advert is on screen (or its result has not been delivered yet).
  virtual bool IsShowing() const = 0;

  // The service the game uses: the house adverts unless a test installed another.
  static AdvertService& Instance();
  // Tests: put a service of their own in place (nullptr restores the house service).
  static void SetInstance(AdvertService* service);
};

}  // namespace rw
