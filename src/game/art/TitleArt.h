// The title screen's art: the logo, the ring backdrop, the touch particles and the plain UI shapes.
#pragma once

#include <vector>

#include "game/art/ArtSprite.h"

namespace rw {

class TitleArt {
 public:
  static void Register(std::vector<ArtSprite>& sprites);

 private:
  static void DrawLogo(cairo_t* cr, int frame);
  static void DrawRingBackdrop(cairo_t* cr, int frame);
  static void DrawTapRing(cairo_t* cr, int frame);
  static void DrawTapBubble(cairo_t* cr, int frame);
  static void DrawStream(cairo_t* cr, int frame);
  static void DrawSoftCircle(cairo_t* cr, int frame);
  static void DrawWhite(cairo_t* cr, int frame);
  static void DrawRoundRect(cairo_t* cr, int frame);
};

}  // namespace rw
