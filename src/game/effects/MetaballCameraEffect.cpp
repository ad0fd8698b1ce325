// What both metaball effects share.
#include "game/effects/MetaballCameraEffect.h"

#include "engine/Log.h"
#include "render/Renderer.h"

namespace rw {

// Runs the shared part of the metaball effect: layers are drawn into window-sized targets, blob
// layers are shrunk and blurred, and the results are stacked in the window. OnStart must succeed
// before the effect registers with ScreenEffects; after that, enabling and disabling add and
// remove it. A variant calls RenderCameras first, since BlurredLayer and Composite read the
// targets it fills. The blur material is shared by all instances.
MetaballCameraEffect::~MetaballCameraEffect() { ScreenEffects::Remove(this); }

FullscreenPass* MetaballCameraEffect::BlurMaterial(const std::string& shader) {
  // The shader name matters only while no material exists. A failed load caches nothing, so the
  // next call tries again.
  if (!s_blurMaterial) {
    auto material = std::make_unique<FullscreenPass>();
    if (!material->Load(shader)) return nullptr;
    s_blurMaterial = std::move(material);
  }
  return s_blurMaterial.get();
}

void MetaballCameraEffect::OnStart() {
  _checked = true;
  _supported = ScreenEffects::IsSupported() && !blurShader.empty() && BlurMaterial(blurShader) &&
               _overlay.Load(overlayMaterial) && _copy.Load("copy.frag") && _finish.Load(finishMetaballMaterial) &&
               LoadMaterials();
  if (!_supported) {
    Log::Warning("Metaball effect is not supported here; blobs are drawn plain");
    SetEnabled(false);
    return;
  }
  ScreenEffects::Add(this);
}

void MetaballCameraEffect::OnEnable() {
  // Before OnStart has run, _checked is false and nothing is registered; after a failed check,
  // enabling again does not register the effect either.
  if (_checked && _supported) ScreenEffects::Add(this);
}

void MetaballCameraEffect::OnDisable() {
  ScreenEffects::Remove(this);
  s_blurMaterial.reset();  // the next use makes a new one
}

void MetaballCameraEffect::OnDestroy() {
  ScreenEffects::Remove(this);
  s_blurMaterial.reset();
  _metaballTargetTextures.clear();
}

void MetaballCameraEffect::DownSample4x(const RenderTarget& source, const RenderTarget& dest) {
  // Fetched again for each pass instead of being stored, because disabling or destroying any
  // instance frees the shared material.
  FullscreenPass* blur = BlurMaterial(blurShader);
  if (!blur) return;
  blur->SetVec2("uTexel", {1.f / float(source.Width()), 1.f / float(source.Height())});
  blur->SetFloat("uOffset", 1);
  Blit(source, dest, *blur);
}

void MetaballCameraEffect::FourTapCone(const RenderTarget& source, const RenderTarget& dest, int iteration) {
  FullscreenPass* blur = BlurMaterial(blurShader);
  if (!blur) return;
  blur->SetVec2("uTexel", {1.f / float(source.Width()), 1.f / float(source.Height())});
  blur->SetFloat("uOffset", FourTapOffset(iteration, blurSpread));
  Blit(source, dest, *blur);
}

void MetaballCameraEffect::Blit(const RenderTarget& source, const RenderTarget& dest, FullscreenPass& pass) {
  dest.Bind();
  pass.Draw(source.ColorTexture().Id(), true);
}

bool MetaballCameraEffect::RenderCameras(Renderer& renderer) {
  const int w = renderer.Width(), h = renderer.Height();
  if (!_bgTargetTexture.Resize(w, h)) return false;
  // The list only grows here, so targets are reused from frame to frame.
  while (_metaballTargetTextures.size() < metaballCameras.size())
    _metaballTargetTextures.push_back(std::make_unique<RenderTarget>());
  ScreenEffects::DrawLayers(renderer, bgCamera, _bgTargetTexture);
  for (size_t i = 0; i < metaballCameras.size(); ++i) {
    if (!_metaballTargetTextures[i]->Resize(w, h)) return false;
    ScreenEffects::DrawLayers(renderer, metaballCameras[i], *_metaballTargetTextures[i]);
  }
  return true;
}

RenderTarget* MetaballCameraEffect::BlurredLayer(size_t i, int width, int height) {
  RenderTargetPool& pool = ScreenEffects::Targets();
  // A quarter of each side, so a 640 x 480 window is blurred at 160 x 120.
  RenderTarget* small = pool.Get(width / 4, height / 4);
  if (!small) return nullptr;
  DownSample4x(*_metaballTargetTextures[i], *small);
  for (int k = 0; k < iterations; ++k) {
    // The next target is taken before the current one is released, so a pass does not read and
    // write the same target. If the pool has none left, the blur stops early and the last result
    // is used.
    RenderTarget* next = pool.Get(width / 4, height / 4);
    if (!next) break;
    FourTapCone(*small, *next, k);
    pool.Release(small);
    small = next;
  }
  return small;
}

void MetaballCameraEffect::Composite(Renderer& renderer, const RenderTarget& blobs, const RenderTarget& picture) {
  // The window was cleared to the background colour; the background camera's picture goes over it.
  RenderTarget::BindWindow(renderer.Width(), renderer.Height());
  _overlay.Draw(_bgTargetTexture.ColorTexture().Id(), false);
  _overlay.Draw(blobs.ColorTexture().Id(), false);
  _overlay.Draw(picture.ColorTexture().Id(), false);
}

}  // namespace rw
