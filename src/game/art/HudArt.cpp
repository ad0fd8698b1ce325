// The play screen's HUD and backdrop art: score label and combo backgrounds, the circle, bar and
// stamina gauges, the challenge score panel, and the breathing stage background tile.
#include "game/art/HudArt.h"

#include <cmath>

#include "engine/FloatMath.h"
#include "game/art/ArtPen.h"
#include "game/art/Palette.h"

namespace rw {

namespace {

constexpr double kPi = 3.14159265358979323846;

Color Grey(float v, float a = 1) { return {v, v, v, a}; }

// A rounded bar track: outlined, with an inner shadow line so the fill looks set into it.
void Track(const ArtPen& pen, double w, double h, Color back) {
  const double r = h / 2;
  pen.RoundRect(2, 2, w - 4, h - 4, r - 2);
  pen.Source(back);
  cairo_fill_preserve(pen.Cr());
  pen.Outline(Palette::kInkSoft, 3);
  cairo_new_path(pen.Cr());
  cairo_move_to(pen.Cr(), r, 8);
  cairo_line_to(pen.Cr(), w - r, 8);
  pen.Outline(Palette::Shade(back, 0.12f), 3);
}

// A white bar fill with a gloss stripe: the renderer tints it and crops it by the fill amount.
void Fill(const ArtPen& pen, double w, double h) {
  const double inset = 6, r = h / 2 - inset;
  pen.RoundRect(inset, inset, w - 2 * inset, h - 2 * inset, r);
  pen.Source(Grey(0.9f));
  cairo_fill(pen.Cr());
  pen.RoundRect(inset, inset, w - 2 * inset, (h - 2 * inset) * 0.62, r);
  pen.Source(Palette::kWhite);
  cairo_fill(pen.Cr());
  pen.RoundRect(inset + r, inset + 3, w - 2 * inset - 2 * r, 4, 2);
  pen.Source(Palette::kWhite);
  cairo_fill(pen.Cr());
}

}  // namespace

void HudArt::DrawScoreLabel(cairo_t* cr, int) {
  // A soft pill behind a floating score; the points are text on top.
  const ArtPen pen(cr);
  pen.RoundRect(4, 6, 142, 54, 27);
  pen.Source(Palette::kShadow);
  cairo_fill(cr);
  pen.RoundRect(4, 3, 142, 52, 26);
  pen.Source(Palette::kUiPanel);
  cairo_fill_preserve(cr);
  pen.Outline(Palette::kWater, 3.5);
  pen.Bubble(136, 12, 6, Palette::kWater);
}

void HudArt::DrawComboBadge(cairo_t* cr, int) {
  // A splashy burst behind the combo count.
  const ArtPen pen(cr);
  cairo_save(cr);
  cairo_translate(cr, 110, 60);
  cairo_scale(cr, 1.6, 1);
  pen.Star(0, 2, 12, 52, 42, 0, 0.6);
  cairo_restore(cr);
  pen.Source(Palette::kShadow);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 110, 58);
  cairo_scale(cr, 1.6, 1);
  pen.Star(0, 0, 12, 52, 42, 0, 0.6);
  cairo_restore(cr);
  pen.FillShaded(Palette::kUiAccent, 100, 50, 70);
  pen.Outline(Palette::kWhite, 5);
  pen.RoundRect(56, 22, 70, 9, 4.5);
  pen.Source(Palette::kWhite, 0.55);
  cairo_fill(cr);
  pen.Bubble(200, 20, 7, Palette::kWhite);
  pen.Bubble(18, 96, 5, Palette::kWhite);
}

void HudArt::DrawCircleBack(cairo_t* cr, int) {
  // The clear-score gauge's dial: a pale disc for the percentage and the empty ring around it.
  const ArtPen pen(cr);
  const double c = kCircleGaugeSize / 2.0, r = kCircleGaugeRadius, t = kCircleGaugeThickness;
  pen.Circle(c, c + 3, r + t / 2 + 2);
  pen.Source(Palette::kShadow);
  cairo_fill(cr);
  pen.Circle(c, c, r + t / 2 + 4);
  pen.Source(Palette::kWhite);
  cairo_fill_preserve(cr);
  pen.Outline(Palette::kInkSoft, 3);
  pen.Circle(c, c, r);
  pen.Source(Palette::kGaugeBack);
  cairo_set_line_width(cr, t);
  cairo_stroke(cr);
  pen.Circle(c, c, r - t / 2 - 6);
  pen.Source(Palette::Tint(Palette::kWaterLight, 0.75f));
  cairo_fill(cr);
  pen.Bubble(c + 34, c - 40, 8, Palette::kWater);
}

void HudArt::DrawCircleFill(cairo_t* cr, int) {
  // The ring that fills clockwise with the score: white, tinted (and blinked) by the gauge.
  const ArtPen pen(cr);
  const double c = kCircleGaugeSize / 2.0, r = kCircleGaugeRadius, t = kCircleGaugeThickness;
  pen.Circle(c, c, r);
  cairo_set_line_width(cr, t - 6);
  pen.Source(Grey(0.92f));
  cairo_stroke(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, c, c, r - 4, 0, 2 * kPi);
  cairo_set_line_width(cr, 5);
  pen.Source(Palette::kWhite);
  cairo_stroke(cr);
}

void HudArt::DrawBarBack(cairo_t* cr, int) {
  const ArtPen pen(cr);
  Track(pen, 480, 40, Palette::kGaugeBack);
}

void HudArt::DrawBarFill(cairo_t* cr, int) {
  const ArtPen pen(cr);
  Fill(pen, 480, 40);
}

void HudArt::DrawStaminaBack(cairo_t* cr, int) {
  const ArtPen pen(cr);
  Track(pen, 300, 32, Palette::kGaugeBack);
}

