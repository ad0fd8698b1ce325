// The metaball effect with several tinted blob layers.
#include "game/effects/MetaballCameraEffect2.h"

#include "render/Renderer.h"

namespace rw {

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
    _cutOutBlend.SetFloat("uCutoff", cutoff);
    for (size_t i = 0; i < metaballCameras.size(); ++i) {
      RenderTarget* small = BlurredLayer(i, w, h);
      if (!small) break;
      _cutOutBlend.SetColor("_Color", i < metaballColor.size() ? metaballColor[i] : Color(1, 1, 1, 1));
      _cutOutBlend.SetTexture("_DstTex", 1, result->ColorTexture().Id());
      Blit(*small, *accumulate, _cutOutBlend);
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
