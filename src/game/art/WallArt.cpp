// The wall ring's art: the tile, the decay mark, the bomb's three parts, explosions, splash, impact ring.
#include "game/art/WallArt.h"

#include <algorithm>
#include <cmath>

#include "engine/FloatMath.h"
#include "game/art/ArtPen.h"
#include "game/art/Palette.h"

namespace rw {

namespace {
constexpr double kPi = 3.14159265358979323846;

Color Grey(float v, float a = 1) { return {v, v, v, a}; }
}  // namespace

void WallArt::DrawCell(cairo_t* cr, int) {
  // A rounded tile seen from above, drawn in greys: the renderer's health colour tints it.
  const ArtPen pen(cr);
  const double s = 112, inset = 5, radius = 24;
  // Bevel: the tile's lower lip, darker, peeking out under the face.
  pen.RoundRect(inset, inset + 4, s - 2 * inset, s - 2 * inset - 2, radius);
  pen.Source(Grey(0.72f));
  cairo_fill_preserve(cr);
  pen.Outline(Grey(0.5f), ArtPen::kOutline);
  // Face with a gentle top-left light.
  pen.RoundRect(inset, inset, s - 2 * inset, s - 2 * inset - 6, radius);
  cairo_pattern_t* face = cairo_pattern_create_linear(0, inset, 0, s - inset);
  cairo_pattern_add_color_stop_rgb(face, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(face, 1, 0.86, 0.86, 0.86);
  cairo_set_source(cr, face);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(face);
  pen.Outline(Grey(0.5f), ArtPen::kOutline);
  // Gloss and two grout dots, so the tile reads as glazed ceramic.
  pen.RoundRect(inset + 12, inset + 9, s * 0.45, 10, 5);
  pen.Source(Palette::kWhite, 0.9);
  cairo_fill(cr);
  pen.Circle(inset + 14, s - inset - 24, 4);
  pen.Circle(s - inset - 16, s - inset - 26, 3);
  pen.Source(Grey(0.78f));
  cairo_fill(cr);
}

void WallArt::DrawDecay(cairo_t* cr, int frame) {
  // The grime on a decaying tile: a purple goo splat with cracks under it and a bubble that pops.
  const ArtPen pen(cr);
  const double c = 40, wobble = frame == 0 ? 0 : 1.5;
  cairo_new_path(cr);
  const int n = 9;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n + 0.2;
    const double r = 20 + 9 * ArtPen::Scatter(i + 31) + (i % 2 ? wobble : -wobble);
    pen.Circle(c + FloatMath::Cos(a) * r * 0.8, c + FloatMath::Sin(a) * r * 0.8, 7 + 5 * ArtPen::Scatter(i + 3));
  }
  pen.Circle(c, c, 22 + wobble);
  // Drips.
  pen.RoundRect(c - 14, c + 10, 9, 22 + wobble * 2, 4.5);
  pen.RoundRect(c + 8, c + 12, 8, 15 - wobble, 4);
  pen.FillRimmed(Palette::kDecay, c, c, 30, 3);
  // Cracks.
  cairo_new_path(cr);
  cairo_move_to(cr, c - 12, c - 10);
  cairo_line_to(cr, c - 2, c - 2);
  cairo_line_to(cr, c - 6, c + 8);
  cairo_move_to(cr, c - 2, c - 2);
  cairo_line_to(cr, c + 12, c - 6);
  cairo_line_to(cr, c + 16, c - 14);
  pen.Outline(Palette::Shade(Palette::kDecay, 0.6f), 3.5);
  pen.Glint(c - 10, c - 14, 6, 3.5, 0.55);
  pen.Bubble(c + 14, c + 2, frame == 0 ? 5 : 6.5, Palette::Tint(Palette::kDecay, 0.4f));
}

void WallArt::DrawBombBody(cairo_t* cr, int) {
  // A round, grumpy little bomb; it grows and pulses at run time.
  const ArtPen pen(cr);
  const double c = 34, r = 24;
  pen.Circle(c, c + 3, r);
  pen.FillOutlined(Palette::kBombBody, c, c + 3, r);
  // The cap the fuse comes out of.
  pen.RoundRect(c - 9, c - r - 5, 18, 12, 4);
  pen.FillOutlined(Palette::kGreyMid, c, c - r, 10, 3);
  pen.Glint(c - 9, c - 8, 7, 4.5, 0.6);
  pen.Eye(c - 7, c + 5, 5.5, 0.3, -0.4);
  pen.Eye(c + 8, c + 5, 5.5, 0.3, -0.4);
  cairo_new_path(cr);
  cairo_move_to(cr, c - 12, c - 4);
  cairo_line_to(cr, c - 3, c - 1);
  cairo_move_to(cr, c + 13, c - 4);
  cairo_line_to(cr, c + 4, c - 1);
  pen.Outline(Palette::kWhite, 2.5);
}

void WallArt::DrawBombLead(cairo_t* cr, int) {
  // The fuse: a short curled rope standing up from the cap, its foot at the bottom of the cell.
  const ArtPen pen(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 12, 36);
  cairo_curve_to(cr, 12, 26, 19, 22, 16, 14);
  cairo_curve_to(cr, 13, 10, 10, 8, 12, 6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  pen.Outline(Palette::OutlineOf(Palette::kFuse), 8);
  cairo_move_to(cr, 12, 36);
  cairo_curve_to(cr, 12, 26, 19, 22, 16, 14);
  cairo_curve_to(cr, 13, 10, 10, 8, 12, 6);
  pen.Outline(Palette::kFuse, 4.5);
  // Rope twists.
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, 10 + i * 1.5, 33 - i * 9);
    cairo_line_to(cr, 15 + i * 1.5, 30 - i * 9);
  }
  pen.Outline(Palette::Shade(Palette::kFuse, 0.3f), 1.5);
}

