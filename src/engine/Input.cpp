// Touch, mouse and key state: event intake and the per-frame phase changes.
#include "engine/Input.h"

namespace rw {

// Collects finger, mouse and key events into state that changes once per frame. Event calls only
// mark touch slots and queue button transitions; EndFrame turns the marks into phases and
// publishes one transition per button, and the next BeginFrame drops touches whose end was
// published. Mouse button 0 and the Left and Right keys also feed the touch table, through the
// same Begin and End as fingers.
void Input::Button::Queue(bool down) {
  // Compares with the newest queued state rather than the published one, so a repeat is caught
  // even before its first press is published.
  const bool last = queued ? queue[queued - 1] : held;
  if (down == last) return;
  // A full queue drops its newest press-release pair, which leaves the final state unchanged.
  if (queued == static_cast<int>(queue.size())) queued -= 2;
  queue[queued++] = down;
}

void Input::Button::Publish() {
  // Both flags last one frame, so they are cleared even when nothing is queued.
  pressed = released = false;
  if (queued == 0) return;
  held = queue[0];
  (held ? pressed : released) = true;
  for (int i = 1; i < queued; ++i) queue[i - 1] = queue[i];
  --queued;
}

// A slot with a pending end is already dead to events, so the same id can begin again in a new
// slot while the old one finishes.
bool Input::Slot::Live() const {
  return !endPending && touch.phase != Phase::Ended && touch.phase != Phase::Canceled;
}

void Input::SetScreenSize(int width, int height) {
  _width = width;
  _height = height;
}

void Input::BeginFrame() {
  int kept = 0;
  for (int i = 0; i < _touchCount; ++i) {
    // Ended and Canceled were published last frame; a touch that began and ended between two
    // frames was published as Began and keeps its pending end for this frame.
    const Phase phase = _touches[i].touch.phase;
    if (phase == Phase::Ended || phase == Phase::Canceled) continue;
    // Compacts in place, so the survivors keep the order they began in.
    if (kept != i) _touches[kept] = _touches[i];
    ++kept;
  }
  _touchCount = kept;
}

void Input::EndFrame() {
  for (int i = 0; i < _touchCount; ++i) {
    Slot& s = _touches[i];
    // Tested before endPending, which stays set, so a quick tap gets its Ended from the next call.
    if (s.beganPending) {
      s.beganPending = false;
      s.touch.phase = Phase::Began;
      s.touch.deltaPosition = {};
    } else {
      // Measured from the last published position, so several moves add up: x going 10, 14, 17
      // within a frame gives 7.
      s.touch.deltaPosition = s.touch.position - s.publishedPosition;
      if (s.endPending) {
        s.endPending = false;
        s.touch.phase = s.canceled ? Phase::Canceled : Phase::Ended;
      } else {
        s.touch.phase = s.touch.deltaPosition == Vec2{} ? Phase::Stationary : Phase::Moved;
      }
    }
    s.publishedPosition = s.touch.position;
  }
  for (Button& b : _mouseButtons) b.Publish();
  for (Button& k : _keys) k.Publish();
}

Input::Slot* Input::FindLive(Source source, std::int64_t id) {
  for (int i = _touchCount; i-- > 0;) {
    Slot& s = _touches[i];
    if (s.source == source && s.touch.id == id && s.Live()) return &s;
  }
  return nullptr;
}

bool Input::AnyLiveFinger() const {
  for (int i = 0; i < _touchCount; ++i) {
    if (_touches[i].source == Source::Finger && _touches[i].Live()) return true;
  }
  return false;
}

void Input::Begin(Source source, std::int64_t id, Vec2 position) {
  // With a full table the new touch is dropped, and its later moves and release find no live slot
  // and do nothing.
  if (_touchCount == kMaxTouches || FindLive(source, id)) return;
  Slot& s = _touches[_touchCount++];
  s = Slot{};
  s.source = source;
  s.touch.id = id;
  s.touch.position = position;
  s.publishedPosition = position;
  s.beganPending = true;
}

void Input::End(Slot& slot, Vec2 position, bool canceled) {
  slot.touch.position = position;
  slot.endPending = true;
  slot.canceled = canceled;
}

// ToEngine flips y, so the screen size must be set first: at height 720, an event at y 100 is
// stored as 620.
void Input::OnFingerDown(std::int64_t id, float x, float y) { Begin(Source::Finger, id, ToEngine(x, y)); }

void Input::OnFingerMove(std::int64_t id, float x, float y) {
  if (Slot* s = FindLive(Source::Finger, id)) s->touch.position = ToEngine(x, y);
}

void Input::OnFingerUp(std::int64_t id, float x, float y) {
  if (Slot* s = FindLive(Source::Finger, id)) End(*s, ToEngine(x, y), false);
}

void Input::OnMouseButton(int button, bool down, float x, float y) {
  if (button < 0 || button >= kMouseButtonCount) return;
  _mousePosition = ToEngine(x, y);
  _mouseButtons[button].Queue(down);
  if (button != 0) return;
  if (down) {
    // Fingers are checked only at the press; one that lands later doesn't end the mouse touch.
    if (!AnyLiveFinger()) Begin(Source::Mouse, kMouseTouchId, _mousePosition);
  } else if (Slot* s = FindLive(Source::Mouse, kMouseTouchId)) {
    End(*s, _mousePosition, false);
  }
}

void Input::OnMouseMove(float x, float y) {
  _mousePosition = ToEngine(x, y);
  if (Slot* s = FindLive(Source::Mouse, kMouseTouchId)) s->touch.position = _mousePosition;
}

void Input::OnKey(Key key, bool down) {
  _keys[static_cast<int>(key)].Queue(down);
  if (key != Key::Left && key != Key::Right) return;
  const bool left = key == Key::Left;
  const std::int64_t id = left ? kLeftKeyTouchId : kRightKeyTouchId;
  // The middle of that half of the screen.
  const Vec2 position{static_cast<float>(_width) * (left ? 0.25f : 0.75f), static_cast<float>(_height) * 0.5f};
  if (down) {
    Begin(Source::Key, id, position);
  } else if (Slot* s = FindLive(Source::Key, id)) {
    // Ends at the stored position, so a resize while the key is held doesn't move the touch.
    End(*s, s->touch.position, false);
  }
}

void Input::CancelAll() {
  for (int i = 0; i < _touchCount; ++i) {
    Slot& s = _touches[i];
    // Touches already ending are skipped, so they still publish Ended rather than Canceled.
    if (s.Live()) End(s, s.touch.position, true);
  }
  // Queue ignores this for buttons already up; the held ones publish their release in a later
  // EndFrame.
  for (Button& b : _mouseButtons) b.Queue(false);
  for (Button& k : _keys) k.Queue(false);
}

bool Input::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtonCount && _mouseButtons[button].pressed;
}
bool Input::GetMouseButton(int button) const {
  return button >= 0 && button < kMouseButtonCount && _mouseButtons[button].held;
}
bool Input::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtonCount && _mouseButtons[button].released;
}

}  // namespace rw
