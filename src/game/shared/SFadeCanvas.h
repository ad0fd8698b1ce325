// The holder of the shared fade image: one per run, kept across scene loads; a copy that arrives
// with a reloaded scene removes its own object.
#pragma once

#include "game/controller/SceneSingleton.h"

namespace rw {

class FadeImage;

class SFadeCanvas : public SceneSingleton<SFadeCanvas> {
 public:
  // The canvas object with its fade image (for the entry scene).
  static SceneObject& Create(World& world);
  // The fade image of the live canvas; null without one.
  static FadeImage* FindFadeImage();

 protected:
  void OnCreate() override;
};

}  // namespace rw