void WallArt::DrawBombFire(cairo_t* cr, int frame) {
  // The spark on the fuse, flickering over three frames.
  const ArtPen pen(cr);
  const double c = 20;
  const double grow[] = {1.0, 0.82, 0.92};
  const double g = grow[frame % 3];
  pen.SoftDot(c, c, 19 * g, Palette::Alpha(Palette::kFire, 0.8f));
  pen.Star(c, c, 8, 15 * g, 7 * g, frame * 0.35, 0.3);
  pen.Source(Palette::kFire);
  cairo_fill(cr);
  pen.Star(c, c, 4, 10 * g, 4 * g, frame * 0.6 + 0.4, 0.2);
  pen.Source(Palette::kFireCore);
  cairo_fill(cr);
  pen.Circle(c, c, 3.5 * g);
  pen.Source(Palette::kWhite);
  cairo_fill(cr);
}

void WallArt::DrawExplosion(cairo_t* cr, int frame) {
  // Flash, fireball, puffy cloud, then smoke rings that thin out.
  const ArtPen pen(cr);
  const double c = 80;
  const double t = double(frame) / (kExplosionFrames - 1);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
  if (frame == 0) {
    pen.SoftDot(c, c, 46, Palette::Alpha(Palette::kFireCore, 1));
    pen.Star(c, c, 8, 44, 14, 0.2, 0.15);
    pen.Source(Palette::kWhite, 0.95);
    cairo_fill(cr);
    return;
  }
  if (frame <= 4) {
    // Fireball: a cloud whose colour cools from yellow to orange, with a hot core.
    const double r = 30 + 8 * frame;
    const Color body = Color::Lerp(Palette::kFireCore, Palette::kFire, float((frame - 1) / 3.0));
    pen.RimmedCloud(c, c, r, 8, 0.42, frame * 0.4, body, 3.5);
    if (frame <= 3) {
      pen.Cloud(c, c + 2, r * 0.55, 6, 0.45, frame * 0.7);
      pen.Source(Palette::kFireCore, 0.9);
      cairo_fill(cr);
    } else {
      pen.Cloud(c, c, r * 0.6, 6, 0.45, 1.1);
      pen.Source(Palette::kSmoke, 0.9);
      cairo_fill(cr);
    }
    // Sparks flung out.
    for (int i = 0; i < 6; ++i) {
      const double a = 2 * kPi * i / 6 + 0.5;
      const double d = r + 8 + 4 * frame;
      if (d < 74) pen.Twinkle(c + FloatMath::Cos(a) * d, c + FloatMath::Sin(a) * d, 7, Palette::kFireCore);
    }
    return;
  }
  // Smoke: puffs drifting outward and fading.
  // Drawn opaque in a group and faded as a whole, so overlapping puffs show no seams.
  const double fade = 1 - (t - 5.0 / 7) * 2.2;
  pen.BeginLayer(0, 0, 160, 160);
  for (int i = 0; i < 7; ++i) {
    const double a = 2 * kPi * i / 7 + 0.3;
    const double d = 30 + 12 * (frame - 4);
    const double r = std::max(7.0, 22.0 - 4 * (frame - 4));
    pen.RimmedCloud(c + FloatMath::Cos(a) * d, c + FloatMath::Sin(a) * d, r, 4, 0.5, a, Palette::Tint(Palette::kSmoke, 0.3f), 2.5);
  }
  pen.EndLayer(fade);
}

