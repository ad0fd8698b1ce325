// A cue player: the sound source a component keeps (its _cueSource). Plays cues by number or
// name, reports the current cue name and a status, pauses, resumes and stops as a whole. The music
// player is a cue player in the Music role: one cue at a time, and its starts are reported.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "audio/Mixer.h"

namespace rw {

class AudioSystem;

class CuePlayer {
 public:
  enum class Status { Stop = 0, Prep = 1, Playing = 2, PlayEnd = 3, Error = 4 };
  enum class Role { Effects, Music };

  // Without a system the player binds to AudioSystem::Current() when it first plays.
  CuePlayer() = default;
  explicit CuePlayer(AudioSystem& audio, Role role = Role::Effects);
  ~CuePlayer();
  CuePlayer(CuePlayer&& other) noexcept;
  CuePlayer& operator=(CuePlayer&& other) noexcept;
  CuePlayer(const CuePlayer&) = delete;
  CuePlayer& operator=(const CuePlayer&) = delete;

  void SetCue(std::string_view name) { _cueName = name; }
  const std::string& CueName() const { return _cueName; }
  // Plays the current cue name.
  void Play();
  void Play(int cueNumber);
  void Play(std::string_view cueName);
  void Play(const char* cueName) { Play(std::string_view(cueName)); }
  void Stop();
  void Pause(bool paused);
  void Pause() { Pause(true); }
  void Resume() { Pause(false); }
  bool IsPaused() const { return _paused; }
  Status GetStatus() const;

 private:
  friend class AudioSystem;
  bool Bind();
  void Release();
  void Detach();
  void Start(const struct Cue* cue);

  AudioSystem* _audio = nullptr;
  Role _role = Role::Effects;
  uint32_t _id = 0;
  std::string _cueName;
  Status _settled = Status::Stop;  // what the status is once no voice of this player sounds
  Mixer::Handle _newest;
  bool _paused = false;
};

}  // namespace rw
