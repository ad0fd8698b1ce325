// The registry of every sprite the game draws at start-up, its iteration and the review sheet.
#include "game/art/ArtCatalog.h"

#include <algorithm>
#include <cstdint>

#include "engine/Log.h"
#include "game/art/EnemyArt.h"
#include "game/art/FlushArt.h"
#include "game/art/HudArt.h"
#include "game/art/Palette.h"
#include "game/art/PlayerArt.h"
#include "game/art/TitleArt.h"
#include "game/art/WallArt.h"
#include "render/PngFile.h"

namespace rw {

// Holds the sprite list, built once on first use in the order of the Register calls, and serves
// lookups, frame iteration and the contact sheet from it. The list never changes afterwards, so
// pointers into it stay valid. The sheet is made in two passes: SheetLayout first places each
// cell, then a surface of the measured size is created and each frame is rendered, tinted if
// needed, and painted with its label.
const std::vector<ArtSprite>& ArtCatalog::Sprites() {
  static const std::vector<ArtSprite> s_sprites = [] {
    std::vector<ArtSprite> sprites;
    TitleArt::Register(sprites);
    WallArt::Register(sprites);
    EnemyArt::Register(sprites);
    PlayerArt::Register(sprites);
    FlushArt::Register(sprites);
    HudArt::Register(sprites);
    return sprites;
  }();
  return s_sprites;
}

const ArtSprite* ArtCatalog::Find(std::string_view name) {
  for (const ArtSprite& sprite : Sprites()) {
    // A linear search: the first sprite of that name wins, and an unknown name gives null.
    if (sprite.name == name) return &sprite;
  }
  return nullptr;
}

std::string ArtCatalog::FrameName(const ArtSprite& sprite, int frame) {
  // A sprite "A" with three frames gives A_0, A_1 and A_2; with a single frame it stays "A".
  return sprite.frameCount > 1 ? sprite.name + "_" + std::to_string(frame) : sprite.name;
}

void ArtCatalog::ForEachFrame(const FrameVisitor& visit) {
  for (const ArtSprite& sprite : Sprites()) {
    for (int frame = 0; frame < sprite.frameCount; ++frame) visit(FrameName(sprite, frame), sprite, frame);
  }
}

cairo_surface_t* ArtCatalog::RenderFrame(const ArtSprite& sprite, int frame, double scale, int margin) {
  // Rounded to the nearest pixel: width 33 at scale 1.5 is 49.5, so 50, and a margin of 2 makes
  // 54.
  const int w = int(sprite.width * scale + 0.5) + 2 * margin;
  const int h = int(sprite.height * scale + 0.5) + 2 * margin;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  // Translating before scaling keeps the margin in output pixels, whatever the scale.
  cairo_translate(cr, margin, margin);
  cairo_scale(cr, scale, scale);
  sprite.draw(cr, frame);
  cairo_destroy(cr);
  // Finishes pending drawing so the pixels can be read directly, as Tint does. The caller owns the
  // surface and must destroy it.
  cairo_surface_flush(surface);
  return surface;
}

namespace {

// How the sheet previews the run-time tint of tinted sprites.
struct TintPreview {
  std::string_view sprite;
  Color tint;
};
// A name may repeat to show one sprite in several tints; the sheet skips names that Find does not
// know.
constexpr TintPreview kTintPreviews[] = {
    {"WallCell", Palette::kWallNormal},   {"WallCell", Palette::kWallWarning},
    {"WallCell", Palette::kWallDanger},   {"WallCell", Palette::kWallDead},
    {"SoftCircle", Palette::kWaterLight}, {"TapEffect_Ring", Palette::kWaterLight},
    {"Impact_Ring", Palette::kBlueVirus}, {"Gauge_CircleFill", Palette::kGaugeFill},
    {"Gauge_BarFill", Palette::kGaugeFill}, {"Gauge_StaminaFill", Palette::kStamina},
    {"StageBG_Tile", Palette::kStageBackgrounds[0]}, {"StageBG_Tile", Palette::kStageBackgrounds[2]},
};

// Multiplies a premultiplied ARGB32 surface by a colour, the way the sprite renderer tints.
void Tint(cairo_surface_t* surface, Color tint) {
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
    // The stride is in bytes and may exceed four times the width, so rows are found through it.
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
      const uint32_t p = row[x];
      // Factors must stay within 0..1, or a channel would spill into the bits of the next. A byte
      // of 128 at 0.5 gives 64.5, cut to 64.
      const auto ch = [&](int shift, float k) { return uint32_t(((p >> shift) & 0xff) * k + 0.5f) << shift; };
      // Pixels are premultiplied, so colour channels take the tint's alpha as well as its colour.
      row[x] = ch(24, tint.a) | ch(16, tint.r * tint.a) | ch(8, tint.g * tint.a) | ch(0, tint.b * tint.a);
    }
  }
  // Tells cairo that the pixels changed without its drawing calls.
  cairo_surface_mark_dirty(surface);
}

// Places cells left to right and wraps into rows as tall as their tallest cell plus its label
// strip. Cells must all be added before Width and Height are read.
class SheetLayout {
 public:
  static constexpr int kWidth = 2400, kPad = 14, kLabel = 16;
  struct Cell {
    std::string label;
    const ArtSprite* sprite;
    int frame;
    Color tint;
    int x = 0, y = 0, w = 0, h = 0;
  };

