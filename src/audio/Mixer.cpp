// Voice mixing and limiting.
#include "audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/AudioMixer.h"
#include "audio/CueSheet.h"

namespace rw {
namespace {
constexpr int kStopFadeFrames = 240;  // 5 ms: a stop never clicks
constexpr float kLimiterRelease = 0.9995f;
}  // namespace

Mixer::Mixer(const CueSheet& sheet, const AudioMixer& engineMixer)
    : _sheet(sheet), _engineMixer(engineMixer), _scratch(2 * kBlockFrames) {
  for (auto& s : _streams) s = std::make_unique<CueRenderer>();
  // Copied in the sheet's order, so a cue's category number indexes _categoryVolumes directly.
  for (const auto& c : sheet.Categories()) {
    _categoryNames.push_back(c);
    _categoryVolumes.push_back(1.0f);
  }
}

Mixer::~Mixer() = default;

Mixer::Handle Mixer::Start(const Cue& cue, uint32_t owner, bool paused) {
  // The PCM must exist before the voice is mixed: at length 0 the next MixBlock would take the
  // voice as ended and free it.
  _sheet.BakeIfPending(cue);
  // Many copies of one cue at once only get louder and harsher: the oldest copy gives way.
  int copies = 0, oldestCopy = -1;
  for (int i = 0; i < kMaxVoices; ++i) {
    if (_voices[i].state == VoiceState::Free || _voices[i].cue != &cue) continue;
    ++copies;
    if (oldestCopy < 0 || _voices[i].startOrder < _voices[oldestCopy].startOrder) oldestCopy = i;
  }
  if (copies >= cue.maxVoices) Free(_voices[oldestCopy]);
  int index = -1;
  for (int i = 0; i < kMaxVoices && index < 0; ++i) {
    if (_voices[i].state == VoiceState::Free) index = i;
  }
  if (index < 0) {
    // Every voice busy: the oldest effect gives way (music is never cut for an effect).
    for (int i = 0; i < kMaxVoices; ++i) {
      if (_voices[i].stream < 0 && (index < 0 || _voices[i].startOrder < _voices[index].startOrder)) index = i;
    }
    // At most kMaxStreams (4) of the 64 voices hold a stream, so when all are busy at least 60 are
    // effects and index is set by now.
    Free(_voices[index]);
  }
  int stream = -1;
  if (cue.IsStreamed()) {
    for (int s = 0; s < kMaxStreams && stream < 0; ++s) {
      if (!_streamUsed[s]) stream = s;
    }
    if (stream < 0) {
      int oldest = -1;
      for (int i = 0; i < kMaxVoices; ++i) {
        if (_voices[i].stream >= 0 && (oldest < 0 || _voices[i].startOrder < _voices[oldest].startOrder)) oldest = i;
      }
      // The stream number is read first because Free resets it to -1. Free also clears
      // _streamUsed, so the slot has to be marked as used again afterwards.
      stream = _voices[oldest].stream;
      Free(_voices[oldest]);
    }
    _streamUsed[stream] = true;
    _streams[stream]->Start(cue, _sheet.Patches());
  }
  Voice& v = _voices[index];
  v.state = VoiceState::Prep;
  // A reused slot gets a new serial, so handles from its earlier plays no longer match in State.
  ++v.serial;
  v.owner = owner;
  v.paused = paused;
  v.cue = &cue;
  v.stream = stream;
  v.position = 0;
  // A negative gain marks a voice not yet mixed: MixBlock then starts at the target gain instead
  // of ramping from the slot's previous play.
  v.gain = -1.0f;
  v.fadeOut = 0;
  v.startOrder = ++_startCounter;
  v.group = -1;
  v.loop = false;
  return {index, v.serial};
}

Mixer::Handle Mixer::StartOnGroup(const Cue& cue, uint32_t owner, int group, bool loop) {
  const Handle handle = Start(cue, owner, false);
  Voice& v = _voices[handle.index];
  v.group = group;
  // Streamed cues loop inside their renderer, so the flag is kept for PCM cues alone.
  v.loop = loop && !cue.IsStreamed();
  return handle;
}

void Mixer::Free(Voice& voice) {
  if (voice.stream >= 0) {
    _streams[voice.stream]->Reset();
    _streamUsed[voice.stream] = false;
  }
  voice.state = VoiceState::Free;
  voice.stream = -1;
  voice.owner = 0;
  voice.cue = nullptr;
  ++voice.serial;
}

Mixer::VoiceState Mixer::State(Handle handle) const {
  if (handle.index < 0 || handle.index >= kMaxVoices) return VoiceState::Free;
  const Voice& v = _voices[handle.index];
  return v.serial == handle.serial && v.owner != 0 ? v.state : VoiceState::Free;
}

bool Mixer::HasVoices(uint32_t owner) const {
  return std::any_of(_voices.begin(), _voices.end(),
                     [owner](const Voice& v) { return v.state != VoiceState::Free && v.owner == owner; });
}

void Mixer::StopOwner(uint32_t owner) {
  for (auto& v : _voices) {
    if (v.state == VoiceState::Free || v.owner != owner) continue;
    // A voice in Prep has made no sound yet, and MixBlock skips a paused one, so its fade would
    // not run and the slot would stay busy. Both are freed at once.
    if (v.state == VoiceState::Prep || v.paused) {
      Free(v);
    } else {
      // Detach from the owner at once, fade out over a few milliseconds.
      v.owner = 0;
      // From here the old handle reads as Free, while the slot stays busy until MixBlock has run
      // the fade down.
      ++v.serial;
      v.fadeOut = kStopFadeFrames;
    }
  }
}

void Mixer::PauseOwner(uint32_t owner, bool paused) {
  for (auto& v : _voices) {
    if (v.state != VoiceState::Free && v.owner == owner) v.paused = paused;
  }
}

int Mixer::CategorySlot(std::string_view category) const {
  for (size_t i = 0; i < _categoryNames.size(); ++i) {
    if (_categoryNames[i] == category) return static_cast<int>(i);
  }
  return -1;
}

void Mixer::SetCategoryVolume(std::string_view category, float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  const int slot = CategorySlot(category);
  if (slot >= 0) {
    _categoryVolumes[static_cast<size_t>(slot)] = volume;
  } else {
    // Appended after the sheet's own categories, so the indexes held by cues stay valid.
    _categoryNames.emplace_back(category);
    _categoryVolumes.push_back(volume);
  }
}

float Mixer::CategoryVolume(std::string_view category) const {
  const int slot = CategorySlot(category);
  return slot >= 0 ? _categoryVolumes[static_cast<size_t>(slot)] : 1.0f;
}

int Mixer::ActiveVoiceCount() const {
  return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.state != VoiceState::Free; }));
}

