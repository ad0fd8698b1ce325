// The UI canvas fitted into the window.
#include "render/CanvasView.h"

#include <algorithm>

namespace rw {

// At least 1 pixel each way keeps Scale above zero, and ScreenToCanvas divides by it.
void CanvasView::SetViewport(int width, int height) {
  _width = width > 0 ? width : 1;
  _height = height > 0 ? height : 1;
}

void CanvasView::SetSafeInsets(float left, float right, float top, float bottom) {
  _insetLeft = left;
  _insetRight = right;
  _insetTop = top;
  _insetBottom = bottom;
}

// The smaller ratio wins so the whole canvas fits: 1080x2400 gives min(1, 1.25) = 1, and Origin
// then splits the spare 480 pixels into 240 below and 240 above.
float CanvasView::Scale() const { return std::min(float(_width) / kDesignWidth, float(_height) / kDesignHeight); }

Vec2 CanvasView::Origin() const {
  float s = Scale();
  return {(float(_width) - kDesignWidth * s) * 0.5f, (float(_height) - kDesignHeight * s) * 0.5f};
}

Vec2 CanvasView::CanvasToScreen(Vec2 canvas) const { return Origin() + canvas * Scale(); }

Vec2 CanvasView::ScreenToCanvas(Vec2 screen) const { return (screen - Origin()) / Scale(); }

// Screen (0, 0) lies outside the canvas when there are spare margins, so x or y can be negative:
// 1080x2400 gives {0, -240, 1080, 2400}.
Rect CanvasView::VisibleRect() const {
  Vec2 bottomLeft = ScreenToCanvas({0, 0});
  float s = Scale();
  return {bottomLeft.x, bottomLeft.y, float(_width) / s, float(_height) / s};
}

// Screen y points up, so the bottom inset counts from 0 and the top inset is taken off the height.
Rect CanvasView::SafeRect() const {
  Vec2 bottomLeft = ScreenToCanvas({_insetLeft, _insetBottom});
  Vec2 topRight = ScreenToCanvas({float(_width) - _insetRight, float(_height) - _insetTop});
  return {bottomLeft.x, bottomLeft.y, topRight.x - bottomLeft.x, topRight.y - bottomLeft.y};
}

ViewTransform CanvasView::View() const {
  // canvas -> screen pixels -> clip
  float s = Scale();
  // The origin is in pixels, so it takes the pixel scale too; the -1 puts pixel 0 on clip's left
  // and bottom edges.
  Vec2 o = Origin();
  ViewTransform pixels = ViewTransform::Pixels(float(_width), float(_height));
  return {{s * pixels.scale.x, s * pixels.scale.y}, {o.x * pixels.scale.x - 1, o.y * pixels.scale.y - 1}};
}

}  // namespace rw
