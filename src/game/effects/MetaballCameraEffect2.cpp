// The metaball effect with several tinted blob layers.
#include "game/effects/MetaballCameraEffect2.h"

#include <algorithm>

#include "render/Renderer.h"

namespace rw {

// Merges several blob layers into one picture. RenderImage takes each camera's blurred layer, cuts
// and tints it against what the earlier layers left, then runs the finishing pass and hands the
// outcome to Composite. Two pooled targets carry the picture from layer to layer.
bool MetaballCameraEffect2::LoadMaterials() { return _cutOutBlend.Load(cutOutBlendMaterial); }

void MetaballCameraEffect2::RenderImage(Renderer& renderer, const RenderTarget* picture) {
  if (!picture || !RenderCameras(renderer)) return;
  const int w = picture->Width(), h = picture->Height();
  RenderTargetPool& pool = ScreenEffects::Targets();
  RenderTarget* accumulate = pool.Get(w, h);
  RenderTarget* result = pool.Get(w, h);
  if (accumulate && result) {
    ClearRenderTarget(*accumulate);
    ClearRenderTarget(*result);
    for (size_t i = 0; i < metaballCameras.size(); ++i) {
      const float opacity = i < metaballOpacity.size() && metaballOpacity[i] ? std::clamp(metaballOpacity[i](), 0.f, 1.f) : 1.f;
      if (opacity <= 0) continue;
      RenderTarget* small = BlurredLayer(i, w, h);
      if (!small) break;
      Color tint = i < metaballColor.size() ? metaballColor[i] : Color(1, 1, 1, 1);
      tint.a *= opacity;
      _cutOutBlend.SetFloat("uCutoff", cutoff * opacity);
      _cutOutBlend.SetColor("_Color", tint);
      _cutOutBlend.SetTexture("_DstTex", 1, result->ColorTexture().Id());
      Blit(*small, *accumulate, _cutOutBlend);
      // The next layer samples `result` as _DstTex while it draws into `accumulate`, so this
      // layer's outcome is copied across first; a pass cannot read the target it is writing.
      Blit(*accumulate, *result, _copy);
      pool.Release(small);
    }
    _finish.SetVec2("uTexel", {1.f / float(w), 1.f / float(h)});
    Blit(*accumulate, *result, _finish);
    Composite(renderer, *result, *picture);
  }
  pool.Release(accumulate);
  pool.Release(result);
}

}  // namespace rw
