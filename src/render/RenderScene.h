// Everything that draws itself each frame: the enabled sprite renderers and other drawables,
// submitted to the renderer's batch in one pass.
#pragma once

#include <cstddef>
#include <vector>

namespace rw {

class Renderer;
class SpriteRenderer;

// Something with its own drawing (text, particles, custom pieces).
class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual void Draw(Renderer& renderer) = 0;
};

class RenderScene {
 public:
  static void Add(SpriteRenderer* sprite);
  static void Remove(SpriteRenderer* sprite);
  static void Add(Drawable* drawable);
  static void Remove(Drawable* drawable);
  // Queues every registered sprite and drawable on the renderer's batch.
  static void Submit(Renderer& renderer);
  static size_t SpriteCount();
};

}  // namespace rw
