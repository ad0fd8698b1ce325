// The metaball effect with one blob layer, which keeps the colours its sprites were drawn with.
#pragma once

#include "game/effects/MetaballCameraEffect.h"

namespace rw {

class MetaballCameraEffect3 : public MetaballCameraEffect {
 public:
  MetaballCameraEffect3() { finishMetaballMaterial = "metaball_threshold.frag"; }

  void RenderImage(Renderer& renderer, const RenderTarget* picture) override;

 protected:
  bool LoadMaterials() override { return true; }
};

}  // namespace rw
