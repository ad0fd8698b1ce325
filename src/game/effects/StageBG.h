// The breathing stage background: width and height swell and shrink a quarter cycle apart, and it
// grows to cover all the window shows around the letterboxed field (a tall phone, a wide window).
#pragma once

#include "engine/Component.h"
#include "engine/Vector.h"

namespace rw {

class SpriteRenderer;

class StageBG : public Component {
 public:
  float _scaleSpeed = 1.1f;
  float _scaleFactor = 0.5f;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void CoverTheView();

  float _timer = 0;
  Vec2 _orgScale{1, 1};
  SpriteRenderer* _sprite = nullptr;
  Vec2 _designSize{0, 0};
};

}  // namespace rw
