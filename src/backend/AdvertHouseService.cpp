// House adverts: readiness, the countdown, failures and scripted answers, results delivered by Step.
#include "backend/AdvertHouseService.h"

#include <cstdlib>

#include "engine/Log.h"

namespace rw {
namespace {
// Runs one advert at a time and hands each result to its callback from Step, never from inside
// Show. Show either queues an immediate Failed or starts the countdown; Step, Close or a new
// Configure ends it through End, which queues the result. Until the next Step takes that result
// out, IsShowing stays true and IsReady refuses another advert.
bool IsKnownPlacement(std::string_view placement) {
  return placement == AdvertService::kPlacementRewardedVideo || placement == AdvertService::kPlacementVideo;
}
}  // namespace

AdvertHouseService& AdvertHouseService::Shared() {
  static AdvertHouseService s_service;
  return s_service;
}

AdvertHouseService::AdvertHouseService() : _failureDraws(std::random_device{}()) { _deliveries.reserve(4); }

void AdvertHouseService::Configure(const std::filesystem::path& saveFolder, bool headless) {
  std::vector<std::string> notes;
  AdvertSettings settings = AdvertSettings::Load(saveFolder / AdvertSettings::kFileName, &notes);
  for (const std::string& note : notes) Log::Warning("Advert settings: " + note);
  // The variable counts only in headless runs. ParseResults writes only on success, so a bad list
  // leaves the results loaded from the file.
  if (headless)
    if (const char* scripted = std::getenv(AdvertSettings::kResultsEnvironmentVariable))
      if (!AdvertSettings::ParseResults(scripted, settings.headlessResults))
        Log::Warning(std::string(AdvertSettings::kResultsEnvironmentVariable) + " ignored: \"" + scripted +
                     "\" is not a list of failed, skipped or finished");
  Configure(settings, headless);
}

void AdvertHouseService::Configure(const AdvertSettings& settings, bool headless) {
  // The running advert ends first; its Failed waits in the queue for the next Step.
  if (_playing) End(ShowResult::Failed);
  _settings = settings;
  _headless = headless;
  _configured = true;
  _scriptedIndex = 0;
}

void AdvertHouseService::Initialize(const std::string& gameId) {
  if (_initialized) return;
  // An empty identifier leaves the service uninitialised, so a later call can still succeed.
  if (gameId.empty()) {
    Log::Warning("Adverts not initialised: the game identifier is empty.");
    return;
  }
  _gameId = gameId;
  _initialized = true;
}

bool AdvertHouseService::IsReady(std::string_view placement) const {
  return _initialized && _settings.enabled && _settings.ready && IsKnownPlacement(placement) && !IsShowing();
}

void AdvertHouseService::Show(std::string_view placement, ResultCallback onResult) {
  if (!IsReady(placement)) {
    Deliver(std::move(onResult), ShowResult::Failed);
    return;
  }
  if (_headless) {
    // Only a Show that passes IsReady uses up a scripted answer.
    _scripted = NextScriptedResult();
    if (_scripted == ShowResult::Failed) {
      Deliver(std::move(onResult), ShowResult::Failed);
      return;
    }
  } else if (std::uniform_real_distribution<double>(0, 1)(_failureDraws) < _settings.failureRate) {
    Deliver(std::move(onResult), ShowResult::Failed);
    return;
  }
  _playing = true;
  _placement = placement;
  _secondsLeft = static_cast<float>(_settings.seconds);
  _onResult = std::move(onResult);
}

void AdvertHouseService::Step(float realSeconds) {
  if (!_deliveries.empty()) {
    // A callback may show the next advert; it lands in a fresh list.
    std::vector<std::pair<ResultCallback, ShowResult>> due;
    due.reserve(4);
    // Iterating over the member itself would break if a callback's Show appended to it. With the
    // queue emptied first, IsReady can also be true again inside the callback.
    due.swap(_deliveries);
    for (auto& [onResult, result] : due)
      if (onResult) onResult(result);
  }
  if (!_playing) return;
  if (_headless && _scripted == ShowResult::Skipped) {
    End(ShowResult::Skipped);
    return;
  }
  // Sums of frame times drift by a few ulps; a tenth of a millisecond short counts as the end.
  _secondsLeft -= realSeconds;
  // Outside headless runs the advert stays at zero until Close, which then reports Finished.
  if (_secondsLeft < 1e-4f) _secondsLeft = 0;
  if (_headless && _secondsLeft <= 0) End(ShowResult::Finished);
}

void AdvertHouseService::Close() {
  if (_playing) End(_secondsLeft <= 0 ? ShowResult::Finished : ShowResult::Skipped);
}

void AdvertHouseService::End(ShowResult result) {
  _playing = false;
  _placement.clear();
  Deliver(std::move(_onResult), result);
  // A moved-from std::function has an unspecified state, so it is cleared explicitly.
  _onResult = nullptr;
}

void AdvertHouseService::Deliver(ResultCallback onResult, ShowResult result) {
  _deliveries.emplace_back(std::move(onResult), result);
}

AdvertService::ShowResult AdvertHouseService::NextScriptedResult() {
  const std::vector<ShowResult>& script = _settings.headlessResults;
  if (script.empty()) return ShowResult::Finished;
  // The index stops at the last entry: "skipped,finished" answers Skipped once, then Finished from
  // there on.
  const ShowResult result = script[std::min(_scriptedIndex, script.size() - 1)];
  ++_scriptedIndex;
  return result;
}

}  // namespace rw
