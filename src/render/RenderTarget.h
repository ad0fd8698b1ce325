// An offscreen framebuffer with one RGBA colour texture, resizable, to draw into and sample from.
#pragma once

#include "render/Texture.h"

namespace rw {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)creates the framebuffer; a no-op at the same size. False when GL reports it incomplete.
  bool Resize(int width, int height);
  // Draws go here, viewport set to the target's size, until the window's framebuffer is bound again.
  void Bind() const;
  static void BindWindow(int width, int height);

  const Texture& ColorTexture() const { return _color; }
  int Width() const { return _color.Width(); }
  int Height() const { return _color.Height(); }

 private:
  unsigned _framebuffer = 0;
  Texture _color;
};

}  // namespace rw
