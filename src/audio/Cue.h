// One cue of the cue sheet: its number, name, category and its sound, either as timed notes that
// are synthesized while playing (looping music) or as PCM rendered at load (everything else).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rw {

struct NoteEvent {
  int64_t start = 0;  // frames from the start of the cue (of the loop, for looping cues)
  int64_t gate = 0;   // frames the note is held
  float frequency = 440.0f;
  float velocity = 1.0f;
  float pan = 0.0f;
  uint16_t patch = 0;  // index into the sheet's patches
};

struct Echo {
  float time = 0.0f;  // seconds; 0 = no echo
  float feedback = 0.3f;
  float mix = 0.3f;
};

struct Cue {
  std::string name;
  int number = -1;
  int category = 0;  // index into the sheet's categories
  bool loop = false;
  float gain = 1.0f;
  float peakDb = -3.0f;  // one-shot cues are rendered to peak at this level
  int maxVoices = 4;     // copies sounding at once; a new one makes the oldest give way
  Echo echo;
  std::vector<NoteEvent> events;  // sorted by start
  int64_t loopFrames = 0;         // length of one pass, for looping cues
  std::vector<float> pcm;         // interleaved stereo, for one-shot cues

  bool IsStreamed() const { return loop; }
  // Frames of one play: the PCM length, or one pass of a loop.
  int64_t LengthFrames() const { return loop ? loopFrames : static_cast<int64_t>(pcm.size() / 2); }
};

}  // namespace rw
