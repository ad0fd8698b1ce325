// What a control hears of the touch that pressed it. Positions are canvas units.
#pragma once

#include "engine/Vector.h"

namespace rw {

struct UiPointer {
  Vec2 position;
  Vec2 delta;          // since the previous frame
  Vec2 pressPosition;  // where the touch began
  bool inside = false; // over the pressed control now
};

class UiPointerHandler {
 public:
  virtual ~UiPointerHandler() = default;
  // Controls that are switched off let the touch be consumed but do nothing with it.
  virtual bool IsInteractable() const = 0;
  // Drag-driven controls (sliders, lists) keep the touch when it moves; others hand a moving touch
  // to the nearest dragging control above them (a button inside a scrolling list).
  virtual bool WantsDrag() const { return false; }
  virtual void OnPointerDown(const UiPointer&) {}
  virtual void OnPointerDrag(const UiPointer&) {}
  // Ended or handed away; a release inside after a press is a click.
  virtual void OnPointerUp(const UiPointer&) {}
  virtual void OnPointerClick(const UiPointer&) {}
};

}  // namespace rw
