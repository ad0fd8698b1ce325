// Keeps the system sound library's own error printing off the terminal while the audio device is
// probed: on a machine without a sound card ALSA prints several lines of its own before SDL reports
// the failure, and the game already says in one line that it runs silent.
#pragma once

namespace rw {

class QuietSoundLibrary {
 public:
  QuietSoundLibrary();
  ~QuietSoundLibrary();
  QuietSoundLibrary(const QuietSoundLibrary&) = delete;
  QuietSoundLibrary& operator=(const QuietSoundLibrary&) = delete;

 private:
  void* _library = nullptr;
};

}  // namespace rw
