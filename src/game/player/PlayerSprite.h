// The runner's picture: a footstep sound each time a foot touches down in the run animation.
#pragma once

#include "engine/Component.h"

namespace rw {

class CuePlayer;

class PlayerSprite : public Component {
 public:
  // The run clip's frames on which a foot touches down.
  static constexpr int kFootstepFrames[] = {1, 3};
  CuePlayer* cuePlayer = nullptr;

  void OnAnimFootStep();
  // The animator's frame event: footsteps on the run clip only.
  void OnAnimFrame(int frame, bool running);
};

}  // namespace rw
