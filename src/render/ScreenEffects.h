// Effects that take part in the frame's drawing: world effects receive the world picture (their
// layers, drawn into a target) after the world is queued and before the UI is drawn; overlays draw
// over the finished frame. With none registered the frame draws exactly as without this file.
#pragma once

#include "engine/Vector.h"
#include "render/RenderTargetPool.h"
#include "render/SpriteBatch.h"

namespace rw {

class Renderer;

class ScreenEffect {
 public:
  enum class Stage { World, Overlay };
  virtual ~ScreenEffect() = default;
  virtual Stage EffectStage() const = 0;
  // World effects: the sorting layers of the picture handed to RenderImage.
  virtual SpriteBatch::LayerMask PictureLayers() const { return {}; }
  // World effects: write the final picture of the world into the window framebuffer (bound), taking
  // any further layers from the batch themselves. Overlays: draw over the bound window framebuffer.
  virtual void RenderImage(Renderer& renderer, const RenderTarget* picture) = 0;
};

class ScreenEffects {
 public:
  static void Add(ScreenEffect* effect);
  static void Remove(ScreenEffect* effect);
  static bool HasWorldEffect();

  // A current GL context that can draw into render targets.
  static bool IsSupported();

  // After the scene is queued, before the renderer's EndFrame: the first world effect draws.
  static void RenderWorld(Renderer& renderer);
  // After EndFrame: every overlay, in registration order.
  static void RenderOverlays(Renderer& renderer);

  // The pool effects take their per-frame targets from; emptied when the last world effect goes.
  static RenderTargetPool& Targets();

  // Clears to transparent black, then rebinds what was bound (framebuffer and viewport).
  static void Clear(const RenderTarget& target);
  // Queued sprites of those layers drawn into target (cleared first).
  static void DrawLayers(Renderer& renderer, const SpriteBatch::LayerMask& layers, const RenderTarget& target);
};

}  // namespace rw
