// Drains SDL's event queue into a pre-allocated list of neutral platform events each frame.
#pragma once

#include <span>
#include <vector>

#include "platform/PlatformEvent.h"

union SDL_Event;

namespace rw {

class Window;

class EventPump {
 public:
  // Enough for any real frame; a flood beyond it waits in SDL's queue for the next frame.
  static constexpr size_t kCapacity = 512;

  explicit EventPump(const Window* window = nullptr);

  // Clears the previous frame's list, then drains SDL's queue. The span stays valid until the next Pump.
  std::span<const PlatformEvent> Pump();
  // Adds an event as if SDL had reported it (headless scripts, tests); dropped when full.
  void Inject(const PlatformEvent& event);
  std::span<const PlatformEvent> Events() const { return {_events.data(), _events.size()}; }

  // Turns one SDL event into ours; false for events the game does not use.
  bool Translate(const SDL_Event& sdlEvent, PlatformEvent& out) const;

 private:
  void DrawableScale(float& sx, float& sy, int& drawW, int& drawH) const;

  const Window* _window;
  std::vector<PlatformEvent> _events;
};

}  // namespace rw
