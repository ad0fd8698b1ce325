// The audio middleware as the game sees it: the loaded cue sheet, the mixer, the output device, the
// engine mixer's exposed parameters and the cue listeners. The frame loop calls Advance once per
// frame with real (unscaled) frame time; that clock alone moves cue statuses, so headless runs are
// deterministic and a missing sound card changes nothing but the silence.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioMixer.h"
#include "audio/CuePlayer.h"
#include "audio/CueSheet.h"
#include "audio/Mixer.h"
#include "platform/AudioDevice.h"

namespace rw {

class AudioSystem {
 public:
  static constexpr int kSampleRate = AudioDevice::kSampleRate;
  // Every cue started: its number and name. Music: every cue the music player starts.
  using CueListener = std::function<void(int number, std::string_view name)>;
  using MusicListener = std::function<void(std::string_view name)>;

  AudioSystem();
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Takes a loaded sheet. With openDevice and no device available, logs one info line and runs
  // without output. The system becomes AudioSystem::Current().
  void Init(CueSheet sheet, bool openDevice = true);
  // Loads the sheet from a folder first (without openDevice, each cue is rendered when it first
  // plays); false, with the error logged, when it is broken or lacks a required cue.
  bool Init(const std::string& cueSheetDirectory, bool openDevice = true, std::span<const RequiredCue> required = {});
  bool IsReady() const { return _sheet != nullptr; }
  bool HasOutput() const { return _device.IsOpen(); }

  // Advances every voice by this much audio time and hands the mix to the device; with no device,
  // voices only move on (nothing is mixed), which is most of a headless frame's cost saved.
  void Advance(double seconds);

  const CueSheet& Sheet() const { return *_sheet; }
  Mixer& GetMixer() { return *_mixer; }
  AudioMixer& EngineMixer() { return _engineMixer; }
  void SetCategoryVolume(std::string_view category, float volume);
  float CategoryVolume(std::string_view category) const;

  void SetCueListener(CueListener listener) { _cueListener = std::move(listener); }
  void SetMusicListener(MusicListener listener) { _musicListener = std::move(listener); }

  static AudioSystem* Current() { return s_current; }
  // A fresh owner id for the mixer's voices (cue players and engine sources).
  uint32_t NewOwnerId() { return _nextPlayerId++; }

 private:
  friend class CuePlayer;
  uint32_t Register(CuePlayer* player);
  void Unregister(const CuePlayer* player);
  void Replace(const CuePlayer* from, CuePlayer* to);
  void NotifyStart(const Cue& cue, CuePlayer::Role role);

  static AudioSystem* s_current;

  std::unique_ptr<CueSheet> _sheet;
  std::unique_ptr<Mixer> _mixer;
  AudioDevice _device;
  AudioMixer _engineMixer;
  std::vector<CuePlayer*> _players;
  uint32_t _nextPlayerId = 1;
  double _pendingFrames = 0.0;
  std::vector<float> _block;
  CueListener _cueListener;
  MusicListener _musicListener;
};

}  // namespace rw