namespace {

// A liquid drop stretched from (x0, y0) to a round head of radius r at (x1, y1).
void Teardrop(cairo_t* cr, double x0, double y0, double x1, double y1, double r) {
  const double len = FloatMath::Hypot(x1 - x0, y1 - y0);
  cairo_save(cr);
  cairo_translate(cr, x1, y1);
  cairo_rotate(cr, FloatMath::Atan2(y1 - y0, x1 - x0) - kPi / 2);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 0, -len);
  cairo_curve_to(cr, r * 0.3, -len * 0.5, r, -r * 1.2, r, 0);
  cairo_arc(cr, 0, 0, r, 0, kPi);
  cairo_curve_to(cr, -r, -r * 1.2, -r * 0.3, -len * 0.5, 0, -len);
  cairo_close_path(cr);
  cairo_restore(cr);
}

}  // namespace

void WallArt::DrawSplash(cairo_t* cr, int frame) {
  // Goo bursting up from the point of impact (bottom centre): a crown of drops that fly apart and
  // shrink, drawn as one shape (rim stroked under the fill) in a layer that fades. White, for the
  // stage tint.
  const ArtPen pen(cr);
  const double cx = 64, base = 112;
  const double fade = frame < 3 ? 1.0 : 1.0 - (frame - 2) * 0.2;
  pen.BeginLayer(0, 0, 128, 128);
  if (frame < 4) {
    pen.Ellipse(cx, base, 36 - frame * 5, 10 - frame * 1.5);
  }
  for (int i = 0; i < 5; ++i) {
    const double a = -kPi / 2 + (i - 2) * 0.45;
    const double reach = (frame < 3 ? 26 + 18 * frame : 64 + 6 * (frame - 3)) * (i == 2 ? 1.1 : 0.9);
    const double fall = frame < 3 ? 0 : 3.0 * (frame - 2) * (frame - 2);
    const double x = cx + FloatMath::Cos(a) * reach, y = base + FloatMath::Sin(a) * reach + fall;
    const double r = (i == 2 ? 8 : 6.5) - frame * 0.7;
    if (frame < 3) {
      Teardrop(cr, cx + (i - 2) * 6, base - 2, x, y, r);
    } else {
      Teardrop(cr, x - FloatMath::Cos(a) * r * 2.5, y - FloatMath::Sin(a) * r * 2.5, x, y, r);
    }
  }
  pen.Source(Grey(0.6f));
  cairo_set_line_width(cr, 6);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  pen.Source(Palette::kWhite);
  cairo_fill(cr);
  pen.EndLayer(fade);
}

void WallArt::DrawImpactRing(cairo_t* cr, int) {
  // A crisp ring with a soft halo, white; the blue virus colours, grows and fades it on the wall.
  const ArtPen pen(cr);
  pen.Circle(64, 64, 50);
  pen.Outline(Grey(1, 0.35f), 18);
  pen.Circle(64, 64, 50);
  pen.Outline(Grey(1), 7);
  pen.Circle(64, 64, 36);
  pen.Outline(Grey(1, 0.6f), 3);
}

void WallArt::Register(std::vector<ArtSprite>& sprites) {
  sprites.push_back({.name = "WallCell", .width = 112, .height = 112, .tinted = true, .draw = &DrawCell});
  sprites.push_back({.name = "Wall_Decay", .width = 80, .height = 80, .frameCount = 2, .frameSeconds = 0.3f,
                     .loops = true, .draw = &DrawDecay});
  sprites.push_back({.name = "Bomb_Body", .width = 68, .height = 64, .pivot = {0.5f, 0.42f},
                     .draw = &DrawBombBody});
  sprites.push_back({.name = "Bomb_Lead", .width = 24, .height = 40, .pivot = {0.5f, 0.0f},
                     .draw = &DrawBombLead});
  sprites.push_back({.name = "Bomb_Fire", .width = 40, .height = 40, .frameCount = 3, .frameSeconds = 0.07f,
                     .loops = true, .draw = &DrawBombFire});
  sprites.push_back({.name = "Explosion", .width = 160, .height = 160, .frameCount = kExplosionFrames,
                     .frameSeconds = 0.06f, .draw = &DrawExplosion});
  sprites.push_back({.name = "Wall_Splash", .width = 128, .height = 128, .frameCount = kSplashFrames,
                     .frameSeconds = 0.05f, .pivot = {0.5f, 0.125f}, .tinted = true, .draw = &DrawSplash});
  sprites.push_back({.name = "Impact_Ring", .width = 128, .height = 128, .tinted = true,
                     .draw = &DrawImpactRing});
}

}  // namespace rw
