// Cue lookups and the load-time rendering of one-shot cues.
#include "audio/CueSheet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <thread>

#include "audio/CueRenderer.h"
#include "audio/CueSheetParser.h"
#include "platform/DataRoot.h"

namespace rw {
namespace {
constexpr int kBakeBlock = 1024;
constexpr int64_t kMaxOneShotFrames = 12 * SynthVoice::kSampleRate;
constexpr float kTrimBelowPeak = 0.001f;

// Renders a one-shot cue in whole blocks until the renderer finishes or the frame cap is reached,
// then trims the quiet tail and scales the rest to peakDb. The cap is tested between blocks, so
// the raw PCM can pass it by less than one block.
void BakeCue(Cue& cue, const std::vector<SynthPatch>& patches, CueRenderer& renderer) {
  renderer.Start(cue, patches);
  cue.pcm.clear();
  std::vector<float> block(2 * kBakeBlock);
  while (!renderer.IsFinished() && static_cast<int64_t>(cue.pcm.size() / 2) < kMaxOneShotFrames) {
    renderer.Render(block.data(), kBakeBlock);
    cue.pcm.insert(cue.pcm.end(), block.begin(), block.end());
  }
  renderer.Reset();
  float peak = 0.0f;
  for (float v : cue.pcm) peak = std::max(peak, std::fabs(v));
  // Drop the tail once it is 60 dB under the peak, so a cue's length is what one hears.
  const float floor = peak * kTrimBelowPeak;
  // Samples go in left/right pairs, so the size stays even for LengthFrames, and a frame stays if
  // either channel is still above the floor.
  size_t end = cue.pcm.size();
  while (end >= 2 && std::fabs(cue.pcm[end - 1]) <= floor && std::fabs(cue.pcm[end - 2]) <= floor) end -= 2;
  cue.pcm.resize(end);
  cue.pcm.shrink_to_fit();
  // A silent cue has been trimmed to empty PCM and would divide by zero here. With peakDb -3 and a
  // peak of 0.25 the scale is 0.708 / 0.25, about 2.83.
  if (peak > 0.0f) {
    const float scale = std::pow(10.0f, cue.peakDb / 20.0f) / peak;
    for (float& v : cue.pcm) v *= scale;
  }
}
}  // namespace

std::string CueSheet::DefaultDirectory() { return (DataRoot::Data() / "audio").string(); }

std::optional<CueSheet> CueSheet::LoadDirectory(const std::string& directory, std::string& error,
                                                std::span<const RequiredCue> required, Baking baking) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".toml") files.push_back(entry.path().string());
  }
  if (ec) {
    error = directory + ": cannot read the folder (" + ec.message() + ")";
    return std::nullopt;
  }
  if (files.empty()) {
    error = directory + ": no .toml cue sheet files";
    return std::nullopt;
  }
  // Directory iteration has no defined order; sorting makes the parse order repeatable.
  std::sort(files.begin(), files.end());
  return LoadFiles(files, error, required, baking);
}

std::optional<CueSheet> CueSheet::LoadFiles(const std::vector<std::string>& files, std::string& error,
                                            std::span<const RequiredCue> required, Baking baking) {
  CueSheet sheet;
  CueSheetParser parser(sheet);
  if (!parser.Parse(files, required, error)) return std::nullopt;
  sheet.Index();
  if (baking == Baking::AtLoad) {
    sheet.Bake();
  } else {
    // One flag per cue, in _cues order. After baking at load the vector stays empty, which
    // BakeIfPending reads as nothing left to do.
    for (const Cue& cue : sheet._cues) sheet._pending.push_back(!cue.IsStreamed());
  }
  return sheet;
}

void CueSheet::BakeIfPending(const Cue& cue) const {
  // The flag is found from the cue's address, so the reference must point into _cues; a copy of a
  // cue falls outside the range and is ignored.
  if (_pending.empty() || &cue < _cues.data() || &cue >= _cues.data() + _cues.size()) return;
  const auto index = static_cast<size_t>(&cue - _cues.data());
  if (!_pending[index]) return;
  _pending[index] = false;
  CueRenderer renderer;
  BakeCue(_cues[index], _patches, renderer);
}

void CueSheet::Index() {
  int maxNumber = 0;
  for (const auto& cue : _cues) maxNumber = std::max(maxNumber, cue.number);
  // Cues numbered 3 and 7 give eight slots, six of them left at -1. If two cues share a number,
  // the later one in _cues wins.
  _byNumber.assign(static_cast<size_t>(maxNumber) + 1, -1);
  for (size_t i = 0; i < _cues.size(); ++i) _byNumber[static_cast<size_t>(_cues[i].number)] = static_cast<int>(i);
}

namespace {

unsigned BakeWorkers() {
#if defined(__EMSCRIPTEN__)
  return 1;  // the page has no threads
#else
  // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
  // worker.
  return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
#endif
}

}  // namespace

void CueSheet::Bake() {
  // One-shot cues render in parallel: start-up time matters more than the few threads.
  std::vector<Cue*> oneShots;
  for (auto& cue : _cues) {
    if (!cue.IsStreamed()) oneShots.push_back(&cue);
  }
  const unsigned workers = BakeWorkers();
  const auto bakeShare = [this, &oneShots, workers](unsigned w) {
    CueRenderer renderer;
    // Workers stride through the list: with 3 workers and 8 cues, worker 1 takes 1, 4 and 7. No
    // two workers write the same cue, so no lock is needed.
    for (size_t i = w; i < oneShots.size(); i += workers) BakeCue(*oneShots[i], _patches, renderer);
  };
  if (workers == 1) {
    bakeShare(0);
    return;
  }
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w) threads.emplace_back(bakeShare, w);
  // The threads use the local oneShots by reference, so they must end before this returns.
  for (auto& t : threads) t.join();
}

const Cue* CueSheet::FindByNumber(int number) const {
  if (number < 0 || number >= static_cast<int>(_byNumber.size())) return nullptr;
  const int index = _byNumber[static_cast<size_t>(number)];
  return index < 0 ? nullptr : &_cues[static_cast<size_t>(index)];
}

// A linear search: with duplicate names the first cue wins, unlike in the number table.
const Cue* CueSheet::FindByName(std::string_view name) const {
  for (const auto& cue : _cues) {
    if (cue.name == name) return &cue;
  }
  return nullptr;
}

int CueSheet::CategoryIndex(std::string_view name) const {
  for (size_t i = 0; i < _categories.size(); ++i) {
    if (_categories[i] == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace rw
