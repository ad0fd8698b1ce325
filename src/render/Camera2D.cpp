// The orthographic 2D camera.
#include "render/Camera2D.h"

namespace rw {

// A zero or negative size becomes 1, because VisibleHalfExtents and ScreenToWorld divide by these
// values.
void Camera2D::SetViewport(int width, int height) {
  _width = width > 0 ? width : 1;
  _height = height > 0 ? height : 1;
}

// A 1080x2400 window has aspect 0.45, below 0.5625, so the width stays at 9.6 * 0.5625 = 5.4 and
// the half-height grows to 5.4 / 0.45 = 12.
Vec2 Camera2D::VisibleHalfExtents() const {
  float windowAspect = float(_width) / float(_height);
  if (windowAspect >= kDesignAspect) return {_halfHeight * windowAspect, _halfHeight};
  float halfWidth = _halfHeight * kDesignAspect;
  return {halfWidth, halfWidth / windowAspect};
}

float Camera2D::PixelsPerUnit() const { return float(_height) / (2 * VisibleHalfExtents().y); }

// In that 1080x2400 window a unit is 2400 / 24 = 100 pixels, so the area is 1080x1920 starting at
// y = 240.
Rect Camera2D::PlayArea() const {
  float ppu = PixelsPerUnit();
  float w = 2 * _halfHeight * kDesignAspect * ppu, h = 2 * _halfHeight * ppu;
  return {(float(_width) - w) * 0.5f, (float(_height) - h) * 0.5f, w, h};
}

// The offset is the negated eye in clip units, so the eye, shake included, lands on clip (0, 0).
ViewTransform Camera2D::View() const {
  Vec2 half = VisibleHalfExtents();
  Vec2 eye = Eye();
  return {{1 / half.x, 1 / half.y}, {-eye.x / half.x, -eye.y / half.y}};
}

Vec2 Camera2D::WorldToScreen(Vec2 world) const {
  Vec2 clip = View().ToClip(world);
  return {(clip.x + 1) * 0.5f * float(_width), (clip.y + 1) * 0.5f * float(_height)};
}

Vec2 Camera2D::ScreenToWorld(Vec2 screen) const {
  Vec2 clip{screen.x / float(_width) * 2 - 1, screen.y / float(_height) * 2 - 1};
  return View().FromClip(clip);
}

}  // namespace rw
