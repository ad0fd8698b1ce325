// The title screen's art: the logo, the ring backdrop, the touch particles and the plain UI shapes.
#include "game/art/TitleArt.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/FloatMath.h"
#include "game/art/ArtPen.h"
#include "game/art/Palette.h"

namespace rw {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The logo's letters are strokes in a 1-unit-tall box, y up, baseline at 0: thick round strokes make
// them bubbly without depending on an installed font.
constexpr double kStroke = 0.27;
constexpr double kGap = 0.44;

// An elliptic arc from a0 to a1 degrees (either direction), joined to the current point.
void Arc(cairo_t* cr, double cx, double cy, double rx, double ry, double a0, double a1) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  if (a1 >= a0) {
    cairo_arc(cr, 0, 0, 1, a0 * kPi / 180, a1 * kPi / 180);
  } else {
    cairo_arc_negative(cr, 0, 0, 1, a0 * kPi / 180, a1 * kPi / 180);
  }
  cairo_restore(cr);
}

double LetterWidth(char c) {
  switch (c) {
    case 'R': return 0.6;
    case 'N': case 'S': return 0.62;
    case 'G': return 0.8;
    case 'W': return 0.95;
    case 'A': return 0.78;
    case 'H': return 0.64;
    default: return 0;
  }
}

// Starts a new stroke through the points.
void Polyline(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
  bool first = true;
  for (auto [x, y] : points) {
    if (first) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
    first = false;
  }
}

// Adds the letter's centre lines to the path, in a box LetterWidth(c) wide.
void LetterPath(cairo_t* cr, char c) {
  switch (c) {
    case 'R':
      Polyline(cr, {{0, 0}, {0, 1}, {0.3, 1}});
      Arc(cr, 0.3, 0.755, 0.25, 0.245, 90, -90);
      cairo_line_to(cr, 0, 0.51);
      Polyline(cr, {{0.24, 0.51}, {0.6, 0}});
      return;
    case 'I': Polyline(cr, {{0, 0}, {0, 1}}); return;
    case 'N': Polyline(cr, {{0, 0}, {0, 1}, {0.62, 0}, {0.62, 1}}); return;
    case 'G':
      cairo_move_to(cr, 0.39 + 0.39 * FloatMath::Cos(38 * kPi / 180), 0.5 + 0.5 * FloatMath::Sin(38 * kPi / 180));
      Arc(cr, 0.39, 0.5, 0.39, 0.5, 38, 352);
      cairo_line_to(cr, 0.43, 0.43);
      return;
    case 'W': Polyline(cr, {{0, 1}, {0.22, 0}, {0.475, 0.64}, {0.73, 0}, {0.95, 1}}); return;
    case 'A':
      Polyline(cr, {{0, 0}, {0.39, 1}, {0.78, 0}});
      Polyline(cr, {{0.17, 0.34}, {0.61, 0.34}});
      return;
    case 'S':
      cairo_move_to(cr, 0.31 + 0.29 * FloatMath::Cos(28 * kPi / 180), 0.75 + 0.25 * FloatMath::Sin(28 * kPi / 180));
      Arc(cr, 0.31, 0.75, 0.29, 0.25, 28, 270);
      Arc(cr, 0.31, 0.25, 0.31, 0.25, 90, -155);
      return;
    case 'H':
      Polyline(cr, {{0, 0}, {0, 1}});
      Polyline(cr, {{0.64, 0}, {0.64, 1}});
      Polyline(cr, {{0, 0.5}, {0.64, 0.5}});
      return;
    default:
      return;
  }
}

double WordWidth(const char* word) {
  double w = 0;
  for (const char* c = word; *c; ++c) w += LetterWidth(*c) + (c[1] ? kGap : 0);
  return w;
}

// Each letter sits a little askew, like bubbles bobbing on water.
struct LetterPose {
  double tilt, rise;
};
constexpr LetterPose kPoses[] = {{-5, 0.03}, {3, -0.02}, {-2, 0.04}, {5, 0.0}};

