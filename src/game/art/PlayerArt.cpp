// The runner's art: the little cleaner running and fallen, its dash after-image and trail, and the
// bubble burst of a catch. The body is near-white so the infection tint turns it plainly yellow.
#include "game/art/PlayerArt.h"

#include <cmath>

#include "engine/FloatMath.h"
#include "game/art/ArtPen.h"
#include "game/art/Palette.h"

namespace rw {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kC = 48;
constexpr double kBodyR = 29;
// A slate outline rather than the grey a white body would get: it stays crisp under the yellow tint.
constexpr Color kBodyOutline = Palette::kInkSoft;

void Foot(const ArtPen& pen, double x, double y) {
  pen.Ellipse(x, y, 9, 6);
  pen.FillOutlined(Palette::kPlayerBand, x, y, 8, 3.5);
}

// The headband across the brow (clipped to the body) and its knot's tails fluttering behind.
void Headband(const ArtPen& pen, double cy, double flutter) {
  cairo_t* cr = pen.Cr();
  const Color band = Palette::kPlayerBand;
  for (int i = 0; i < 2; ++i) {
    const double dy = i == 0 ? -6 : 4;
    cairo_new_path(cr);
    cairo_move_to(cr, kC + kBodyR - 6, cy - 12);
    cairo_curve_to(cr, kC + kBodyR + 6, cy - 16 + dy, kC + kBodyR + 8, cy - 12 + dy + flutter,
                   kC + kBodyR + 11, cy - 10 + dy * 1.5 + flutter);
    pen.Outline(Palette::OutlineOf(band), 9);
    cairo_move_to(cr, kC + kBodyR - 6, cy - 12);
    cairo_curve_to(cr, kC + kBodyR + 6, cy - 16 + dy, kC + kBodyR + 8, cy - 12 + dy + flutter,
                   kC + kBodyR + 11, cy - 10 + dy * 1.5 + flutter);
    pen.Outline(band, 4.5);
  }
  cairo_save(cr);
  pen.Circle(kC, cy, kBodyR);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, kC - kBodyR - 2, cy - 14);
  cairo_curve_to(cr, kC - 10, cy - 20, kC + 10, cy - 20, kC + kBodyR + 2, cy - 14);
  cairo_line_to(cr, kC + kBodyR + 2, cy - 5);
  cairo_curve_to(cr, kC + 10, cy - 11, kC - 10, cy - 11, kC - kBodyR - 2, cy - 5);
  cairo_close_path(cr);
  pen.FillOutlined(band, kC, cy - 12, 20, 3);
  cairo_restore(cr);
  pen.Circle(kC + kBodyR - 5, cy - 11, 5);
  pen.FillOutlined(band, kC + kBodyR - 5, cy - 11, 5, 3);
}

// The body and face; `bob` lifts the whole body.
void Body(const ArtPen& pen, double cy, bool happy) {
  cairo_t* cr = pen.Cr();
  pen.Circle(kC, cy, kBodyR);
  pen.FillShaded(Palette::kPlayerBody, kC, cy, kBodyR);
  pen.Outline(kBodyOutline);
  pen.Glint(kC - 14, cy - 17, 6, 3.5, 0.9);
  pen.Eye(kC - 10, cy + 2, 7.5, 0.15, 0);
  pen.Eye(kC + 10, cy + 2, 7.5, 0.15, 0);
  pen.Cheeks(kC, cy + 12, 18, 4.5);
  if (!happy) return;
  // An open smile with a little tongue.
  cairo_new_path(cr);
  cairo_move_to(cr, kC - 7, cy + 12);
  cairo_curve_to(cr, kC - 4, cy + 20, kC + 4, cy + 20, kC + 7, cy + 12);
  cairo_close_path(cr);
  pen.Source(Palette::kInk);
  cairo_fill_preserve(cr);
  pen.Outline(Palette::kInk, 2.5);
  pen.Ellipse(kC, cy + 16.5, 3.5, 2);
  pen.Source(Palette::kCheek);
  cairo_fill(cr);
}

}  // namespace

void PlayerArt::DrawMove(cairo_t* cr, int frame) {
  // A bouncy trot: frames 0 and 2 are mid-stride (body up), 1 and 3 put a foot down.
  const ArtPen pen(cr);
  const bool planted = frame % 2 == 1;
  const double cy = planted ? 51 : 47;
  const double lift = frame == 0 ? 1 : (frame == 2 ? -1 : 0);
  Foot(pen, kC - 12 - 3 * lift, 84 - (lift > 0 ? 5 : 0));
  Foot(pen, kC + 12 + 3 * lift, 84 - (lift < 0 ? 5 : 0));
  Body(pen, cy, true);
  Headband(pen, cy, frame % 2 == 0 ? -2 : 2);
  // A soap bubble bobbing on a tuft, the cleaner's antenna.
  cairo_new_path(cr);
  cairo_move_to(cr, kC - 6, cy - kBodyR + 1);
  cairo_curve_to(cr, kC - 8, cy - kBodyR - 4, kC - 11, cy - kBodyR - 5, kC - 13, cy - kBodyR - 6 + lift);
  pen.Outline(kBodyOutline, 3);
  pen.Bubble(kC - 15, cy - kBodyR - 9 + lift, 5.5, Palette::kWater);
}