void Mixer::Mix(float* out, int frameCount) {
  for (int done = 0; done < frameCount;) {
    const int chunk = std::min(kBlockFrames, frameCount - done);
    MixBlock(out + 2 * done, chunk);
    done += chunk;
  }
}

void Mixer::Advance(int frameCount) {
  for (int done = 0; done < frameCount;) {
    const int chunk = std::min(kBlockFrames, frameCount - done);
    MixBlock(nullptr, chunk);
    done += chunk;
  }
}

// Without out, voices move through the same blocks and end at the same block as when mixed, so
// cue statuses do not depend on whether anyone listens.
void Mixer::MixBlock(float* out, int frameCount) {
  if (out) std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frameCount));
  const float rampStep = 1.0f / static_cast<float>(frameCount);
  for (auto& v : _voices) {
    if (v.state == VoiceState::Free || v.paused) continue;
    v.state = VoiceState::Playing;
    const float target =
        v.group >= 0 ? _engineMixer.Gain(v.group) : _categoryVolumes[static_cast<size_t>(v.cue->category)];
    // The gain moves linearly across the block, so a volume change makes no step: from 0.5 to 1.0
    // over 256 frames it is 0.75 at frame 128.
    const float from = v.gain < 0.0f ? target : v.gain;
    v.gain = target;
    auto add = [&](const float* source, int at, int count) {
      if (!out) return;
      for (int i = at; i < at + count; ++i) {
        float g = from + (target - from) * rampStep * static_cast<float>(i);
        // The stop fade multiplies the ramp: 60 frames in, a full fade is at 180 / 240 = 0.75. The
        // min holds it at zero for frames past its end.
        if (v.fadeOut > 0) g *= static_cast<float>(v.fadeOut - std::min(i, v.fadeOut)) / kStopFadeFrames;
        out[2 * i] += source[2 * (i - at)] * g;
        out[2 * i + 1] += source[2 * (i - at) + 1] * g;
      }
    };
    if (v.stream >= 0) {
      // A streamed cue loops: it never ends by itself, so unheard it needs no synthesis.
      if (out) {
        _streams[v.stream]->Render(_scratch.data(), frameCount);
        add(_scratch.data(), 0, frameCount);
      }
    } else {
      // Rendered PCM; a looping engine source wraps within the block.
      const int64_t length = v.cue->LengthFrames();
      // A looping cue of 100 frames fills a 256-frame block in pieces of 100, 100 and 56. Empty
      // PCM skips the loop and counts as ended below.
      for (int done = 0; done < frameCount && v.position < length;) {
        const int count = static_cast<int>(std::min<int64_t>(length - v.position, frameCount - done));
        add(v.cue->pcm.data() + 2 * v.position, done, count);
        done += count;
        v.position += count;
        if (v.loop && v.position >= length) v.position = 0;
      }
    }
    // The countdown runs with or without output. A full block of 256 frames covers the whole
    // 240-frame fade, while a block of 100 leaves 140 for later ones.
    const bool faded = v.fadeOut > 0 && (v.fadeOut -= frameCount) <= 0;
    // A looping voice with PCM was wrapped back to position 0 above, so it does not end here and
    // needs a stop or an eviction.
    const bool ended = v.stream >= 0 ? _streams[v.stream]->IsFinished() : v.position >= v.cue->LengthFrames();
    if (faded || ended) Free(v);
  }
  if (!out) return;
  // Peak limiter: instant attack, slow release, so overlapping cues duck together rather than clip.
  for (int i = 0; i < frameCount; ++i) {
    const float peak = std::max(std::fabs(out[2 * i]), std::fabs(out[2 * i + 1]));
    // Each frame the gain recovers 0.05% of its distance to 1, so 0.5 becomes 0.50025. If the peak
    // would still pass kLimit, the gain drops at once to kLimit / peak: a peak of 1.78 gives 0.5.
    // Both channels share one gain, which keeps the stereo balance.
    const float relaxed = 1.0f - (1.0f - _limiterGain) * kLimiterRelease;
    _limiterGain = peak * relaxed > kLimit ? kLimit / peak : relaxed;
    out[2 * i] *= _limiterGain;
    out[2 * i + 1] *= _limiterGain;
  }
}

}  // namespace rw
