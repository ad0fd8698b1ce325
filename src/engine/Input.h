// The touch model: touches with phases, mouse buttons and keys, fed by the loop from platform
// events and published once per frame. Positions are drawable pixels, origin bottom-left, y up.
// The desktop mouse makes a single touch while no finger is down; the Left/Right keys hold a touch
// on that half of the screen. Fixed storage: nothing is allocated after construction.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Vector.h"

namespace rw {

class Input {
 public:
  enum class Phase { Began, Moved, Stationary, Ended, Canceled };
  enum class Key { Left, Right, Escape, F11, Return, F1 };
  static constexpr int kKeyCount = static_cast<int>(Key::F1) + 1;
  // 0 left, 1 right, 2 middle.
  static constexpr int kMouseButtonCount = 3;
  static constexpr int kMaxTouches = 16;
  // Ids of the touches the mouse and the keys make (fingers keep the platform's ids).
  static constexpr std::int64_t kMouseTouchId = -1;
  static constexpr std::int64_t kLeftKeyTouchId = -2;
  static constexpr std::int64_t kRightKeyTouchId = -3;

  struct Touch {
    std::int64_t id = 0;
    Vec2 position;
    Vec2 deltaPosition;  // since the previous frame
    Phase phase = Phase::Began;
  };

  // Drawable size in pixels: flips y and places the key touches. Set at start and on resize.
  void SetScreenSize(int width, int height);
  int ScreenWidth() const { return _width; }
  int ScreenHeight() const { return _height; }

  // The loop calls BeginFrame, then feeds this frame's events, then EndFrame; the game reads the
  // published state until the next BeginFrame. Each touch is Began for exactly one frame and Ended
  // (or Canceled) for exactly one frame, even when both happened between two frames; a button or key
  // pressed and released between two frames is down in one frame and up in the next.
  void BeginFrame();
  void EndFrame();

  // Event positions are drawable pixels with SDL's origin (top-left, y down).
  void OnFingerDown(std::int64_t id, float x, float y);
  void OnFingerMove(std::int64_t id, float x, float y);
  void OnFingerUp(std::int64_t id, float x, float y);
  // Mouse events that SDL synthesises from touches must not be fed here (they would double them).
  void OnMouseButton(int button, bool down, float x, float y);
  void OnMouseMove(float x, float y);
  // Key repeats are harmless: a press while held changes nothing.
  void OnKey(Key key, bool down);
  // Focus lost: every touch is cancelled, every button and key released.
  void CancelAll();

  // Touches in the order they began; index 0 is the first touch.
  int TouchCount() const { return _touchCount; }
  const Touch& GetTouch(int index) const { return _touches[index].touch; }

  bool GetMouseButtonDown(int button) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vec2 MousePosition() const { return _mousePosition; }

  bool GetKeyDown(Key key) const { return KeyState(key).pressed; }
  bool GetKey(Key key) const { return KeyState(key).held; }
  bool GetKeyUp(Key key) const { return KeyState(key).released; }

 private:
  // A button's published state and the transitions waiting for their own frames.
  struct Button {
    bool held = false, pressed = false, released = false;
    std::array<bool, 8> queue{};
    int queued = 0;
    void Queue(bool down);
    void Publish();
  };
  enum class Source { Finger, Mouse, Key };
  struct Slot {
    Touch touch;
    Source source = Source::Finger;
    Vec2 publishedPosition;
    bool beganPending = false, endPending = false, canceled = false;
    bool Live() const;
  };

  Vec2 ToEngine(float x, float y) const { return {x, static_cast<float>(_height) - y}; }
  Slot* FindLive(Source source, std::int64_t id);
  bool AnyLiveFinger() const;
  void Begin(Source source, std::int64_t id, Vec2 position);
  void End(Slot& slot, Vec2 position, bool canceled);
  const Button& KeyState(Key key) const { return _keys[static_cast<int>(key)]; }

  int _width = 0, _height = 0;
  std::array<Slot, kMaxTouches> _touches{};
  int _touchCount = 0;
  std::array<Button, kMouseButtonCount> _mouseButtons{};
  std::array<Button, kKeyCount> _keys{};
  Vec2 _mousePosition;
};

}  // namespace rw
