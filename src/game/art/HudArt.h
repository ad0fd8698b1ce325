// The play screen's HUD and backdrop art: score label and combo backgrounds, the circle, bar and
// stamina gauges, the challenge score panel, and the breathing stage background tile.
#pragma once

#include <vector>

#include "game/art/ArtSprite.h"

namespace rw {

class HudArt {
 public:
  // The circle gauge's ring, shared by its back and fill pieces so they line up.
  static constexpr int kCircleGaugeSize = 240;
  static constexpr double kCircleGaugeRadius = 100;
  static constexpr double kCircleGaugeThickness = 26;

  static void Register(std::vector<ArtSprite>& sprites);

 private:
  static void DrawScoreLabel(cairo_t* cr, int frame);
  static void DrawComboBadge(cairo_t* cr, int frame);
  static void DrawCircleBack(cairo_t* cr, int frame);
  static void DrawCircleFill(cairo_t* cr, int frame);
  static void DrawBarBack(cairo_t* cr, int frame);
  static void DrawBarFill(cairo_t* cr, int frame);
  static void DrawStaminaBack(cairo_t* cr, int frame);
  static void DrawStaminaFill(cairo_t* cr, int frame);
  static void DrawStaminaIcon(cairo_t* cr, int frame);
  static void DrawChallengePanel(cairo_t* cr, int frame);
  static void DrawStageTile(cairo_t* cr, int frame);
};

}  // namespace rw
