// The scene "Ending" after the last stage: the viruses wave goodbye to the music of the whole
// game cleared; after a wait a tap returns to the title.
#pragma once

#include <vector>

#include "engine/Component.h"

namespace rw {

class SpriteFrameAnimator;
class World;

class EndingScene : public Component {
 public:
  // Scene data.
  float _maxWaitTimeToTitle = 8;
  std::vector<SpriteFrameAnimator*> _animators;

  static void Build(World& world);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  float _timer = 0;
  bool _leaving = false;
};

}  // namespace rw
