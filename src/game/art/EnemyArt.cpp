// The viruses' art (red, yellow, blue; moving and waiting), the yellow virus's bullets, launch puffs.
// A virus's sprite faces up: the game turns that side along its motion.
#include "game/art/EnemyArt.h"

#include <algorithm>
#include <cmath>

#include "engine/FloatMath.h"
#include "game/art/ArtPen.h"
#include "game/art/Palette.h"

namespace rw {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kC = 48;  // centre of a virus cell

// Squash and stretch about the cell centre for a frame.
void Squash(cairo_t* cr, double sx, double sy) {
  cairo_translate(cr, kC, kC);
  cairo_scale(cr, sx, sy);
  cairo_translate(cr, -kC, -kC);
}

// Eyebrows: two short strokes, tilted in (angry, > 0) or out (worried, < 0).
void Brows(const ArtPen& pen, double y, double spread, double tilt) {
  cairo_t* cr = pen.Cr();
  cairo_new_path(cr);
  cairo_move_to(cr, kC - spread - 6, y - tilt);
  cairo_line_to(cr, kC - spread + 6, y + tilt);
  cairo_move_to(cr, kC + spread + 6, y - tilt);
  cairo_line_to(cr, kC + spread - 6, y + tilt);
  pen.Outline(Palette::kInk, 3.5);
}

// The face of a caught or waiting virus: squeezed eyes and a small round mouth.
void SqueezedFace(const ArtPen& pen, double y, double spread, double r) {
  pen.ClosedEye(kC - spread, y, r, 1);
  pen.ClosedEye(kC + spread, y, r, -1);
  pen.Ellipse(kC, y + r * 1.6, r * 0.45, r * 0.55);
  pen.Source(Palette::kInk);
  cairo_fill(pen.Cr());
}

// Red: a round body bristling with ball-tipped spikes; mischievous grin.
void RedVirus(cairo_t* cr, int frame, bool waiting) {
  const ArtPen pen(cr);
  const Color body = Palette::kRedVirus, rim = Palette::OutlineOf(body);
  const double phase = frame * kPi / 2;
  if (waiting) {
    Squash(cr, 1.06, 0.94);
  } else {
    Squash(cr, 1 + 0.035 * FloatMath::Sin(phase), 1 - 0.035 * FloatMath::Sin(phase));
  }
  const double r = 25;
  constexpr int kSpikes = 10;
  // All spikes go into one path per layer: stalk rims, stalks, then the ball tips.
  double tips[kSpikes][2];
  cairo_new_path(cr);
  for (int i = 0; i < kSpikes; ++i) {
    const double a = 2 * kPi * i / kSpikes + kPi / kSpikes;
    const double len = waiting ? 8 + 2 * frame : 11 + 3.5 * FloatMath::Sin(phase + i * 1.3);
    tips[i][0] = kC + FloatMath::Cos(a) * (r + len);
    tips[i][1] = kC + FloatMath::Sin(a) * (r + len);
    cairo_move_to(cr, kC + FloatMath::Cos(a) * (r - 4), kC + FloatMath::Sin(a) * (r - 4));
    cairo_line_to(cr, tips[i][0], tips[i][1]);
  }
  cairo_path_t* stalks = cairo_copy_path(cr);
  pen.Outline(rim, 9);
  cairo_append_path(cr, stalks);
  pen.Outline(Palette::Shade(body, 0.08f), 4.5);
  cairo_path_destroy(stalks);
  for (const auto& tip : tips) pen.Circle(tip[0], tip[1], 5.5);
  pen.Source(Palette::Tint(body, 0.15f));
  cairo_fill_preserve(cr);
  pen.Outline(rim, 3);
  for (const auto& tip : tips) pen.Glint(tip[0] - 1.5, tip[1] - 2, 1.8, 1.2, 0.8);
  pen.Circle(kC, kC, r);
  pen.FillOutlined(body, kC, kC, r);
  pen.Glint(kC - 11, kC - 14, 6, 3.5, 0.7);
  if (waiting) {
    SqueezedFace(pen, kC - 2, 9, 5.5);
    return;
  }
  pen.Eye(kC - 9, kC - 4, 7, 0, -0.7);
  pen.Eye(kC + 9, kC - 4, 7, 0, -0.7);
  pen.Cheeks(kC, kC + 7, 15, 4);
  // A grin with one little fang.
  cairo_new_path(cr);
  cairo_move_to(cr, kC - 8, kC + 8);
  cairo_curve_to(cr, kC - 4, kC + 14, kC + 4, kC + 14, kC + 8, kC + 8);
  cairo_close_path(cr);
  pen.Source(Palette::kInk);
  cairo_fill(cr);
  cairo_move_to(cr, kC + 1, kC + 9);
  cairo_line_to(cr, kC + 5, kC + 9);
  cairo_line_to(cr, kC + 3, kC + 12.5);
  cairo_close_path(cr);
  pen.Source(Palette::kWhite);
  cairo_fill(cr);
}

// Yellow: an angular crystal with sharp points and a little cannon on top (it shoots); angry brows.
void YellowVirus(cairo_t* cr, int frame, bool waiting) {
  const ArtPen pen(cr);
  const Color body = Palette::kYellowVirus;
  const double twist = waiting ? 0 : 0.07 * FloatMath::Sin(frame * kPi / 2);
  // Cannon first, so the body overlaps its foot.
  const double recoil = (!waiting && frame == 2) ? 3 : 0;
  cairo_new_path(cr);
  cairo_move_to(cr, kC - 7, kC - 22);
  cairo_line_to(cr, kC - 9, kC - 38 + recoil);
  cairo_line_to(cr, kC + 9, kC - 38 + recoil);
  cairo_line_to(cr, kC + 7, kC - 22);
  cairo_close_path(cr);
  pen.FillOutlined(Palette::Shade(body, 0.12f), kC, kC - 30, 12, 3.5);
  pen.RoundRect(kC - 11, kC - 41 + recoil, 22, 7, 2.5);
  pen.FillOutlined(Palette::kGreyMid, kC, kC - 38, 10, 3);
  // The muzzle's dark mouth, seen from the side.
  pen.Ellipse(kC, kC - 39 + recoil, 6, 1.6);
  pen.Source(Palette::kInk);
  cairo_fill(cr);
  if (!waiting && frame == 2) pen.Twinkle(kC, kC - 43, 4.5, Palette::kFireCore);

  cairo_save(cr);
  cairo_translate(cr, kC, kC + 2);
  cairo_rotate(cr, twist);
  cairo_translate(cr, -kC, -kC - 2);
  const double outer = waiting ? 31 : 34, inner = waiting ? 24 : 23;
  pen.Star(kC, kC + 2, 6, outer, inner, kPi / 6, 0.12);
  pen.FillOutlined(body, kC, kC + 2, 30);
  // Facets: a lighter upper-left plane, so it reads as a cut gem, not a blob.
  cairo_new_path(cr);
  cairo_move_to(cr, kC - 16, kC - 6);
  cairo_line_to(cr, kC, kC - 20);
  cairo_line_to(cr, kC + 4, kC - 14);
  cairo_line_to(cr, kC - 12, kC);
  cairo_close_path(cr);
  pen.Source(Palette::kWhite, 0.45);
  cairo_fill(cr);
  cairo_restore(cr);

  if (waiting) {
    SqueezedFace(pen, kC + 2, 9, 5.5);
    return;
  }
  pen.Eye(kC - 9, kC + 1, 6.5, 0, -0.6);
  pen.Eye(kC + 9, kC + 1, 6.5, 0, -0.6);
  Brows(pen, kC - 9, 9, 2.5);
  // A zigzag grin.
  cairo_new_path(cr);
  cairo_move_to(cr, kC - 9, kC + 13);
  for (int i = 1; i <= 6; ++i) cairo_line_to(cr, kC - 9 + i * 3, kC + 13 + (i % 2 ? 3 : 0));
  pen.Outline(Palette::kInk, 2.8);
}

// Blue: a water drop, point first; calm half-closed eyes. Waiting, it sits squat and content.
void BlueVirus(cairo_t* cr, int frame, bool waiting) {
  const ArtPen pen(cr);
  const Color body = Palette::kBlueVirus;
  const double sway = waiting ? 0 : 3.5 * FloatMath::Sin(frame * kPi / 2);
  if (waiting) {
    cairo_translate(cr, 0, 6);
    Squash(cr, 1.14 - 0.03 * frame, 0.86 + 0.03 * frame);
  }
  const double cy = kC + 10, r = 27;
  cairo_new_path(cr);
  cairo_move_to(cr, kC + sway, kC - 36);
  cairo_curve_to(cr, kC + sway + 6, kC - 20, kC + r, cy - 22, kC + r, cy);
  cairo_arc(cr, kC, cy, r, 0, kPi);
  cairo_curve_to(cr, kC - r, cy - 22, kC + sway - 6, kC - 20, kC + sway, kC - 36);
  cairo_close_path(cr);
  pen.FillOutlined(body, kC, cy, r);
  pen.Glint(kC - 13, cy - 12, 5, 8, 0.6);
  pen.Glint(kC + 15, cy + 12, 2.5, 2.5, 0.5);
  if (waiting) {
    pen.ClosedEye(kC - 9, cy - 2, 5.5, 0);
    pen.ClosedEye(kC + 9, cy - 2, 5.5, 0);
    pen.Cheeks(kC, cy + 6, 16, 4.5);
    pen.Smile(kC, cy + 7, 8, 4, 3);
    return;
  }
  // Sleepy eyes: only the lower half shows, under a heavy lid line.
  for (int side = -1; side <= 1; side += 2) {
    const double ex = kC + side * 9, ey = cy - 1, er = 7;
    cairo_save(cr);
    cairo_rectangle(cr, ex - er - 2, ey - 1, 2 * er + 4, er + 3);
    cairo_clip(cr);
    pen.Eye(ex, ey, er, 0, -0.1);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, ex - er * 0.95, ey - 1.5);
    cairo_curve_to(cr, ex - er * 0.3, ey - 0.5, ex + er * 0.3, ey - 0.5, ex + er * 0.95, ey - 1.5);
    pen.Outline(Palette::kInk, 3);
  }
  pen.Cheeks(kC, cy + 7, 16, 4.5);
  pen.Smile(kC, cy + 9, 7, 3, 2.8);
}

}  // namespace

