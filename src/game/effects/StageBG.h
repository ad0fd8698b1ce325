// The breathing stage background: width and height swell and shrink a quarter cycle apart.
#pragma once

#include "engine/Component.h"
#include "engine/Vector.h"

namespace rw {

class StageBG : public Component {
 public:
  float _scaleSpeed = 1.1f;
  float _scaleFactor = 0.5f;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  float _timer = 0;
  Vec2 _orgScale{1, 1};
};

}  // namespace rw
