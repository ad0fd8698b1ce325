// The viruses' art (red, yellow, blue; moving and waiting), the yellow virus's bullets, launch puffs.
#pragma once

#include <vector>

#include "game/art/ArtSprite.h"

namespace rw {

class EnemyArt {
 public:
  static constexpr int kMoveFrames = 4;
  static constexpr int kWaitFrames = 2;

  static void Register(std::vector<ArtSprite>& sprites);

 private:
  static void DrawRedMove(cairo_t* cr, int frame);
  static void DrawRedWait(cairo_t* cr, int frame);
  static void DrawYellowMove(cairo_t* cr, int frame);
  static void DrawYellowWait(cairo_t* cr, int frame);
  static void DrawBlueMove(cairo_t* cr, int frame);
  static void DrawBlueWait(cairo_t* cr, int frame);
  static void DrawBullet(cairo_t* cr, int frame);
  static void DrawBulletSmoke(cairo_t* cr, int frame);
  static void DrawPuff(cairo_t* cr, int frame);
};

}  // namespace rw