void EnemyArt::DrawRedMove(cairo_t* cr, int frame) { RedVirus(cr, frame, false); }
void EnemyArt::DrawRedWait(cairo_t* cr, int frame) { RedVirus(cr, frame, true); }
void EnemyArt::DrawYellowMove(cairo_t* cr, int frame) { YellowVirus(cr, frame, false); }
void EnemyArt::DrawYellowWait(cairo_t* cr, int frame) { YellowVirus(cr, frame, true); }
void EnemyArt::DrawBlueMove(cairo_t* cr, int frame) { BlueVirus(cr, frame, false); }
void EnemyArt::DrawBlueWait(cairo_t* cr, int frame) { BlueVirus(cr, frame, true); }

void EnemyArt::DrawBullet(cairo_t* cr, int frame) {
  // A little comet: the hot head at the bottom leads (the game turns the sprite's down side along
  // its flight), the tail streams up; frame 1 is the bright blink.
  const ArtPen pen(cr);
  const Color head = frame == 0 ? Palette::kBullet : Palette::kBulletBlink;
  pen.SoftDot(18, 24, 12, Palette::Alpha(head, 0.6f));
  cairo_new_path(cr);
  cairo_move_to(cr, 18, 3);
  cairo_curve_to(cr, 22, 10, 26, 18, 26, 24);
  cairo_arc(cr, 18, 24, 8, 0, kPi);
  cairo_curve_to(cr, 10, 18, 14, 10, 18, 3);
  cairo_close_path(cr);
  pen.FillOutlined(head, 18, 22, 9, 3);
  pen.Circle(18, 25, 3.5);
  pen.Source(Palette::kWhite);
  cairo_fill(cr);
}

