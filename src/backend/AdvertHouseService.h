// Our own advert service: "house adverts" for the game itself, shown by the game's full-screen
// panel with a countdown and a close button. Enablement, readiness, failures and length come from
// the settings; in headless runs each answer is scripted so runs replay exactly. The panel is only
// a view: this class keeps the countdown and decides the result.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "backend/AdvertService.h"
#include "backend/AdvertSettings.h"

namespace rw {

class AdvertHouseService : public AdvertService {
 public:
  static AdvertHouseService& Shared();

  AdvertHouseService();

  // Reads the [adverts] settings of the save folder (a bad file is logged and the defaults apply).
  // An advert in progress ends as Failed.
  void Configure(const std::filesystem::path& saveFolder, bool headless);
  void Configure(const AdvertSettings& settings, bool headless);
  bool IsConfigured() const { return _configured; }
  const AdvertSettings& Settings() const { return _settings; }
  const std::string& GameId() const { return _gameId; }

  bool IsSupported() const override { return _settings.enabled; }
  void Initialize(const std::string& gameId) override;
  bool IsInitialized() const override { return _initialized; }
  bool IsReady(std::string_view placement) const override;
  void Show(std::string_view placement, ResultCallback onResult) override;
  bool IsShowing() const override { return _playing || !_deliveries.empty(); }

  // Main thread, once per frame, real seconds: delivers the results decided since the last step,
  // then runs the countdown (a scripted Finished closes by itself at the end, a scripted Skipped
  // after its first frame).
  void Step(float realSeconds);
  // The close button: before the end of the countdown Skipped, after it Finished.
  void Close();

  // What the panel shows.
  bool IsPlaying() const { return _playing; }
  const std::string& PlayingPlacement() const { return _placement; }
  float SecondsLeft() const { return _secondsLeft; }
  bool HasReachedEnd() const { return _playing && _secondsLeft <= 0; }

  // Tests: the failure draws become repeatable.
  void SeedFailures(uint32_t seed) { _failureDraws.seed(seed); }

 private:
  void Deliver(ResultCallback onResult, ShowResult result);
  void End(ShowResult result);
  ShowResult NextScriptedResult();

  AdvertSettings _settings;
  bool _configured = false;
  bool _headless = false;
  bool _initialized = false;
  std::string _gameId;
  size_t _scriptedIndex = 0;
  std::mt19937 _failureDraws;  // kept apart from the game's generator, so play sequences stay put

  bool _playing = false;
  std::string _placement;
  float _secondsLeft = 0;
  ShowResult _scripted = ShowResult::Finished;
  ResultCallback _onResult;
  std::vector<std::pair<ResultCallback, ShowResult>> _deliveries;
};

}  // namespace rw
