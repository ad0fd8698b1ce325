// The orthographic 2D camera: centre, half-height, shake offset, letterboxed to the design aspect,
// and world <-> screen conversion (screen: drawable pixels, origin bottom-left, y up).
#pragma once

#include "engine/Vector.h"
#include "render/Rect.h"
#include "render/ViewTransform.h"

namespace rw {

class Camera2D {
 public:
  static constexpr float kDesignHalfHeight = 9.6f;  // 19.2 world units tall
  static constexpr float kDesignAspect = 1080.f / 1920.f;

  void SetViewport(int width, int height);
  void SetCenter(Vec2 center) { _center = center; }
  void SetOrthographicSize(float halfHeight) { _halfHeight = halfHeight; }
  void SetShakeOffset(Vec2 offset) { _shake = offset; }

  Vec2 Center() const { return _center; }
  float OrthographicSize() const { return _halfHeight; }
  Vec2 ShakeOffset() const { return _shake; }

  // Half the visible world: the design area always fits; the longer side of the window shows more.
  Vec2 VisibleHalfExtents() const;
  float PixelsPerUnit() const;
  // The design area in screen pixels (what the play field is letterboxed to).
  Rect PlayArea() const;

  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 screen) const;
  ViewTransform View() const;

 private:
  Vec2 Eye() const { return _center + _shake; }

  Vec2 _center{0, 0};
  Vec2 _shake{0, 0};
  float _halfHeight = kDesignHalfHeight;
  int _width = 1080, _height = 1920;
};

}  // namespace rw
