// Synthesizes a cue's notes block by block: note scheduling, looping, a voice pool and the echo.
#pragma once

#include <array>
#include <vector>

#include "audio/Cue.h"
#include "audio/SynthPatch.h"
#include "audio/SynthVoice.h"

namespace rw {

class CueRenderer {
 public:
  static constexpr int kMaxVoices = 24;
  static constexpr float kMaxEchoSeconds = 1.0f;

  CueRenderer();
  void Start(const Cue& cue, const std::vector<SynthPatch>& patches);
  // Overwrites frameCount stereo frames of out.
  void Render(float* out, int frameCount);
  // A one-shot cue has played all notes and its tails have faded.
  bool IsFinished() const;
  void Reset() { _cue = nullptr; }

 private:
  void StartNote(const NoteEvent& note);
  void RenderVoices(float* out, int frameCount);
  void ApplyEcho(float* out, int frameCount);

  const Cue* _cue = nullptr;
  const std::vector<SynthPatch>* _patches = nullptr;
  std::array<SynthVoice, kMaxVoices> _voices;
  int64_t _position = 0;  // frames into the current pass
  size_t _nextEvent = 0;
  uint32_t _seed = 1;
  std::vector<float> _echo;  // stereo ring
  int _echoFrames = 0;
  int _echoIndex = 0;
  float _echoDampLeft = 0.0f, _echoDampRight = 0.0f;
  int64_t _tailFrames = 0;  // frames of echo still to let ring out once the notes are done
};

}  // namespace rw