void PlayerArt::DrawDown(cairo_t* cr, int frame) {
  // Knocked flat: squashed, spiral eyes, stars circling.
  const ArtPen pen(cr);
  const double cy = 60;
  Foot(pen, kC - 20, 84);
  Foot(pen, kC + 20, 84);
  cairo_save(cr);
  cairo_translate(cr, kC, 84);
  cairo_scale(cr, 1.15, 0.78);
  cairo_translate(cr, -kC, -84);
  pen.Circle(kC, cy, kBodyR);
  pen.FillShaded(Palette::kPlayerBody, kC, cy, kBodyR);
  pen.Outline(kBodyOutline);
  pen.Glint(kC - 14, cy - 17, 6, 3.5, 0.9);
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_path(cr);
    const double ex = kC + side * 10, ey = cy + 2;
    for (int i = 0; i <= 20; ++i) {
      const double a = i * 0.6 + frame * 1.5, r = 1 + i * 0.33;
      cairo_line_to(cr, ex + FloatMath::Cos(a) * r, ey + FloatMath::Sin(a) * r);
    }
    pen.Outline(Palette::kInk, 2.5);
  }
  pen.Ellipse(kC, cy + 15, 5, 3.5);
  pen.Source(Palette::kInk);
  cairo_fill(cr);
  cairo_restore(cr);
  Headband(pen, cy + 6, 6);
  for (int i = 0; i < 3; ++i) {
    const double a = 2 * kPi * i / 3 + frame * kPi / 3;
    pen.Twinkle(kC + FloatMath::Cos(a) * 26, 22 + FloatMath::Sin(a) * 8, 7, Palette::kSparkle);
  }
}

void PlayerArt::DrawDash(cairo_t* cr, int frame) {
  // The after-image left behind while dashing: a watery silhouette of the runner (body and band)
  // with speed lines behind it, thinning and fading out.
  const ArtPen pen(cr);
  const double fade = 0.75 - 0.17 * frame, cy = 49, r = kBodyR - frame * 1.5;
  pen.BeginLayer(0, 0, 96, 96);
  pen.Circle(kC + 4, cy, r);
  pen.Source(Palette::kWaterLight);
  cairo_fill(cr);
  cairo_save(cr);
  pen.Circle(kC + 4, cy, r);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, cy - 16, 96, 9);
  pen.Source(Palette::Tint(Palette::kPlayerBand, 0.35f));
  cairo_fill(cr);
  cairo_restore(cr);
  pen.Circle(kC + 10, cy - 8, r * 0.45);
  pen.Source(Palette::kFoam, 0.8);
  cairo_fill(cr);
  cairo_new_path(cr);
  for (int i = 0; i < 3; ++i) {
    const double y = cy - 12 + i * 12, len = 24 - i * 5 - frame * 3;
    cairo_move_to(cr, kC + 4 - r - 4, y);
    cairo_line_to(cr, kC + 4 - r - 4 - len, y);
  }
  pen.Outline(Palette::kWater, 4);
  pen.EndLayer(fade);
}

void PlayerArt::DrawTrail(cairo_t* cr, int) {
  const ArtPen pen(cr);
  pen.SoftDot(24, 24, 23, Palette::Alpha(Palette::kWaterLight, 0.9f));
  pen.Circle(24, 24, 8);
  pen.Source(Palette::kFoam, 0.9);
  cairo_fill(cr);
}

void PlayerArt::DrawCatch(cairo_t* cr, int frame) {
  // A catch: a bright pop, then bubbles bursting outwards that pop into sparkles.
  const ArtPen pen(cr);
  const double c = 64;
  if (frame == 0) {
    pen.SoftDot(c, c, 40, Palette::Alpha(Palette::kWaterLight, 0.9f));
    pen.Star(c, c, 8, 34, 14, 0.2, 0.35);
    pen.Source(Palette::kWhite);
    cairo_fill(cr);
    return;
  }
  constexpr int kBubbles = 8;
  for (int i = 0; i < kBubbles; ++i) {
    const double a = 2 * kPi * i / kBubbles + 0.3 * ArtPen::Scatter(i);
    const double speed = 0.75 + 0.5 * ArtPen::Scatter(i + 11);
    const double r = (5 + 6 * ArtPen::Scatter(i + 5)) * (frame >= 4 ? 0.7 : 1);
    const double d = std::fmin((14 + 9 * frame) * (0.8 + 0.2 * speed), c - r - 6);
    const double x = c + FloatMath::Cos(a) * d, y = c + FloatMath::Sin(a) * d;
    if (frame < 5 || i % 2 == 0) {
      pen.Bubble(x, y, r, Palette::kWater);
    } else {
      pen.Twinkle(x, y, r + 2, Palette::kWhite);
    }
  }
  if (frame <= 2) {
    pen.Circle(c, c, 16 + frame * 12);
    pen.Outline(Palette::Alpha(Palette::kWhite, float(0.9 - frame * 0.3)), 5 - frame);
  }
}

void PlayerArt::Register(std::vector<ArtSprite>& sprites) {
  sprites.push_back({.name = "Player_Move", .width = 96, .height = 96, .frameCount = kMoveFrames,
                     .frameSeconds = 0.1f, .loops = true, .draw = &DrawMove});
  sprites.push_back({.name = "Player_Down", .width = 96, .height = 96, .frameCount = kDownFrames,
                     .frameSeconds = 0.25f, .loops = true, .draw = &DrawDown});
  sprites.push_back({.name = "Player_Dash", .width = 96, .height = 96, .frameCount = kDashFrames,
                     .frameSeconds = 0.06f, .draw = &DrawDash});
  sprites.push_back({.name = "Player_Trail", .width = 48, .height = 48, .draw = &DrawTrail});
  sprites.push_back({.name = "Catch_Bubbles", .width = 128, .height = 128, .frameCount = kCatchFrames,
                     .frameSeconds = 0.05f, .draw = &DrawCatch});
}

}  // namespace rw
