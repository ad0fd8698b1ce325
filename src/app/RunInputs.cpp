// Platform events to run inputs and back.
#include "app/RunInputs.h"

#include <optional>

namespace rw::RunInputs {
namespace {

using Kind = RunInput::Kind;
using Type = PlatformEvent::Type;

uint32_t ToFraction(float pixels, int size) {
  if (size <= 0) return 0;
  const float f = pixels / static_cast<float>(size) * static_cast<float>(RunInput::kPositionScale) + 0.5f;
  // Written as a negation because every comparison with NaN is false. Casting NaN or a value of -1
  // or less to an unsigned integer would be undefined.
  if (!(f > 0)) return 0;  // also NaN
  // The upper bound is tested before the cast, so a drag to pixel 900 of 800 records the full
  // scale.
  return f >= static_cast<float>(RunInput::kPositionScale) ? RunInput::kPositionScale : static_cast<uint32_t>(f);
}

// Undoes ToFraction up to its rounding and clamping: a position recorded past the right edge comes
// back on the edge.
float ToPixels(uint32_t fraction, int size) {
  return static_cast<float>(fraction) * static_cast<float>(size) / static_cast<float>(RunInput::kPositionScale);
}

std::optional<RunInput::Key> ToRunKey(PlatformEvent::Key key) {
  switch (key) {
    case PlatformEvent::Key::Left: return RunInput::Key::Left;
    case PlatformEvent::Key::Right: return RunInput::Key::Right;
    case PlatformEvent::Key::Escape: return RunInput::Key::Escape;
    case PlatformEvent::Key::F11: return RunInput::Key::F11;
    case PlatformEvent::Key::Enter: return RunInput::Key::Return;
    case PlatformEvent::Key::F1: return RunInput::Key::F1;
    case PlatformEvent::Key::None: break;
  }
  return std::nullopt;
}

// Indexed by the numeric value of RunInput::Key, which FromEvent stores as the code. A new key
// must be put at its enum value here and added to ToRunKey, or a replay presses a different key.
constexpr PlatformEvent::Key kPlatformKeys[RunInput::kKeyCount] = {
    PlatformEvent::Key::Left, PlatformEvent::Key::Right, PlatformEvent::Key::Escape,
    PlatformEvent::Key::F11,  PlatformEvent::Key::Enter, PlatformEvent::Key::F1};
// The input model's buttons (0 left, 1 right, 2 middle) in SDL's numbering (1 left, 2 middle, 3 right).
constexpr uint8_t kSdlButtons[RunInput::kMouseButtonCount] = {1, 3, 2};

}  // namespace

// The output is cleared first and written only once an event is accepted, so on false it holds a
// default input and nothing from the caller's last one.
bool FromEvent(const PlatformEvent& e, int width, int height, RunInput& out) {
  out = {};
  auto at = [&](Kind kind) {
    out.kind = kind;
    out.x = ToFraction(e.x, width);
    out.y = ToFraction(e.y, height);
    return true;
  };
  // For inputs without a position: x and y keep what they held, zero or, for a resize, the size.
  auto plain = [&](Kind kind) {
    out.kind = kind;
    return true;
  };
  switch (e.type) {
    case Type::FingerDown: out.finger = e.fingerId; return at(Kind::TouchDown);
    case Type::FingerMove: out.finger = e.fingerId; return at(Kind::TouchMove);
    case Type::FingerUp: out.finger = e.fingerId; return at(Kind::TouchUp);
    case Type::MouseDown:
    case Type::MouseUp:
      // Searches the table backwards, from SDL's number to its index: button 3 is found at index
      // 1, so code 1 is recorded. Button 4 matches nothing and is refused.
      for (uint8_t b = 0; b < RunInput::kMouseButtonCount; ++b)
        if (kSdlButtons[b] == e.mouseButton) {
          out.code = b;
          return at(e.type == Type::MouseDown ? Kind::MouseDown : Kind::MouseUp);
        }
      return false;
    case Type::MouseMove: return at(Kind::MouseMove);
    case Type::KeyDown:
    case Type::KeyUp:
      if (e.repeat) return false;
      if (const auto key = ToRunKey(e.key)) {
        out.code = static_cast<uint8_t>(*key);
        return plain(e.type == Type::KeyDown ? Kind::KeyDown : Kind::KeyUp);
      }
      return false;
    case Type::FocusLost: return plain(Kind::FocusLost);
    case Type::FocusGained: return plain(Kind::FocusGained);
    // Two platform events share one kind here, so the way back cannot tell them apart: ToEvent
    // gives Minimized for either, and Restored for either kind of return.
    case Type::Minimized:
    case Type::WillEnterBackground: return plain(Kind::Pause);
    case Type::Restored:
    case Type::DidEnterForeground: return plain(Kind::Resume);
    case Type::DrawableResized:
      // Checked before the casts below, where a negative side would wrap to a huge unsigned one.
      if (e.width < 1 || e.height < 1 || e.width > static_cast<int>(RunRecord::kMaxScreenSide) ||
          e.height > static_cast<int>(RunRecord::kMaxScreenSide))
        return false;
      // The size goes in as plain pixels, not fractions. It must be finished with plain(), since
      // at() would overwrite it with the event's position.
      out.x = static_cast<uint32_t>(e.width);
      out.y = static_cast<uint32_t>(e.height);
      return plain(Kind::Resize);
    default: return false;
  }
}

std::optional<PlatformEvent> ToEvent(const RunInput& in, int width, int height) {
  PlatformEvent e;
  e.x = ToPixels(in.x, width);
  e.y = ToPixels(in.y, height);
  e.fingerId = in.finger;
  switch (in.kind) {
    case Kind::TouchDown: e.type = Type::FingerDown; break;
    case Kind::TouchMove: e.type = Type::FingerMove; break;
    case Kind::TouchUp: e.type = Type::FingerUp; break;
    case Kind::MouseDown:
    case Kind::MouseUp:
      e.type = in.kind == Kind::MouseDown ? Type::MouseDown : Type::MouseUp;
      // The remainder keeps the index inside the table for any byte. Codes written by FromEvent
      // are already below the count and pass unchanged.
      e.mouseButton = kSdlButtons[in.code % RunInput::kMouseButtonCount];
      break;
    case Kind::MouseMove: e.type = Type::MouseMove; break;
    case Kind::KeyDown:
    case Kind::KeyUp:
      e.type = in.kind == Kind::KeyDown ? Type::KeyDown : Type::KeyUp;
      e.key = kPlatformKeys[in.code % RunInput::kKeyCount];
      break;
    case Kind::FocusLost: e.type = Type::FocusLost; break;
    case Kind::FocusGained: e.type = Type::FocusGained; break;
    case Kind::Pause: e.type = Type::Minimized; break;
    case Kind::Resume: e.type = Type::Restored; break;
    case Kind::Resize:
      // For a resize x and y are a size, so the position and finger worked out above mean nothing
      // and are wiped before the size is set.
      e = {};
      e.type = Type::DrawableResized;
      e.width = static_cast<int>(in.x);
      e.height = static_cast<int>(in.y);
      break;
    // Continues and advert results are the game's own answers, not platform events.
    case Kind::Continue:
    case Kind::AdvertResult: return std::nullopt;
  }
  return e;
}

}  // namespace rw::RunInputs
