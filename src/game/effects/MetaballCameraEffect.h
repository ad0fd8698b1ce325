// What both metaball effects share: the layers their cameras draw, the camera targets made once, the
// class-wide blur material and the down-sample, blur and clear passes. The variants compose the frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "render/FullscreenPass.h"
#include "render/RenderTarget.h"
#include "render/ScreenEffects.h"

namespace rw {

class MetaballCameraEffect : public Component, public ScreenEffect {
 public:
  using LayerMask = SpriteBatch::LayerMask;

  ~MetaballCameraEffect() override;

  // Scene data.
  int iterations = 3;
  float blurSpread = 0.6f;  // growth of the blur offset per pass, pixels
  float cutoff = 0.45f;     // blurred coverage that becomes solid blob
  std::string blurShader = "metaball_blur.frag";
  std::string overlayMaterial = "copy.frag";
  std::string finishMetaballMaterial;
  // Cameras are sets of sorting layers: each draws only its layers into its own target.
  LayerMask bgCamera;
  LayerMask mainCamera;
  std::vector<LayerMask> metaballCameras;

  // Blur offset of a pass, in pixels of its source: 0.5, 1.1, 1.7 with the default spread.
  static float FourTapOffset(int iteration, float spread) { return float(iteration) * spread + 0.5f; }

  void DownSample4x(const RenderTarget& source, const RenderTarget& dest);
  void FourTapCone(const RenderTarget& source, const RenderTarget& dest, int iteration);
  static void ClearRenderTarget(const RenderTarget& rt) { ScreenEffects::Clear(rt); }

  // Known after the first frame: false means the effect turned itself off and blobs draw plainly.
  bool IsSupported() const { return _supported; }
  // The blur material, made on first use and shared; null when its shader cannot be built.
  static FullscreenPass* BlurMaterial(const std::string& shader);
  static bool HasBlurMaterial() { return s_blurMaterial != nullptr; }

  Stage EffectStage() const override { return Stage::World; }
  LayerMask PictureLayers() const override { return mainCamera; }

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The variant's own materials; false when one cannot be built.
  virtual bool LoadMaterials() = 0;

  // The background and metaball cameras draw their layers into their targets (window-sized).
  bool RenderCameras(Renderer& renderer);
  // Down-sample target i of the metaball cameras and blur it; a pooled small target the caller releases.
  RenderTarget* BlurredLayer(size_t i, int width, int height);
  // Back to front into the window: the background, the blobs, the main picture.
  void Composite(Renderer& renderer, const RenderTarget& blobs, const RenderTarget& picture);
  static void Blit(const RenderTarget& source, const RenderTarget& dest, FullscreenPass& pass);

  FullscreenPass _overlay;
  FullscreenPass _finish;
  FullscreenPass _copy;
  RenderTarget _bgTargetTexture;
  std::vector<std::unique_ptr<RenderTarget>> _metaballTargetTextures;

 private:
  bool _supported = false;
  bool _checked = false;
  inline static std::unique_ptr<FullscreenPass> s_blurMaterial;
};

}  // namespace rw
