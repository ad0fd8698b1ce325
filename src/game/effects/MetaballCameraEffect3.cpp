// The metaball effect with one blob layer.
#include "game/effects/MetaballCameraEffect3.h"

#include "render/Renderer.h"

namespace rw {

// Blurs the first metaball camera's layer, cuts it at `cutoff` in the finishing pass and hands the
// result to Composite. Without a camera or a free render target, nothing is composited.
void MetaballCameraEffect3::RenderImage(Renderer& renderer, const RenderTarget* picture) {
  if (!picture || metaballCameras.empty() || !RenderCameras(renderer)) return;
  const int w = picture->Width(), h = picture->Height();
  RenderTargetPool& pool = ScreenEffects::Targets();
  RenderTarget* result = pool.Get(w, h);
  RenderTarget* small = result ? BlurredLayer(0, w, h) : nullptr;
  if (small) {
    _finish.SetFloat("uCutoff", cutoff);
    Blit(*small, *result, _finish);
    Composite(renderer, *result, *picture);
  }
  pool.Release(small);
  pool.Release(result);
}

}  // namespace rw
