// Footsteps.
#include "game/player/PlayerSprite.h"

#include "audio/CuePlayer.h"
#include "game/controller/CueSheet_0.h"

namespace rw {

// Plays the footstep cue when a reported frame of the running clip is in the list; without a cue
// player it stays silent.
void PlayerSprite::OnAnimFootStep() {
  if (cuePlayer) cuePlayer->Play(CueSheet_0::SE_FOOTSTEP);
}

void PlayerSprite::OnAnimFrame(int frame, bool running) {
  if (!running) return;
  for (int f : kFootstepFrames)
    if (f == frame) OnAnimFootStep();
}

}  // namespace rw
