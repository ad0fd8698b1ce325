// A headless run's script: touches, taps, typed text and keys by frame, and the frames at which to print
// a state probe or every object's transform.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rw {

struct HeadlessScript {
  struct Touch {
    long frame = 0;
    enum class Phase { Began, Moved, Ended } phase = Phase::Began;
    float x = 0, y = 0;  // 0..1 of the window, y down
    int finger = 0;
  };
  // A tap on a UI control found by its object name or label text when its frame comes.
  struct Tap {
    long frame = 0;
    std::string target;
  };
  // Text typed into the focused input field, as the keyboard or IME commits it.
  struct Text {
    long frame = 0;
    std::string text;  // UTF-8
  };
  // A key pressed at its frame and let go at the next (the developer panels' F1, Escape for back).
  struct Key {
    long frame = 0;
    std::string key;  // "F1", "Escape", "Left" or "Right"
  };
  // Frames at which to print every active object's world transform: `frame`, then every `every`
  // frames through `until`.
  struct Transforms {
    long frame = 0;
    long until = 0;
    long every = 1;
    bool Covers(long f) const { return f >= frame && f <= until && (f - frame) % every == 0; }
  };
  std::vector<Touch> touches;  // in frame order
  std::vector<Tap> taps;       // in frame order
  std::vector<Text> texts;     // in frame order
  std::vector<Key> keys;       // in frame order
  std::vector<long> probes;    // sorted
  std::vector<Transforms> transforms;

  // Typed text in pieces of at most maxBytes, cut between UTF-8 characters (as SDL sends it).
  static std::vector<std::string_view> TextPieces(std::string_view text, size_t maxBytes);

  // False with `error` naming the file, the line and the reason.
  static bool Load(const std::string& path, HeadlessScript& out, std::string& error);
  static bool Parse(const std::string& text, const std::string& sourceName, HeadlessScript& out,
                    std::string& error);
};

}  // namespace rw
