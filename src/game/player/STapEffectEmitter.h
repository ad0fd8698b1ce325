// The touch effect of every scene: a burst where a touch begins and a stream under a held finger.
// Lives across scene loads; a copy that arrives with a scene removes itself.
#pragma once

#include <memory>

#include "game/controller/SceneSingleton.h"
#include "game/player/InputTouch.h"
#include "render/ParticleEmitter.h"

namespace rw {

class STapEffectEmitter : public SceneSingleton<STapEffectEmitter> {
 public:
  // Set by the scene data before creation.
  ParticleEmitter* _tapParticle = nullptr;
  ParticleEmitter* _touchParticle = nullptr;

  // Builds the emitter object with its two particle systems (scene data of the title scene).
  static SceneObject& Create(World& world);

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  std::unique_ptr<InputTouch> _inputTouch;
};

}  // namespace rw
