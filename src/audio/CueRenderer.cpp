// Note scheduling and echo for synthesized cues.
#include "audio/CueRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rw {

// Renders a cue by cutting each block at note starts and loop ends, summing the active voices,
// then adding echo and gain. Start resets all playing state and keeps pointers to the cue and the
// patches, so both must outlive the rendering. Position, next event and voices carry over between
// Render calls, so the block size does not shift a note.
CueRenderer::CueRenderer() : _echo(static_cast<size_t>(kMaxEchoSeconds * SynthVoice::kSampleRate) * 2, 0.0f) {}

void CueRenderer::Start(const Cue& cue, const std::vector<SynthPatch>& patches) {
  _cue = &cue;
  _patches = &patches;
  _position = 0;
  _nextEvent = 0;
  // Seeding from the cue number makes every render of a cue start from the same random state.
  _seed = 0x1234567u + static_cast<uint32_t>(cue.number) * 7919u;
  for (auto& v : _voices) v.Kill();
  _echoFrames = std::clamp(static_cast<int>(cue.echo.time * SynthVoice::kSampleRate), 0,
                           static_cast<int>(_echo.size() / 2));
  std::fill(_echo.begin(), _echo.end(), 0.0f);
  _echoIndex = 0;
  _echoDampLeft = _echoDampRight = 0.0f;
  // Echo rings out until it falls below -60 dB.
  _tailFrames = 0;
  if (_echoFrames > 0) {
    const float fb = std::clamp(cue.echo.feedback, 0.01f, 0.95f);
    // Counts the repeats until feedback^n reaches 0.001, plus one. With feedback 0.5 that is about
    // 10.97 repeats, so a 12000-frame echo rings for some 131600 frames. The clamp above keeps the
    // logarithm finite and away from zero.
    _tailFrames = static_cast<int64_t>(_echoFrames * (std::log(0.001f) / std::log(fb) + 1.0f));
  }
}

void CueRenderer::StartNote(const NoteEvent& note) {
  // Take an idle voice, else the oldest releasing one, else the oldest.
  SynthVoice* chosen = nullptr;
  for (auto& v : _voices) {
    if (!v.IsActive()) {
      chosen = &v;
      break;
    }
  }
  if (!chosen) {
    for (auto& v : _voices) {
      if (v.IsReleasing() && (!chosen || v.Age() > chosen->Age())) chosen = &v;
    }
  }
  if (!chosen) {
    chosen = &_voices[0];
    for (auto& v : _voices) {
      if (v.Age() > chosen->Age()) chosen = &v;
    }
  }
  // Each note gets a fresh seed, and the set low bit means it is never zero.
  _seed = _seed * 1664525u + 1013904223u;
  chosen->Start((*_patches)[note.patch], note.frequency, note.velocity, note.pan, note.gate, _seed | 1u);
}

void CueRenderer::RenderVoices(float* out, int frameCount) {
  for (auto& v : _voices) {
    if (v.IsActive()) v.Render(out, frameCount);
  }
}

void CueRenderer::Render(float* out, int frameCount) {
  std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frameCount));
  if (!_cue) return;
  const auto& events = _cue->events;
  int done = 0;
  while (done < frameCount) {
    // Voices are not killed at the wrap, so notes held or releasing ring on into the next pass.
    if (_cue->loop && _position >= _cue->loopFrames) {
      _position -= _cue->loopFrames;
      _nextEvent = 0;
    }
    // A chunk ends at the block's end, the loop's end or the next note, whichever is first. At
    // position 900 with 1024 frames wanted and a note at 1000, it renders 100 frames, starts the
    // note, then renders 924.
    int64_t until = _position + (frameCount - done);
    if (_cue->loop) until = std::min(until, _cue->loopFrames);
    while (_nextEvent < events.size() && events[_nextEvent].start <= _position) StartNote(events[_nextEvent++]);
    if (_nextEvent < events.size()) until = std::min(until, events[_nextEvent].start);
    const int chunk = static_cast<int>(until - _position);
    RenderVoices(out + 2 * done, chunk);
    done += chunk;
    _position += chunk;
    if (!_cue->loop && _nextEvent >= events.size()) {
      bool anyVoice = false;
      for (const auto& v : _voices) anyVoice = anyVoice || v.IsActive();
      // The echo tail counts down only after the last note has started and every voice has gone
      // idle.
      if (!anyVoice) _tailFrames -= chunk;
    }
  }
  // Runs once over the whole block, before the gain, so the gain scales notes and echo alike.
  ApplyEcho(out, frameCount);
  if (_cue->gain != 1.0f) {
    for (int i = 0; i < 2 * frameCount; ++i) out[i] *= _cue->gain;
  }
}

void CueRenderer::ApplyEcho(float* out, int frameCount) {
  if (_echoFrames <= 0) return;
  const float fb = std::clamp(_cue->echo.feedback, 0.0f, 0.95f);
  const float mix = _cue->echo.mix;
  constexpr float kDamp = 0.35f;  // one-pole low-pass in the feedback keeps repeats soft
  for (int i = 0; i < frameCount; ++i) {
    float* slot = &_echo[2 * static_cast<size_t>(_echoIndex)];
    // Read before the slot is overwritten: it holds what was stored _echoFrames ago, which makes
    // the ring's length the delay.
    const float dl = slot[0], dr = slot[1];
    _echoDampLeft += (dl - _echoDampLeft) * (1.0f - kDamp);
    _echoDampRight += (dr - _echoDampRight) * (1.0f - kDamp);
    // Cross feedback: repeats bounce between the sides.
    slot[0] = out[2 * i] + _echoDampRight * fb;
    slot[1] = out[2 * i + 1] + _echoDampLeft * fb;
    out[2 * i] += dl * mix;
    out[2 * i + 1] += dr * mix;
    if (++_echoIndex >= _echoFrames) _echoIndex = 0;
  }
}

bool CueRenderer::IsFinished() const {
  if (!_cue) return true;
  // A looping cue never finishes by itself.
  if (_cue->loop || _nextEvent < _cue->events.size()) return false;
  for (const auto& v : _voices) {
    if (v.IsActive()) return false;
  }
  return _tailFrames <= 0;
}

}  // namespace rw
