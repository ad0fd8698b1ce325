// The runner's art: the little cleaner running and fallen, its dash after-image and trail, and the
// bubble burst of a catch.
#pragma once

#include <vector>

#include "game/art/ArtSprite.h"

namespace rw {

class PlayerArt {
 public:
  static constexpr int kMoveFrames = 4;
  // The run animation's footstep events fall on these frames (a foot touches down).
  static constexpr int kFootstepFrames[] = {1, 3};
  static constexpr int kDownFrames = 2;
  static constexpr int kDashFrames = 4;
  static constexpr int kCatchFrames = 6;

  static void Register(std::vector<ArtSprite>& sprites);

 private:
  static void DrawMove(cairo_t* cr, int frame);
  static void DrawDown(cairo_t* cr, int frame);
  static void DrawDash(cairo_t* cr, int frame);
  static void DrawTrail(cairo_t* cr, int frame);
  static void DrawCatch(cairo_t* cr, int frame);
};

}  // namespace rw
