// The metaball effect with several blob layers, each thresholded and tinted with its own colour.
#pragma once

#include <vector>

#include "game/effects/MetaballCameraEffect.h"

namespace rw {

class MetaballCameraEffect2 : public MetaballCameraEffect {
 public:
  MetaballCameraEffect2() { finishMetaballMaterial = "metaball_finish.frag"; }

  // Scene data: the threshold-and-tint pass, and one colour per metaball camera (same order).
  std::string cutOutBlendMaterial = "metaball_cutout.frag";
  std::vector<Color> metaballColor;

  void RenderImage(Renderer& renderer, const RenderTarget* picture) override;

 protected:
  bool LoadMaterials() override;

 private:
  FullscreenPass _cutOutBlend;
};

}  // namespace rw