void EnemyArt::DrawBulletSmoke(cairo_t* cr, int frame) {
  // The burst where a bullet meets the wall: three puffs spreading and fading.
  const ArtPen pen(cr);
  const double spread = 6 + 6 * frame, r = 11 - 1.5 * frame, fade = 1 - 0.22 * frame;
  pen.BeginLayer(0, 0, 64, 64);
  for (int i = 0; i < 3; ++i) {
    const double a = -kPi / 2 + (i - 1) * 1.1;
    const double x = 32 + FloatMath::Cos(a) * spread, y = 36 + FloatMath::Sin(a) * spread;
    pen.RimmedCloud(x, y, r, 4, 0.5, a, Palette::Tint(Palette::kYellowVirus, 0.6f), 2.5);
  }
  pen.EndLayer(fade);
}

void EnemyArt::DrawPuff(cairo_t* cr, int frame) {
  // The launch puff: a ring of little white clouds bursting outwards.
  const ArtPen pen(cr);
  const double spread = 16 + 8 * frame, r = 10 - 1.5 * frame, fade = 1 - 0.2 * frame;
  pen.BeginLayer(0, 0, 96, 96);
  for (int i = 0; i < 6; ++i) {
    const double a = 2 * kPi * i / 6 + frame * 0.15;
    const double x = 48 + FloatMath::Cos(a) * spread, y = 48 + FloatMath::Sin(a) * spread;
    pen.RimmedCloud(x, y, r, 3, 0.5, a, Palette::kWhite, 2.5);
  }
  pen.EndLayer(fade);
}

