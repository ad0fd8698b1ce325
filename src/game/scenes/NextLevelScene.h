// The scene "NextLevel": the next stage's caption and the continues left, shown for a moment
// between stages before the play scene loads; it clears the fade at once.
#pragma once

#include "game/scenes/TimedScene.h"

namespace rw {

class TextRenderer;
class World;

class NextLevelScene : public TimedScene {
 public:
  // Scene data.
  TextRenderer* m_NextLevelText = nullptr;
  TextRenderer* continueNumText = nullptr;
  TextRenderer* continueLabel = nullptr;
  SceneObject* _normalPlayerSprite = nullptr;
  SceneObject* _checkPointPlayerSprite = nullptr;
  SceneObject* _checkPointLogo = nullptr;
  float _normalWaitTime = 2;

  static void Build(World& world);

 protected:
  void OnCreate() override;
  void OnStart() override;
  float WaitTime() const override { return _normalWaitTime; }
  void Leave() override;
};

}  // namespace rw
