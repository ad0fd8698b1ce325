// The wall ring's art: the tile, the decay mark, the bomb's three parts, explosions, splash, impact ring.
#pragma once

#include <vector>

#include "game/art/ArtSprite.h"

namespace rw {

class WallArt {
 public:
  static constexpr int kExplosionFrames = 8;
  static constexpr int kSplashFrames = 6;

  static void Register(std::vector<ArtSprite>& sprites);

 private:
  static void DrawCell(cairo_t* cr, int frame);
  static void DrawDecay(cairo_t* cr, int frame);
  static void DrawBombBody(cairo_t* cr, int frame);
  static void DrawBombLead(cairo_t* cr, int frame);
  static void DrawBombFire(cairo_t* cr, int frame);
  static void DrawExplosion(cairo_t* cr, int frame);
  static void DrawSplash(cairo_t* cr, int frame);
  static void DrawImpactRing(cairo_t* cr, int frame);
};

}  // namespace rw
