// The flush's art: the item that sticks to the ring, the water sweep's body and its foaming front.
// The water sweeps towards negative x, stretching from its right edge, so it is drawn with its front
// on the left and only horizontal detail (which survives the stretch).
#include "game/art/FlushArt.h"

#include <cmath>

#include "engine/FloatMath.h"
#include "game/art/ArtPen.h"
#include "game/art/Palette.h"

namespace rw {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void FlushArt::DrawItem(cairo_t* cr, int frame) {
  // A big bubble holding a drop with a wave: catch it to flush the arena.
  const ArtPen pen(cr);
  const double c = 48;
  pen.SoftDot(c, c, 46, Palette::Alpha(Palette::kWaterLight, 0.55f));
  pen.Circle(c, c, 36);
  pen.FillShaded(Palette::Tint(Palette::kWaterLight, 0.55f), c, c, 36);
  pen.Outline(Palette::kWaterDeep);
  // The drop.
  cairo_new_path(cr);
  cairo_move_to(cr, c, c - 24);
  cairo_curve_to(cr, c + 4, c - 14, c + 18, c - 4, c + 18, c + 8);
  cairo_arc(cr, c, c + 8, 18, 0, kPi);
  cairo_curve_to(cr, c - 18, c - 4, c - 4, c - 14, c, c - 24);
  cairo_close_path(cr);
  pen.FillOutlined(Palette::kWater, c, c + 6, 18, 3.5);
  // A white wave across it.
  cairo_new_path(cr);
  cairo_move_to(cr, c - 12, c + 10);
  cairo_curve_to(cr, c - 6, c + 4, c - 2, c + 16, c + 4, c + 10);
  cairo_curve_to(cr, c + 8, c + 6, c + 10, c + 10, c + 12, c + 8);
  pen.Outline(Palette::kWhite, 3.5);
  pen.Glint(c - 7, c - 2, 3, 5, 0.8);
  // Rim gloss and sparkles that trade places between the frames.
  cairo_new_path(cr);
  cairo_arc(cr, c, c, 29, 1.1 * kPi, 1.4 * kPi);
  pen.Outline(Palette::kWhite, 5);
  const bool swap = frame % 2 == 1;
  pen.Twinkle(swap ? c + 27 : c + 30, swap ? c - 30 : c - 24, swap ? 9 : 6, Palette::kWhite);
  pen.Twinkle(swap ? c - 30 : c - 26, swap ? c + 24 : c + 30, swap ? 5 : 8, Palette::kSparkle);
}

void FlushArt::DrawWater(cairo_t* cr, int) {
  // The sweep's body: bright water, strongest at its front (left), its top and bottom edges soft.
  const ArtPen pen(cr);
  const double w = 256, h = 512;
  pen.BeginLayer(0, 0, w, h);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, w, 0);
  const Color front = Palette::kWater, back = Palette::kWaterLight;
  cairo_pattern_add_color_stop_rgba(body, 0, front.r, front.g, front.b, 0.92);
  cairo_pattern_add_color_stop_rgba(body, 1, back.r, back.g, back.b, 0.7);
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  // Streaks of foam running along the flow.
  for (int i = 0; i < 16; ++i) {
    const double y = 20 + i * 30 + 10 * ArtPen::Scatter(i);
    const double x0 = 12 + 90 * ArtPen::Scatter(i + 40), len = 60 + 120 * ArtPen::Scatter(i + 80);
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, std::fmin(x0 + len, w - 8), y);
    pen.Outline(Palette::Alpha(Palette::kFoam, float(0.35 + 0.35 * ArtPen::Scatter(i + 3))),
                4 + 4 * ArtPen::Scatter(i + 9));
  }
  // Soft top and bottom edges.
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_pattern_t* edges = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgba(edges, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(edges, 0.06, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(edges, 0.94, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(edges, 1, 0, 0, 0, 1);
  cairo_set_source(cr, edges);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(edges);
  pen.EndLayer();
}

void FlushArt::DrawSplash(cairo_t* cr, int frame) {
  // The foaming front of the sweep: a rolling column of foam with spray flying ahead of it.
  const ArtPen pen(cr);
  const double h = 512;
  constexpr int kFoam = 15;
  const Color foam = Palette::kFoam, rim = Palette::kWaterLight;
  // Three passes over the same puffs, flat: the rim, the water-tinted back, the white breaking front.
  const Color back = Palette::Tint(Palette::kWaterLight, 0.3f);
  const struct {
    double grow, shift;
    Color colour;
  } passes[] = {{4, 0, rim}, {0, 0, back}, {-3, -5, foam}};
  for (const auto& pass : passes) {
    for (int i = 0; i < kFoam; ++i) {
      const double y = 32 + i * (h - 64) / (kFoam - 1);
      const double wobble = FloatMath::Sin(i * 1.7 + frame * 2.1);
      const double x = 112 + 8 * wobble, r = 17 + 6 * ArtPen::Scatter(i + frame * 17);
      pen.Circle(x + pass.shift, y, r + pass.grow);
    }
    pen.Source(pass.colour);
    cairo_fill(cr);
  }
  // Spray droplets, further out on each frame.
  for (int i = 0; i < 12; ++i) {
    const double y = 30 + i * 40 + 12 * ArtPen::Scatter(i + 5);
    const double x = 78 - (14 + 22 * ArtPen::Scatter(i + 21)) * (0.6 + 0.4 * frame) * 1.1;
    const double r = 4 + 5 * ArtPen::Scatter(i + 2 + frame);
    pen.Circle(x, y, r);
  }
  pen.Source(foam);
  cairo_fill_preserve(cr);
  pen.Outline(Palette::kWater, 2.5);
  pen.Twinkle(40 - frame * 6, 120 + frame * 90, 9, Palette::kWhite);
}

void FlushArt::Register(std::vector<ArtSprite>& sprites) {
  sprites.push_back({.name = "FlushItem", .width = 96, .height = 96, .frameCount = kItemFrames,
                     .frameSeconds = 0.3f, .loops = true, .draw = &DrawItem});
  sprites.push_back({.name = "FlushWater", .width = 256, .height = 512, .pivot = {1.0f, 0.5f},
                     .draw = &DrawWater});
  sprites.push_back({.name = "FlushWater_Splash", .width = 160, .height = 512, .frameCount = kSplashFrames,
                     .frameSeconds = 0.08f, .loops = true, .pivot = {0.7f, 0.5f}, .draw = &DrawSplash});
}

}  // namespace rw
