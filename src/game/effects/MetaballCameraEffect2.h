// The metaball effect with several blob layers, each thresholded and tinted with its own colour.
#pragma once

#include <functional>
#include <vector>

#include "game/effects/MetaballCameraEffect.h"

namespace rw {

class MetaballCameraEffect2 : public MetaballCameraEffect {
 public:
  MetaballCameraEffect2() { finishMetaballMaterial = "metaball_finish.frag"; }

  // Scene data: the threshold-and-tint pass, and one colour per metaball camera (same order).
  std::string cutOutBlendMaterial = "metaball_cutout.frag";
  std::vector<Color> metaballColor;
  // Optional, per layer: how opaque the layer's sprites are drawn now (0..1). A layer whose sprites
  // fade keeps its shape and fades its tint instead of shrinking away under the cut-off.
  std::vector<std::function<float()>> metaballOpacity;

  void RenderImage(Renderer& renderer, const RenderTarget* picture) override;

 protected:
  bool LoadMaterials() override;

 private:
  FullscreenPass _cutOutBlend;
};

}  // namespace rw
