// A clipped layer: sprites queued into its own batch are drawn into an offscreen target covering one
// rectangle of a view, and the result is drawn back as a single region (scrolling lists clip this way).
#pragma once

#include <memory>

#include "render/Rect.h"
#include "render/RenderTarget.h"
#include "render/Sprite.h"

namespace rw {

class SpriteBatch;

class OffscreenLayer {
 public:
  OffscreenLayer();
  ~OffscreenLayer();
  OffscreenLayer(const OffscreenLayer&) = delete;
  OffscreenLayer& operator=(const OffscreenLayer&) = delete;

  // Needs a current GL context. Returns the batch to queue into (view 0 shows `area`), or null when
  // the layer cannot be made. The target is cleared to transparent.
  SpriteBatch* Begin(Rect area, float pixelsPerUnit);
  // Draws what was queued and binds the window's framebuffer again.
  void End(int windowWidth, int windowHeight);
  // The layer's picture, to draw as a sprite over `area`.
  const AtlasRegion& Region() const { return _region; }

 private:
  std::unique_ptr<SpriteBatch> _batch;
  RenderTarget _target;
  AtlasRegion _region;
  bool _failed = false;
};

}  // namespace rw