// Strokes every letter of `word` with the current source, centred at cx on the baseline y. The letters
// are laid into one path, each under its own pose, and stroked at once.
void StrokeWord(cairo_t* cr, const char* word, double cx, double baseline, double height, double extra,
                double dx = 0, double dy = 0) {
  double u = -WordWidth(word) / 2;
  int i = 0;
  cairo_new_path(cr);
  for (const char* c = word; *c; ++c, ++i) {
    const double w = LetterWidth(*c);
    const LetterPose pose = kPoses[i % 4];
    cairo_save(cr);
    cairo_translate(cr, cx + (u + w / 2) * height + dx, baseline - (0.5 + pose.rise) * height + dy);
    cairo_rotate(cr, pose.tilt * kPi / 180);
    cairo_scale(cr, height, -height);
    cairo_translate(cr, -w / 2, -0.5);
    LetterPath(cr, *c);
    cairo_restore(cr);
    u += w + kGap;
  }
  cairo_set_line_width(cr, (kStroke + extra) * height);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// The water inside the letters: a light body, a wavy water line, and a gloss stripe on top.
void WordBody(cairo_t* cr, const char* word, double cx, double baseline, double height) {
  const ArtPen pen(cr);
  // A layer no larger than the word: the highlights below are painted only onto the letters (ATOP).
  const double halfWidth = (WordWidth(word) / 2 + kStroke) * height;
  pen.BeginLayer(cx - halfWidth, baseline - height * 1.25, halfWidth * 2, height * 1.5);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, baseline - height * 1.15, 0, baseline + height * 0.1);
  const Color top = Palette::kWaterLight, mid = Palette::kWater, bottom = Palette::kWaterDeep;
  cairo_pattern_add_color_stop_rgb(fill, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(fill, 0.55, mid.r, mid.g, mid.b);
  cairo_pattern_add_color_stop_rgb(fill, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, fill);
  StrokeWord(cr, word, cx, baseline, height, 0);
  cairo_pattern_destroy(fill);

  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  // Water line: the lower part of every letter is a deeper, wavy fill.
  const double level = baseline - height * 0.42, amp = height * 0.045;
  const double left = cx - 600, right = cx + 600;
  cairo_new_path(cr);
  cairo_move_to(cr, left, level);
  for (double x = left; x <= right; x += 8) cairo_line_to(cr, x, level + amp * FloatMath::Sin((x - left) / height * 5.2));
  cairo_line_to(cr, right, baseline + height);
  cairo_line_to(cr, left, baseline + height);
  cairo_close_path(cr);
  pen.Source(Palette::kWaterDeep, 0.45);
  cairo_fill(cr);
  // Foam on the water line.
  cairo_new_path(cr);
  for (double x = left; x <= right; x += 8) cairo_line_to(cr, x, level + amp * FloatMath::Sin((x - left) / height * 5.2));
  pen.Source(Palette::kFoam, 0.8);
  cairo_set_line_width(cr, height * 0.035);
  cairo_stroke(cr);
  // Gloss: a thin white stroke shifted up and left, only above the water; it stays well inside the
  // letters, so it needs no masking (and ATOP strokes are slow).
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_save(cr);
  cairo_rectangle(cr, left, baseline - height * 1.3, right - left, height * 1.3 - (baseline - level) - amp * 2);
  cairo_clip(cr);
  pen.Source(Palette::kWhite, 0.75);
  StrokeWord(cr, word, cx, baseline, height, -kStroke * 0.8, -height * 0.05, -height * 0.055);
  cairo_restore(cr);
  pen.EndLayer();
}

void DrawWord(cairo_t* cr, const char* word, double cx, double baseline, double height) {
  const ArtPen pen(cr);
  pen.Source(Palette::kShadow);
  StrokeWord(cr, word, cx, baseline, height, 0.17, 0, height * 0.07);
  pen.Source(Palette::kInk);
  StrokeWord(cr, word, cx, baseline, height, 0.17);
  pen.Source(Palette::kWhite);
  StrokeWord(cr, word, cx, baseline, height, 0.09);
  WordBody(cr, word, cx, baseline, height);
}

// One rounded tile of a ring seen at a slant; depth 0 is the far side, 1 the near side.
void RingTile(const ArtPen& pen, double x, double y, double angle, double size, double depth, Color base) {
  cairo_t* cr = pen.Cr();
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  const double w = size * 1.25, h = size * (0.55 + 0.35 * depth);
  pen.RoundRect(-w / 2, -h / 2, w, h, h * 0.35);
  pen.FillShaded(base, 0, 0, w * 0.6);
  pen.Outline(Palette::OutlineOf(base), 3.0);
  pen.RoundRect(-w * 0.36, -h * 0.32, w * 0.5, h * 0.2, h * 0.1);
  pen.Source(Palette::kWhite, 0.55);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The tiled ring orbiting the logo, tilted; `nearSide` picks the half in front of the letters.
void LogoRing(const ArtPen& pen, double cx, double cy, double rx, double ry, double tilt, bool nearSide) {
  constexpr int kTiles = 30;
  const Color colours[] = {Palette::kWallNormal, Palette::Tint(Palette::kWater, 0.35f), Palette::kWallNormal,
                           Palette::Tint(Palette::kUiAccent, 0.3f)};
  for (int i = 0; i < kTiles; ++i) {
    const double a = 2 * kPi * i / kTiles;
    const double depth = 0.5 + 0.5 * FloatMath::Sin(a);
    if ((depth >= 0.5) != nearSide) continue;
    const double ex = rx * FloatMath::Cos(a), ey = ry * FloatMath::Sin(a);
    const double x = cx + ex * FloatMath::Cos(tilt) - ey * FloatMath::Sin(tilt);
    const double y = cy + ex * FloatMath::Sin(tilt) + ey * FloatMath::Cos(tilt);
    const double tangent = FloatMath::Atan2(ry * FloatMath::Cos(a), -rx * FloatMath::Sin(a)) + tilt;
    RingTile(pen, x, y, tangent, 26 + 14 * depth, depth, colours[i % 4]);
  }
}

}  // namespace

void TitleArt::DrawLogo(cairo_t* cr, int) {
  // The fast rasterizer looks the same on these thick, smooth strokes and costs a fifth less.
  const ArtPen pen(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
  const double cx = 450, height = 158, tilt = -0.1;
  LogoRing(pen, cx, 322, 428, 150, tilt, false);
  DrawWord(cr, "RING", cx, 250, height);
  DrawWord(cr, "WASH", cx, 460, height);
  LogoRing(pen, cx, 322, 428, 150, tilt, true);
  // Bubbles rising off the letters and a sparkle or two.
  const struct {
    double x, y, r;
  } bubbles[] = {{92, 132, 22}, {60, 80, 12}, {118, 56, 8}, {808, 150, 18}, {846, 96, 11}, {790, 62, 7},
                 {770, 520, 14}, {122, 510, 10}};
  for (const auto& b : bubbles) pen.Bubble(b.x, b.y, b.r, Palette::kWater);
  pen.Twinkle(700, 70, 20, Palette::kSparkle);
  pen.Twinkle(205, 540, 14, Palette::kWhite);
}

void TitleArt::DrawRingBackdrop(cairo_t* cr, int) {
  // A soft ring of pale tiles with bubbles drifting around it, behind the logo.
  const ArtPen pen(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
  const double c = 450, r = 360;
  constexpr int kTiles = 24;
  cairo_set_line_width(cr, 56);
  pen.Circle(c, c, r);
  pen.Source(Palette::kWhite, 0.35);
  cairo_stroke(cr);
  for (int i = 0; i < kTiles; ++i) {
    const double a = 2 * kPi * i / kTiles;
    cairo_save(cr);
    cairo_translate(cr, c + r * FloatMath::Cos(a), c + r * FloatMath::Sin(a));
    cairo_rotate(cr, a + kPi / 2);
    pen.RoundRect(-38, -30, 76, 60, 20);
    const Color tile = (i % 3 == 0) ? Palette::Tint(Palette::kWater, 0.55f) : Palette::Tint(Palette::kWallNormal, 0.3f);
    pen.Source(tile, 0.75);
    cairo_fill_preserve(cr);
    pen.Outline(Palette::Alpha(Palette::OutlineOf(tile), 0.25), 3);
    pen.RoundRect(-26, -20, 36, 10, 5);
    pen.Source(Palette::kWhite, 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  const struct {
    double a, d, r;
  } bubbles[] = {{0.3, 0.72, 26}, {1.1, 0.58, 14}, {1.9, 0.8, 20}, {2.6, 0.62, 10}, {3.3, 0.75, 30},
                 {4.0, 0.55, 12}, {4.8, 0.82, 18}, {5.5, 0.6, 22}, {0.8, 1.18, 16}, {2.2, 1.16, 12},
                 {3.9, 1.2, 18}, {5.2, 1.17, 10}};
  for (const auto& b : bubbles) {
    pen.Bubble(c + r * b.d * FloatMath::Cos(b.a), c + r * b.d * FloatMath::Sin(b.a), b.r, Palette::kWater, 0.8);
  }
}

void TitleArt::DrawTapRing(cairo_t* cr, int) {
  // A soft ring, white so the emitter can colour it; grows and fades at run time.
  const ArtPen pen(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(64, 64, 30, 64, 64, 62);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.55, 1, 1, 1, 0.95);
  cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 1, 1, 0.6);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  pen.Circle(64, 64, 62);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void TitleArt::DrawTapBubble(cairo_t* cr, int) {
  const ArtPen pen(cr);
  pen.Bubble(24, 24, 20, Palette::kWater);
}

void TitleArt::DrawStream(cairo_t* cr, int) {
  // A glowing droplet under a held finger: a bright core with a sparkle.
  const ArtPen pen(cr);
  pen.SoftDot(20, 20, 19, Palette::Alpha(Palette::kWaterLight, 0.9f));
  pen.Circle(20, 20, 7);
  pen.Source(Palette::kFoam);
  cairo_fill(cr);
  pen.Twinkle(20, 20, 12, Palette::kWhite);
}

void TitleArt::DrawSoftCircle(cairo_t* cr, int) {
  const ArtPen pen(cr);
  pen.SoftDot(32, 32, 32, Palette::kWhite);
}

void TitleArt::DrawWhite(cairo_t* cr, int) {
  const ArtPen pen(cr);
  cairo_rectangle(cr, 0, 0, 4, 4);
  pen.Source(Palette::kWhite);
  cairo_fill(cr);
}

void TitleArt::DrawRoundRect(cairo_t* cr, int) {
  const ArtPen pen(cr);
  pen.RoundRect(0, 0, 96, 96, 32);
  pen.Source(Palette::kWhite);
  cairo_fill(cr);
}

void TitleArt::Register(std::vector<ArtSprite>& sprites) {
  sprites.push_back({.name = "Title_Logo", .width = 900, .height = 580, .draw = &DrawLogo});
  sprites.push_back({.name = "Title_RingBackdrop", .width = 900, .height = 900, .draw = &DrawRingBackdrop});
  sprites.push_back({.name = "TapEffect_Ring", .width = 128, .height = 128, .tinted = true,
                     .draw = &DrawTapRing});
  sprites.push_back({.name = "TapEffect_Bubble", .width = 48, .height = 48, .draw = &DrawTapBubble});
  sprites.push_back({.name = "TapEffect_Stream", .width = 40, .height = 40, .draw = &DrawStream});
  sprites.push_back({.name = "SoftCircle", .width = 64, .height = 64, .tinted = true,
                     .draw = &DrawSoftCircle});
  sprites.push_back({.name = "UI_White", .width = 4, .height = 4, .tinted = true, .draw = &DrawWhite});
  sprites.push_back({.name = "UI_RoundRect", .width = 96, .height = 96, .tinted = true,
                     .draw = &DrawRoundRect});
}

}  // namespace rw
