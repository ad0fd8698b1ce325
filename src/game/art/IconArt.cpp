// The app icon, drawn in a 100-unit square with the game's own sprites and palette.
#include "game/art/IconArt.h"

#include <algorithm>
#include <cmath>

#include "engine/FloatMath.h"
#include "game/art/ArtCatalog.h"
#include "game/art/ArtPen.h"
#include "game/art/Palette.h"

namespace rw {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kUnits = 100;
// Below this many pixels the icon keeps only the cleaner and fewer, bigger tiles: details of a
// pixel or two turn to noise in a browser tab.
constexpr int kSmallIcon = 64;

void Background(const ArtPen& pen, bool maskable, bool small) {
  cairo_t* cr = pen.Cr();
  if (maskable) {
    cairo_rectangle(cr, 0, 0, kUnits, kUnits);
  } else {
    pen.RoundRect(0, 0, kUnits, kUnits, 22);
  }
  cairo_clip(cr);
  cairo_pattern_t* water = cairo_pattern_create_linear(0, 0, 0, kUnits);
  const Color top = Palette::Tint(Palette::kWater, 0.25f), bottom = Palette::kWaterDeep;
  cairo_pattern_add_color_stop_rgb(water, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(water, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, water);
  cairo_paint(cr);
  cairo_pattern_destroy(water);
  pen.SoftDot(28, 22, 48, Palette::Alpha(Palette::kWaterLight, 0.55f));
  if (small) return;
  const struct {
    double x, y, r;
  } bubbles[] = {{14, 84, 4.5}, {8, 72, 2.5}, {88, 12, 3.5}, {93, 22, 2}};
  for (const auto& b : bubbles) pen.Bubble(b.x, b.y, b.r, Palette::kFoam);
}

// One glazed tile of the ring, turned along it.
void Tile(const ArtPen& pen, double x, double y, double angle, double w, double h, Color base) {
  cairo_t* cr = pen.Cr();
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  pen.RoundRect(-w / 2, -h / 2, w, h, h * 0.32);
  pen.FillShaded(base, 0, 0, w * 0.6);
  pen.Outline(Palette::OutlineOf(base), h * 0.16);
  pen.RoundRect(-w * 0.34, -h * 0.3, w * 0.46, h * 0.2, h * 0.1);
  pen.Source(Palette::kWhite, 0.8);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A sprite of the catalog with its cell's centre at (x, y), `width` units wide.
void Sprite(cairo_t* cr, const char* name, int frame, double x, double y, double width, double angle = 0) {
  const ArtSprite* sprite = ArtCatalog::Find(name);
  if (!sprite) return;
  const double k = width / sprite->width;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_scale(cr, k, k);
  cairo_translate(cr, -sprite->width / 2.0, -sprite->height / 2.0);
  sprite->draw(cr, frame);
  cairo_restore(cr);
}

// The ring of wall cells: healthy mint tiles, with a warning one and a decaying one where the virus
// struck, so the ring reads as the game's wall rather than a decoration. Small icons draw fewer,
// bigger tiles and only the healthy colour.
void Ring(const ArtPen& pen, bool small) {
  const int tiles = small ? 8 : 14;
  const double radius = small ? 38 : 36, w = small ? 24 : 15, h = small ? 17 : 11.5;
  for (int i = 0; i < tiles; ++i) {
    const double a = -kPi / 2 + 2 * kPi * i / tiles;
    const double x = 50 + radius * FloatMath::Cos(a), y = 50 + radius * FloatMath::Sin(a);
    const bool warning = !small && i == 2, decaying = !small && i == 3;
    const Color base = warning ? Palette::kWallWarning : decaying ? Palette::kWallDanger : Palette::kWallNormal;
    Tile(pen, x, y, a + kPi / 2, w, h, base);
    if (decaying) Sprite(pen.Cr(), "Wall_Decay", 0, x, y, 13, a);
  }
}

void Draw(cairo_t* cr, int size, bool maskable) {
  const ArtPen pen(cr);
  const bool small = size < kSmallIcon;
  cairo_scale(cr, size / kUnits, size / kUnits);
  Background(pen, maskable, small);
  if (maskable) {
    // Everything but the water fits the safe circle of radius 40.
    cairo_translate(cr, 50, 50);
    cairo_scale(cr, 0.8, 0.8);
    cairo_translate(cr, -50, -50);
  }
  Ring(pen, small);
  if (small) {
    // Just the cleaner, as big as the ring allows, its body rimmed in ink beyond its own outline:
    // at favicon size the face must read and the body stand out from the tiles.
    constexpr double kWidth = 86, kX = 50, kY = 49;
    pen.Circle(kX, kY + kWidth * 3 / 96, kWidth * 29 / 96 + 4.5);
    pen.Source(Palette::kInk);
    cairo_fill(cr);
    Sprite(cr, "Player_Move", 1, kX, kY, kWidth);
    return;
  }
  Sprite(cr, "RedVirus_Move", 1, 69, 27, 21, 0.6);
  // The cleaner trots along the ring's bottom tiles, its shadow on them.
  pen.Ellipse(50, 83, 19, 3.5);
  pen.Source(Palette::kInk, 0.3);
  cairo_fill(cr);
  Sprite(cr, "Player_Move", 1, 50, 52, 70);
}

}  // namespace

cairo_surface_t* IconArt::Render(int size, bool maskable) {
  size = std::clamp(size, kMinSize, kMaxSize);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  Draw(cr, size, maskable);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

bool IconArt::WritePng(const std::string& path, int size, bool maskable) {
  cairo_surface_t* icon = Render(size, maskable);
  const bool written = ArtCatalog::WritePng(icon, path, "App icon");
  cairo_surface_destroy(icon);
  return written;
}

}  // namespace rw
