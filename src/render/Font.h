// Text: a font found by family (FontFile), shaped with HarfBuzz, glyphs rasterised by FreeType
// into a glyph atlas on demand, drawn through the sprite batch (alignment, line breaks and wrapping,
// outline, shadow).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Vector.h"
#include "render/Sprite.h"
#include "render/Texture.h"

namespace rw {

class SpriteBatch;

class Font {
 public:
  enum class HAlign : uint8_t { Left, Center, Right };
  enum class VAlign : uint8_t { Top, Middle, Bottom };

  struct Style {
    float size = 48;           // em size in view units
    // Em size the glyphs are made at (0: size); the text is drawn scaled from it, outline included,
    // so a text that swells and settles keeps one set of glyphs.
    float rasterSize = 0;
    float pixelsPerUnit = 1;   // screen pixels per view unit, so glyphs are rasterised crisp
    Color color{1, 1, 1, 1};
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    float lineSpacing = 1.25f;  // line advance in ems
    float maxWidth = 0;         // view units; wider lines wrap at spaces or between CJK characters
    float outlineWidth = 0;     // view units (at rasterSize, when set); 0 draws none
    Color outlineColor{0, 0, 0, 1};
    Vec2 shadowOffset{0, 0};    // view units; zero draws none
    Color shadowColor{0, 0, 0, 0.5f};
    float slant = 0;            // italic: x shift per unit of height above the baseline
    int8_t sortingLayer = 0;
    int16_t sortingOrder = 0;
    uint8_t view = 0;
  };

  static constexpr std::initializer_list<const char*> kDefaultFamilies = {"M PLUS 1", "VL Gothic",
                                                                          "Noto Sans CJK JP"};

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The first installed family draws the text; the other installed ones supply characters it lacks
  // (symbols such as stars and notes). None installed: one error line, false.
  bool Load(std::initializer_list<const char*> families = kDefaultFamilies, bool bold = true);
  bool LoadFile(const std::string& path, int faceIndex = 0);
  bool AddFallbackFile(const std::string& path, int faceIndex = 0);
  bool IsLoaded() const;
  // Whether some face has a glyph for every character of the UTF-8 text (none draws as a box).
  bool Covers(std::string_view text) const;

  // Rasterises every glyph of text at this style's size, so later frames only look glyphs up.
  void Warm(std::string_view text, const Style& style);
  // Width and height of the laid-out block in view units.
  Vec2 Measure(std::string_view text, const Style& style);
  // position is the anchor the alignment refers to (e.g. top-centre for Center/Top).
  void Draw(SpriteBatch& batch, std::string_view text, Vec2 position, const Style& style);

  // How many glyph bitmaps were made so far (a warmed screen adds none while it plays).
  int RasterisedGlyphs() const { return _rasterised; }

 private:
  struct Glyph {
    AtlasRegion region;
    float left = 0, top = 0;  // bitmap offset from the pen, raster pixels (top is up)
    float width = 0, height = 0;
  };
  static constexpr size_t kMaxFaces = 8;

  struct PlacedGlyph {
    uint32_t index;
    uint32_t line;
    uint8_t face;
    float x, y;  // pen position in ems from the block's first baseline origin
  };
  struct Layout {
    float width = 0, height = 0, ascent = 0;
    int lines = 0;
  };

  Layout Shape(std::string_view text, const Style& style);
  const Glyph* GetGlyph(uint8_t face, uint32_t index, int pixelSize, int outlinePixels);
  void FindFallback(uint32_t character, uint32_t& glyphIndex, uint8_t& face, float& advance) const;
  bool Pack(int width, int height, int& x, int& y);
  void DrawPass(SpriteBatch& batch, const Style& style, Vec2 origin, Color color, int outlinePixels, Vec2 offset);

  struct Impl;
  std::unique_ptr<Impl> _impl;
  std::vector<Texture> _pages;
  int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
  std::unordered_map<uint64_t, Glyph> _glyphs;
  std::vector<PlacedGlyph> _placed;
  std::vector<float> _lineWidths;
  std::vector<uint8_t> _scratch;
  int _rasterised = 0;
};

}  // namespace rw