void HudArt::DrawStaminaFill(cairo_t* cr, int) {
  const ArtPen pen(cr);
  Fill(pen, 300, 32);
}

void HudArt::DrawStaminaIcon(cairo_t* cr, int) {
  // A lightning bolt in a bubble, next to the stamina gauge.
  const ArtPen pen(cr);
  pen.Circle(28, 28, 24);
  pen.FillOutlined(Palette::kStamina, 28, 28, 24);
  cairo_new_path(cr);
  cairo_move_to(cr, 31, 10);
  cairo_line_to(cr, 17, 31);
  cairo_line_to(cr, 27, 31);
  cairo_line_to(cr, 23, 46);
  cairo_line_to(cr, 39, 24);
  cairo_line_to(cr, 29, 24);
  cairo_close_path(cr);
  pen.Source(Palette::kWhite);
  cairo_fill_preserve(cr);
  pen.Outline(Palette::OutlineOf(Palette::kStamina), 2.5);
  pen.Glint(18, 17, 4, 2.5, 0.7);
}

void HudArt::DrawChallengePanel(cairo_t* cr, int) {
  // The challenge score's panel: a white card with a wave along its foot.
  const ArtPen pen(cr);
  const double w = 440, h = 120;
  pen.RoundRect(4, 10, w - 8, h - 14, 30);
  pen.Source(Palette::kShadow);
  cairo_fill(cr);
  pen.BeginLayer(0, 0, w, h);
  pen.RoundRect(4, 4, w - 8, h - 14, 30);
  pen.Source(Palette::kUiPanel);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 84);
  for (double x = 0; x <= w; x += 10) cairo_line_to(cr, x, 84 + 5 * FloatMath::Sin(x / 28));
  cairo_line_to(cr, w, h);
  cairo_line_to(cr, 0, h);
  cairo_close_path(cr);
  pen.Source(Palette::Tint(Palette::kWaterLight, 0.35f));
  cairo_fill(cr);
  pen.EndLayer();
  pen.RoundRect(4, 4, w - 8, h - 14, 30);
  pen.Outline(Palette::kWater, 4);
  pen.Bubble(w - 34, 30, 9, Palette::kWater);
  pen.Bubble(w - 54, 52, 5, Palette::kWater);
}

void HudArt::DrawStageTile(cairo_t* cr, int) {
  // A seamless 256 px tile in near-whites: big soft bubbles and a sprinkle of dots, calm enough to
  // sit behind the wall tiles. Shapes near an edge are drawn again one tile over, so it wraps. The
  // stage's pale background colour tints it; the breathing scale is applied at run time.
  const ArtPen pen(cr);
  const double s = 256;
  cairo_rectangle(cr, 0, 0, s, s);
  cairo_clip_preserve(cr);
  pen.Source(Palette::kWhite);
  cairo_fill(cr);
  const struct {
    double x, y, r;
  } bubbles[] = {{40, 60, 46}, {180, 30, 28}, {150, 170, 58}, {20, 210, 22}, {236, 120, 16}, {90, 130, 10}};
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      for (const auto& b : bubbles) {
        const double x = b.x + dx * s, y = b.y + dy * s;
        if (x + b.r + 3 < 0 || x - b.r - 3 > s || y + b.r + 3 < 0 || y - b.r - 3 > s) continue;
        pen.Circle(x, y, b.r);
        pen.Source(Grey(0.965f));
        cairo_fill_preserve(cr);
        pen.Outline(Grey(0.93f), 3);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, b.r * 0.7, 1.05 * kPi, 1.4 * kPi);
        pen.Outline(Palette::kWhite, std::fmax(2, b.r * 0.12));
      }
    }
  }
  for (int i = 0; i < 14; ++i) {
    pen.Circle(8 + 240 * ArtPen::Scatter(i + 60), 8 + 240 * ArtPen::Scatter(i + 90), 2.5 + 2 * ArtPen::Scatter(i));
  }
  pen.Source(Grey(0.94f));
  cairo_fill(cr);
}

void HudArt::Register(std::vector<ArtSprite>& sprites) {
  sprites.push_back({.name = "UI_ScoreLabel", .width = 150, .height = 64, .draw = &DrawScoreLabel});
  sprites.push_back({.name = "UI_ComboBadge", .width = 220, .height = 120, .draw = &DrawComboBadge});
  sprites.push_back({.name = "Gauge_CircleBack", .width = kCircleGaugeSize, .height = kCircleGaugeSize,
                     .draw = &DrawCircleBack});
  sprites.push_back({.name = "Gauge_CircleFill", .width = kCircleGaugeSize, .height = kCircleGaugeSize,
                     .tinted = true, .draw = &DrawCircleFill});
  sprites.push_back({.name = "Gauge_BarBack", .width = 480, .height = 40, .draw = &DrawBarBack});
  sprites.push_back({.name = "Gauge_BarFill", .width = 480, .height = 40, .pivot = {0.0f, 0.5f},
                     .tinted = true, .draw = &DrawBarFill});
  sprites.push_back({.name = "Gauge_StaminaBack", .width = 300, .height = 32, .draw = &DrawStaminaBack});
  sprites.push_back({.name = "Gauge_StaminaFill", .width = 300, .height = 32, .pivot = {0.0f, 0.5f},
                     .tinted = true, .draw = &DrawStaminaFill});
  sprites.push_back({.name = "Gauge_StaminaIcon", .width = 56, .height = 56, .draw = &DrawStaminaIcon});
  sprites.push_back({.name = "UI_ChallengeScore", .width = 440, .height = 120, .draw = &DrawChallengePanel});
  sprites.push_back({.name = "StageBG_Tile", .width = 256, .height = 256, .tinted = true,
                     .draw = &DrawStageTile});
}

}  // namespace rw
