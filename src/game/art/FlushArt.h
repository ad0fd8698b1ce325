// The flush's art: the item that sticks to the ring, the water sweep's body and its foaming front.
#pragma once

#include <vector>

#include "game/art/ArtSprite.h"

namespace rw {

class FlushArt {
 public:
  static constexpr int kItemFrames = 2;
  static constexpr int kSplashFrames = 3;

  static void Register(std::vector<ArtSprite>& sprites);

 private:
  static void DrawItem(cairo_t* cr, int frame);
  static void DrawWater(cairo_t* cr, int frame);
  static void DrawSplash(cairo_t* cr, int frame);
};

}  // namespace rw
