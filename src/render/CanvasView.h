// The UI canvas: 1080x1920 design pixels (origin bottom-left, y up) fitted into the window, with the
// device's safe-area insets.
#pragma once

#include "engine/Vector.h"
#include "render/Rect.h"
#include "render/ViewTransform.h"

namespace rw {

class CanvasView {
 public:
  static constexpr float kDesignWidth = 1080;
  static constexpr float kDesignHeight = 1920;

  void SetViewport(int width, int height);
  // Screen pixels hidden by notches or rounded corners (zero on desktop).
  void SetSafeInsets(float left, float right, float top, float bottom);

  // Screen pixels per canvas unit.
  float Scale() const;
  Vec2 CanvasToScreen(Vec2 canvas) const;
  Vec2 ScreenToCanvas(Vec2 screen) const;
  // The whole window in canvas units (wider or taller than the design canvas): for backgrounds.
  Rect VisibleRect() const;
  // Where UI may be placed: the visible window minus the safe insets, in canvas units.
  Rect SafeRect() const;
  ViewTransform View() const;

 private:
  Vec2 Origin() const;  // screen position of canvas (0, 0)

  int _width = 1080, _height = 1920;
  float _insetLeft = 0, _insetRight = 0, _insetTop = 0, _insetBottom = 0;
};

}  // namespace rw