  void Add(std::string label, const ArtSprite& sprite, int frame, Color tint, double scale) {
    Cell cell{std::move(label), &sprite, frame, tint};
    cell.w = int(sprite.width * scale + 0.5);
    cell.h = int(sprite.height * scale + 0.5);
    // Narrow sprites still take 110 pixels to leave room for the label: a 40 wide cell at x = 14
    // puts the next at 14 + 110 + 14 = 138.
    const int cellWidth = std::max(cell.w, 110);
    if (_x + cellWidth + kPad > kWidth) NewRow();
    cell.x = _x;
    cell.y = _y;
    _x += cellWidth + kPad;
    // A cell wider than the sheet is still placed on its own row and widens the sheet past kWidth.
    _right = std::max(_right, _x);
    _rowHeight = std::max(_rowHeight, cell.h + kLabel);
    _cells.push_back(std::move(cell));
  }
  void NewRow() {
    // An empty row is not closed, so repeated calls add no gaps.
    if (_rowHeight == 0) return;
    _x = kPad;
    _y += _rowHeight + kPad;
    _rowHeight = 0;
  }
  int Width() const { return _right; }
  int Height() const { return _y + _rowHeight + kPad; }
  const std::vector<Cell>& Cells() const { return _cells; }

 private:
  std::vector<Cell> _cells;
  int _x = kPad, _y = kPad, _rowHeight = 0, _right = kPad;
};

void DrawChecker(cairo_t* cr, int x, int y, int w, int h) {
  const Color a = Palette::kStageBackgrounds[0], b = Palette::Shade(a, 0.05f);
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  // The squares at the right and bottom edges may stick out; the clip cuts them to the cell.
  cairo_clip(cr);
  for (int cy = 0; cy < h; cy += 16) {
    for (int cx = 0; cx < w; cx += 16) {
      const Color c = ((cx + cy) / 16) % 2 ? a : b;
      cairo_set_source_rgb(cr, c.r, c.g, c.b);
      cairo_rectangle(cr, x + cx, y + cy, 16, 16);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

}  // namespace

bool ArtCatalog::WriteContactSheet(const std::string& path, double scale, std::string_view prefixes) {
  const auto wanted = [prefixes](const std::string& name) {
    if (prefixes.empty()) return true;
    for (size_t start = 0; start <= prefixes.size();) {
      // For "Wall,Hud" the pieces are 0 to 4 and 5 to 8, then start is 9 and the loop ends.
      // Without a further comma, end becomes the string's length.
      const size_t end = std::min(prefixes.find(',', start), prefixes.size());
      // Empty pieces are skipped, since an empty prefix would match every name.
      if (end > start && name.starts_with(prefixes.substr(start, end - start))) return true;
      start = end + 1;
    }
    return false;
  };
  SheetLayout layout;
  for (const ArtSprite& sprite : Sprites()) {
    if (!wanted(sprite.name)) continue;
    // White stands for no tint and skips the Tint call below.
    const Color tint = sprite.tinted ? Palette::kInkSoft : Palette::kWhite;
    for (int frame = 0; frame < sprite.frameCount; ++frame) {
      layout.Add(FrameName(sprite, frame), sprite, frame, tint, scale);
    }
    // A sprite wider than 400 pixels at this scale ends its row, so the next sprite starts on a
    // fresh one.
    if (sprite.width * scale > 400) layout.NewRow();
  }
  layout.NewRow();
  for (const TintPreview& preview : kTintPreviews) {
    const ArtSprite* sprite = Find(preview.sprite);
    if (sprite && wanted(sprite->name)) layout.Add(sprite->name + " tinted", *sprite, 0, preview.tint, scale);
  }

  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout.Width(), layout.Height());
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.97, 0.98, 1.0);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 12);
  for (const SheetLayout::Cell& cell : layout.Cells()) {
    DrawChecker(cr, cell.x, cell.y, cell.w, cell.h);
    cairo_surface_t* frame = RenderFrame(*cell.sprite, cell.frame, scale);
    if (!(cell.tint == Palette::kWhite)) Tint(frame, cell.tint);
    cairo_set_source_surface(cr, frame, cell.x, cell.y);
    cairo_paint(cr);
    // Cairo holds its own reference to a source surface, so ours can be dropped right after
    // painting.
    cairo_surface_destroy(frame);
    cairo_set_source_rgb(cr, 0.2, 0.25, 0.4);
    // The baseline lies 12 pixels below the cell, inside the 16 pixel label strip.
    cairo_move_to(cr, cell.x, cell.y + cell.h + 12);
    cairo_show_text(cr, cell.label.c_str());
  }
  cairo_destroy(cr);
  const bool written = WritePng(sheet, path, "Art contact sheet");
  cairo_surface_destroy(sheet);
  return written;
}

bool ArtCatalog::WritePng(cairo_surface_t* surface, const std::string& path, std::string_view what) {
  std::string error;
  // A failure is logged with the reason and returned as false; the surface is not destroyed here.
  if (PngFile::Write(surface, path, error)) return true;
  Log::Error(std::string(what) + " not written to " + path + ": " + error);
  return false;
}

}  // namespace rw