void EnemyArt::Register(std::vector<ArtSprite>& sprites) {
  sprites.push_back({.name = "RedVirus_Move", .width = 96, .height = 96, .frameCount = kMoveFrames,
                     .frameSeconds = 0.12f, .loops = true, .draw = &DrawRedMove});
  sprites.push_back({.name = "RedVirus_Wait", .width = 96, .height = 96, .frameCount = kWaitFrames,
                     .frameSeconds = 0.2f, .loops = true, .draw = &DrawRedWait});
  sprites.push_back({.name = "YellowVirus_Move", .width = 96, .height = 96, .frameCount = kMoveFrames,
                     .frameSeconds = 0.12f, .loops = true, .draw = &DrawYellowMove});
  sprites.push_back({.name = "YellowVirus_Wait", .width = 96, .height = 96, .frameCount = kWaitFrames,
                     .frameSeconds = 0.2f, .loops = true, .draw = &DrawYellowWait});
  sprites.push_back({.name = "BlueVirus_Move", .width = 96, .height = 96, .frameCount = kMoveFrames,
                     .frameSeconds = 0.12f, .loops = true, .draw = &DrawBlueMove});
  sprites.push_back({.name = "BlueVirus_Wait", .width = 96, .height = 96, .frameCount = kWaitFrames,
                     .frameSeconds = 0.2f, .loops = true, .draw = &DrawBlueWait});
  sprites.push_back({.name = "Bullet", .width = 36, .height = 40, .frameCount = 2, .frameSeconds = 0.1f,
                     .loops = true, .pivot = {0.5f, 0.4f}, .draw = &DrawBullet});
  sprites.push_back({.name = "Bullet_Smoke", .width = 64, .height = 64, .frameCount = 4,
                     .frameSeconds = 0.06f, .pivot = {0.5f, 0.45f}, .draw = &DrawBulletSmoke});
  sprites.push_back({.name = "Virus_Puff", .width = 96, .height = 96, .frameCount = 4, .frameSeconds = 0.06f,
                     .draw = &DrawPuff});
}

}  // namespace rw
