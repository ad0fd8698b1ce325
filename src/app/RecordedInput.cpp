// Recorded inputs to platform events.
#include "app/RecordedInput.h"

namespace rw {
namespace {

// Scales a recorded fraction to a side's pixels: half of kPositionScale on a side of 800 gives
// 400. The integers become floats before multiplying, so the product cannot wrap.
float Pixels(uint32_t fraction, int side) {
  return static_cast<float>(fraction) * static_cast<float>(side) / static_cast<float>(RunInput::kPositionScale);
}

// The code is a raw byte, so it may match no key. The switch has no default, and such a byte falls
// through to None.
PlatformEvent::Key PlatformKey(uint8_t code) {
  using K = RunInput::Key;
  switch (static_cast<K>(code)) {
    case K::Left: return PlatformEvent::Key::Left;
    case K::Right: return PlatformEvent::Key::Right;
    case K::Escape: return PlatformEvent::Key::Escape;
    case K::F11: return PlatformEvent::Key::F11;
    case K::Return: return PlatformEvent::Key::Enter;
    case K::F1: return PlatformEvent::Key::F1;
  }
  return PlatformEvent::Key::None;
}

// The record numbers buttons 0 left, 1 right, 2 middle; SDL 1 left, 2 middle, 3 right.
uint8_t SdlButton(uint8_t code) { return code == 0 ? 1 : code == 1 ? 3 : 2; }

}  // namespace

std::optional<PlatformEvent> RecordedPlatformEvent(const RunInput& in, int drawableWidth, int drawableHeight) {
  using K = RunInput::Kind;
  using T = PlatformEvent::Type;
  PlatformEvent e;
  e.x = Pixels(in.x, drawableWidth);
  e.y = Pixels(in.y, drawableHeight);
  switch (in.kind) {
    case K::TouchDown: e.type = T::FingerDown; break;
    case K::TouchMove: e.type = T::FingerMove; break;
    case K::TouchUp: e.type = T::FingerUp; break;
    case K::MouseDown: e.type = T::MouseDown; break;
    case K::MouseUp: e.type = T::MouseUp; break;
    case K::MouseMove: e.type = T::MouseMove; break;
    case K::KeyDown: e.type = T::KeyDown; break;
    case K::KeyUp: e.type = T::KeyUp; break;
    case K::FocusLost: e.type = T::FocusLost; break;
    case K::FocusGained: e.type = T::FocusGained; break;
    case K::Pause: e.type = T::WillEnterBackground; break;
    case K::Resume: e.type = T::DidEnterForeground; break;
    case K::Resize:
      // A resize carries the new size itself in x and y, in whole pixels, so both are copied
      // unscaled: 1280 stays 1280.
      e.type = T::DrawableResized;
      e.width = static_cast<int>(in.x);
      e.height = static_cast<int>(in.y);
      break;
    case K::Continue:
    case K::AdvertResult: return std::nullopt;
  }
  e.fingerId = in.finger;
  // Finger and button are filled in whatever the kind, so a reader must go by the type first: a
  // touch with code 0 still carries button 1. The key stays at its default except on key events.
  e.mouseButton = SdlButton(in.code);
  if (e.type == T::KeyDown || e.type == T::KeyUp) e.key = PlatformKey(in.code);
  return e;
}

}  // namespace rw
