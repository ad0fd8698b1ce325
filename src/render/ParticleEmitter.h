// A particle system that follows its scene object, stepped every frame in game or real time.
#pragma once

#include "engine/Component.h"
#include "render/ParticleSystem.h"
#include "render/RenderScene.h"

namespace rw {

class ParticleEmitter : public Component, public Drawable {
 public:
  ParticleSystem system;
  // Real time keeps effects alive while the game is frozen (menus, the touch effect).
  bool useRealTime = false;

  void Draw(Renderer& renderer) override;

 protected:
  void OnEnable() override { RenderScene::Add(static_cast<Drawable*>(this)); }
  void OnDisable() override { RenderScene::Remove(static_cast<Drawable*>(this)); }
  void OnLateUpdate() override;
};

}  // namespace rw
